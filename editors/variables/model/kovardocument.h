// The variable editor's open project without its window: the document
// state (files, dates, terminal), the text table and the four project
// trees, and the operations through which the model reaches the window.
// The window owns one document for the program's life and forwards its
// commands to it; tests and tools use it with a KoVarView of their own.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "components/kofilefuncs.h"
#include "components/kostringlist.h"
#include "editors/variables/model/kotexttable.h"
#include "editors/variables/model/kovartree.h"
#include "editors/variables/model/kovarview.h"

namespace Kovra {

class KoVarDocument {
public:
    explicit KoVarDocument(KoVarView* view = nullptr);
    ~KoVarDocument();
    KoVarDocument(const KoVarDocument&) = delete;
    KoVarDocument& operator=(const KoVarDocument&) = delete;

    // The window the document reports to; none: the headless answers.
    KoVarView* GetView() const { return view_; }
    void SetView(KoVarView* view) { view_ = view ? view : &headless_; }

    // --- Document state ---
    // The project directory, with its trailing separator; empty without document.
    const std::string& GetProjectDir() const { return projectDir_; }
    void SetProjectDir(const std::string& dir) { projectDir_ = dir; }
    // The full path of the open variable file; empty while none is open.
    const std::string& GetVarFileName() const { return varFileName_; }
    void SetVarFileName(const std::string& name) { varFileName_ = name; }
    // The variable file's path with ".def" and ".ktf"; empty without one.
    std::string GetDefFileName() const;
    std::string GetTextFileName() const;
    // The modification dates of the three files as last loaded (empty: none).
    KoDateTime& VarFileDate() { return varFileDate_; }
    KoDateTime& TextFileDate() { return textFileDate_; }
    KoDateTime& DefFileDate() { return defFileDate_; }
    // The terminal model (200, 210, 300, 310 or 750) and class (8 or 16).
    int GetTerminalModel() const { return terminalModel_; }
    void SetTerminalModel(int model) { terminalModel_ = model; }
    int GetTerminalClass() const { return terminalClass_; }
    void SetTerminalClass(int terminalClass) { terminalClass_ = terminalClass; }
    // The window decides whether it may close / a save prompt is due (set
    // at start and by every recorded change) / the prompt is shown / the
    // paste under way comes from another project.
    bool closing = false;
    bool promptDue = true;
    bool prompting = false;
    bool foreignProject = false;

    // --- The model ---
    KoTextTable& GetTextTable() { return textTable_; }
    KoVarTree& Tree(KoTreeView view) { return trees_[static_cast<size_t>(view)]; }
    const KoVarTree& Tree(KoTreeView view) const { return trees_[static_cast<size_t>(view)]; }
    KoVarTree& Groups() { return Tree(KoTreeView::Groups); }
    KoVarTree& Screens() { return Tree(KoTreeView::Screens); }
    KoVarTree& Variables() { return Tree(KoTreeView::Variables); }
    KoVarTree& Texts() { return Tree(KoTreeView::Texts); }

    // --- What the model asks of the window ---
    // The editor page of the active tab, or none.
    KoVarEditorPage* ActiveEditor() const { return view_->ActiveEditor(); }
    int ShowMessageBox(const std::string& text, unsigned flags) { return view_->ShowMessageBox(text, flags); }
    void UpdateActionStates() { view_->UpdateActionStates(); }
    // The tree of the page shown, or none for another page.
    KoVarTree* CurrentTreeView();
    const KoVarTree* CurrentTreeView() const;
    // The selected node of that tree, or none.
    KoVarNode* CurrentTreeNode() const;
    // The node the edit commands act on: the page's selected row while its
    // list has the focus, else the tree's selected node.
    KoVarNode* FocusedTreeNode() const;
    // An identifier unique among the nodes of the kind: projects and groups
    // in the tree shown, variables in the Groups tree, text lists in the
    // Texts tree; other kinds get only the character rule.
    std::string MakeIdentifier(int kind, const std::string& name) const;
    // Records the page shown, its selected node and the active page's state.
    bool StampUndoItem(KoUndoStamp& stamp) const;

    // --- The text lists, as the variables and pages reach them ---
    // Adds the names of all text lists; the number of names in the list.
    int GetTextListNames(KoStringList* names);
    // The list's lines (see KoTextTable::GetListLines); a list made for the
    // id -1 also gets its node in the Texts tree.
    int GetTextListLines(int listId, const std::string& name, const std::string& separator,
                         KoStringList* lines);
    std::string GetTextListFormat(int listId, int a, int b);
    std::string GetTextListName(int listId);
    // Adds a text-list node under the Texts tree's group "Default" (made as
    // the root's first child when missing); none for a negative id or
    // without root.
    KoVarNode* AddTextListNode(int listId);

private:
    KoVarView headless_;
    KoVarView* view_;
    std::string projectDir_;
    std::string varFileName_;
    KoDateTime varFileDate_;
    KoDateTime textFileDate_;
    KoDateTime defFileDate_;
    int terminalModel_ = 750;
    int terminalClass_ = 16;
    KoTextTable textTable_;
    std::array<KoVarTree, kTreeViewCount> trees_;
};

}  // namespace Kovra
