// The list page of the variable editor: the variables under a project,
// group or screen node, one row each with name, data word, type and
// direction, sorted by a click on a column's header, with the main window's
// Move Up and Move Down on its tool bar, the switch "Move variable in data
// block" and the edit commands in its context menu (only when opened from
// the Groups view). The column widths live in the settings.
#pragma once

#include <QCollator>
#include <QString>
#include <string>

#include "editors/variables/model/kovarlistrows.h"
#include "editors/variables/model/kovartree.h"
#include "editors/variables/qt/kovareditorform.h"

class QCheckBox;
class QMenu;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace KoVarEdt {

// The list page's column widths.
struct KoListPageSettings {
    QString widths;  // "Common/ListBoxHeader/LWidth", "150, 100, 100, 100"
    static KoListPageSettings Read();
    void Write() const;
};

class TListEditor : public TEditorForm {
public:
    explicit TListEditor(QWidget* parent = nullptr);
    ~TListEditor() override;

    // TEditorForm
    void SetMainForm(TMainForm* mainForm) override;
    bool LoadSettings() override;
    bool ShowNode(KoVarNode* node) override;
    void SetEditable(bool editable) override;

    // KoVarEditorPage
    int UpdateView() override;
    int CloseEditor() override;
    bool IsListFocused() override;
    KoVarNode* GetSelectedNode() override;
    bool SelectNode(KoVarNode* node) override;
    bool SaveUndoState(KoUndoStamp& stamp) override;
    bool RestoreUndoState(const KoUndoStamp& stamp) override;
    // The trees may have been built again from changed files: the rows are
    // filled anew from the node at the place of the one shown, when it is
    // still that node, else the page is emptied.
    void RefreshOnActivate() override;

    // The events of the list and the switch.
    void ListBoxVariableClick();
    // Posts the selected row's node to the main window to be selected there.
    void ListBoxVariableDblClick();
    void ListBoxVariableHeaderSectionClick(int column);
    void EnableMoveVarClick();

    // Sorts the rows by a column (-1: by name) in the current direction.
    void SortByColumn(int column);

    QTreeWidget* ListBoxVariable() const { return list_; }
    QCheckBox* EnableMoveVar() const { return enableMoveVar_; }
    QMenu* PopupMenuList() const { return popup_; }
    QToolButton* ButtonMoveUp() const { return moveUp_; }
    QToolButton* ButtonMoveDown() const { return moveDown_; }
    const std::string& ColumnWidths() const { return columnWidths_; }
    int SortColumn() const { return sortColumn_; }
    bool Descending() const { return descending_; }
    // The node of a row; none outside the rows.
    KoVarNode* RowNode(int row) const;
    int RowCount() const;

private:
    void AddRow(KoVarNode* node);
    void ApplyColumnWidths();
    int CompareKeys(const std::string& a, const std::string& b) const;

    QTreeWidget* list_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QToolButton* moveUp_ = nullptr;
    QToolButton* moveDown_ = nullptr;
    QCheckBox* enableMoveVar_ = nullptr;
    QMenu* popup_ = nullptr;
    QCollator collator_;
    std::string columnWidths_ = "150, 100, 100, 100";
    int sortColumn_ = -1;
    bool descending_ = false;
    bool dataWordMode_ = false;
    bool ready_ = false;
    bool editable_ = false;
    // Where the node shown stands, to find it again after its tree was built anew.
    KoVarTree* shownTree_ = nullptr;
    int shownIndex_ = -1;
    int shownKind_ = -1;
    std::string shownText_;
};

}  // namespace KoVarEdt
