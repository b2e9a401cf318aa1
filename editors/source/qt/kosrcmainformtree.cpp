// The main window's project trees: the tree views' set-up, the trees built
// from the definition file, and what a tree node leads to (the code of a
// task, the code assistant, the assignment dialog, the popup menu).
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>

#include "editors/common/kodeffile.h"
#include "editors/common/kofilepaths.h"
#include "editors/common/qt/kotreeicons.h"
#include "editors/common/qt/kotreemodel.h"
#include "editors/common/qt/kotreeview.h"
#include "editors/source/model/kosrcdeffile.h"
#include "editors/source/model/kosrctreerules.h"
#include "editors/source/qt/kosrcassigndialog.h"
#include "editors/source/qt/kosrceditorform.h"
#include "editors/source/qt/kosrcmainform.h"
#include "editors/source/qt/kosrcmainformtexts.h"
#include "editors/source/qt/kosrcwizarddialog.h"

namespace KoSrcEdt {

namespace {

// These four helpers answer -1 or an empty string for a null node, so callers can pass
// CurrentTreeNode() or FirstChild() without checking.
int ImageOf(const Kovra::KoTreeNode* node) {
    return node ? node->Image() : -1;
}

std::string TextOf(const Kovra::KoTreeNode* node) {
    return node ? node->Text() : std::string();
}

std::string NodeNameOf(const Kovra::KoTreeNode* node) {
    return node ? NodeName(node->Image(), node->Text()) : std::string();
}

int KindOf(const Kovra::KoTreeNode* node) {
    return node ? NodeKind(node->Image()) : -1;
}

// A task: a green arrow, as a task runs.
void DrawTaskNode(QPainter& p) {
    // Shared by the task and auto-task pictures: a triangle from (3,2) through (12,7) to (3,12),
    // pointing right.
    p.setPen(QColor(0, 100, 0));
    p.setBrush(QColor(60, 170, 60));
    p.drawPolygon(QPolygon({QPoint(3, 2), QPoint(12, 7), QPoint(3, 12)}));
}

// The picture of a tree node's image.
QIcon SourceNodeIcon(int image) {
    // Given to each tree's item model as its icon source. An image with no case here answers a
    // null QIcon.
    switch (image) {
        case kImageProject:
            return Kovra::KoTreeIcon(Kovra::KoDrawProjectNode);
        case kImageModule:  // a source: a sheet with indented lines of code
            return Kovra::KoTreeIcon([](QPainter& p) {
                p.setPen(Qt::black);
                p.setBrush(Qt::white);
                p.drawRect(2, 1, 11, 13);
                p.setPen(QColor(40, 40, 150));
                p.drawLine(4, 4, 10, 4);
                p.drawLine(6, 7, 11, 7);
                p.drawLine(6, 10, 9, 10);
            });
        case kImageScreen:
            return Kovra::KoTreeIcon(Kovra::KoDrawScreenNode);
        case kImageTask:
            return Kovra::KoTreeIcon(DrawTaskNode);
        case kImageAutoTask:  // the task with a note: its comment
            return Kovra::KoTreeIcon([](QPainter& p) {
                // The note is drawn after the arrow, so its square at (9,9) covers the arrow where
                // the two overlap.
                DrawTaskNode(p);
                p.setPen(QColor(150, 110, 0));
                p.setBrush(QColor(250, 220, 90));
                p.drawRect(9, 9, 6, 6);
                p.drawLine(11, 11, 13, 11);
                p.drawLine(11, 13, 13, 13);
            });
        default:
            return {};
    }
}

}  // namespace

// --- the tree views

void TMainForm::CreateTreeViews() {
    pageControlSelect_ = new QTabWidget(splitter_);
    pageControlSelect_->setTabPosition(QTabWidget::South);
    // The three arrays are parallel: index 0 holds the screens, 1 the tasks and 2 the modules.
    // views_ and models_ keep this order, which SelectScreen relies on when it uses models_[0].
    Kovra::KoTree* trees[3] = {&trees_.Screens(), &trees_.Tasks(), &trees_.Modules()};
    const int captions[3] = {kStrTabScreen, kStrTabTask, kStrTabModule};
    const char* const viewNames[3] = {"Screens", "Tasks", "Modules"};
    for (int i = 0; i < 3; ++i) {
        auto* view = new QTreeView(pageControlSelect_);
        view->setObjectName(QString::fromLatin1(viewNames[i]));
        auto* model = new Kovra::KoTreeItemModel(trees[i], SourceNodeIcon, view);
        Kovra::KoSetUpTreeView(view, model);
        view->setIndentation(19);
        // A double click on a label opens code and never folds the node; the
        // node's button still does.
        view->setExpandsOnDoubleClick(false);
        connect(view, &QTreeView::doubleClicked, this,
                [this, view] { Run([this, view] { SelectDblClick(view); }); });
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
            const QModelIndex index = view->indexAt(at);
            // The node under the cursor is made current before the menu items are enabled, because
            // PopupMenuSelectPopup reads CurrentTreeNode. A click on empty space keeps the earlier
            // selection.
            if (index.isValid()) view->setCurrentIndex(index);
            PopupMenuSelectPopup();
            popupMenu_->popup(view->viewport()->mapToGlobal(at));
        });
        pageControlSelect_->addTab(view, Text(captions[i]));
        views_[i] = view;
        models_[i] = model;
    }
}

// --- the project trees

void TMainForm::BuildProjectTrees(bool force) {
    // Nothing happens without a definition file. force picks Rebuild over Build, and if either
    // fails the views are left as they were. After a build every node is expanded and nothing is
    // selected, so CurrentTreeNode answers null until the user picks a node.
    if (defFile_.empty()) return;
    if (!(force ? trees_.Rebuild(defFile_) : trees_.Build(defFile_))) return;
    for (QTreeView* view : views_) {
        view->expandAll();
        view->selectionModel()->clear();
    }
}

QTreeView* TMainForm::CurrentTreeView() const {
    // Answers null when the current tab page is not one of the three views.
    QWidget* page = pageControlSelect_->currentWidget();
    for (QTreeView* view : views_)
        if (view == page) return view;
    return nullptr;
}

Kovra::KoTreeNode* TMainForm::CurrentTreeNode() const {
    QTreeView* view = CurrentTreeView();
    // A selection is required, not only a current index: after BuildProjectTrees clears the
    // selection, this answers null even though currentIndex may still be valid.
    if (!view || !view->selectionModel()->hasSelection()) return nullptr;
    return Kovra::KoTreeItemModel::NodeOf(view->currentIndex());
}

Kovra::KoTreeNode* TMainForm::FindScreenNode(const std::string& name) const {
    return KoSrcEdt::FindScreenNode(trees_, defFile_, name);
}

std::string TMainForm::FindTaskModuleFile(const std::string& task) const {
    return KoSrcEdt::FindTaskModuleFile(trees_, task);
}

void TMainForm::SelectScreen(const std::string& name) {
    QTreeView* view = Screens();
    // Cleared first, so a name that is not found leaves nothing selected in the screens view.
    view->selectionModel()->clear();
    Kovra::KoTreeNode* node = FindScreenNode(name);
    if (!node) return;
    view->setCurrentIndex(models_[0]->IndexOf(node));
    // Without a source open, the module of the screen's first task opens.
    const Kovra::KoTreeNode* first = node->FirstChild();
    // This runs only when no editor is active and the screen's first child is a task. The path
    // joins projectDir_ with NameOf of the module file name that was found.
    if (!ActiveEditor() && KindOf(first) == kImageTask) {
        const std::string file = FindTaskModuleFile(NodeNameOf(first));
        if (!file.empty()) OpenFile(projectDir_ + Kovra::NameOf(file), true);
    }
}

bool TMainForm::OpenModuleAtTask(const std::string& file, const std::string& task) {
    // An empty file name answers false without opening anything. With a task given, success also
    // needs FindTaskDefinition in the active editor; if no editor is active after the open,
    // OpenFile's result stands.
    if (file.empty()) return false;
    bool ok = OpenFile(projectDir_ + Kovra::NameOf(file), false);
    if (ok && !task.empty())
        if (TEditorForm* editor = ActiveEditor()) ok = editor->FindTaskDefinition(task);
    return ok;
}

bool TMainForm::JumpToTaskCode(const Kovra::KoTreeNode* node) {
    if (!node) return false;
    // A node that is not a task reaches OpenModuleAtTask with an empty file and so always answers
    // false; only task nodes can succeed.
    if (KindOf(node) != kImageTask) return OpenModuleAtTask({}, {});
    const std::string name = NodeNameOf(node);
    return OpenModuleAtTask(FindTaskModuleFile(name), name);
}

void TMainForm::RunCodeAssistant(const Kovra::KoTreeNode* node) {
    TEditorForm* editor = ActiveEditor();
    if (editor) {
        // A screen node or null starts a new task, and a screen node also passes its name. A task
        // node passes an empty screen name with newTask false. When the hook reports success, the
        // source is saved and the trees are rebuilt.
        const bool screen = KindOf(node) == kImageScreen;
        const bool newTask = screen || !node;
        if (hooks_.editorAssistant &&
            hooks_.editorAssistant(editor, screen ? NodeNameOf(node) : std::string(), commandWord_,
                                   newTask)) {
            SaveActiveEditor(false);
            BuildProjectTrees(true);
        }
    }
    // Cleared on every path, even without an editor or hook, so a command word serves one run at
    // most.
    commandWord_.clear();
}

void TMainForm::PopupNewTaskClick() {
    TEditorForm* editor = ActiveEditor();
    const Kovra::KoTreeNode* node = CurrentTreeNode();
    // Works only from a screen node with an editor and the hook present. It asks for a new task
    // with an empty command word.
    if (!editor || KindOf(node) != kImageScreen || !hooks_.editorAssistant) return;
    if (hooks_.editorAssistant(editor, NodeNameOf(node), "", true)) {
        SaveActiveEditor(false);
        BuildProjectTrees(true);
    }
}

void TMainForm::PopupCodeAssistantClick() {
    const Kovra::KoTreeNode* node = CurrentTreeNode();
    // The jump succeeds only for a task node, so from this menu the assistant always runs with
    // newTask false.
    if (JumpToTaskCode(node)) RunCodeAssistant(node);
}

bool TMainForm::DeleteAutoTask(const Kovra::KoTreeNode* node) {
    if (KindOf(node) != kImageTask || NodeNameOf(node).empty()) return false;
    // The node goes with the rebuild: what is needed of it is kept first.
    const std::string name = NodeNameOf(node);
    const int image = node->Image();
    const std::string text = node->Text();
    // The jump comes before the decision. Whether it found the task's code, together with whether
    // an editor is active, decides the way DeleteAutoTaskStep chooses.
    const bool jumped = JumpToTaskCode(node);
    TEditorForm* editor = ActiveEditor();
    switch (DeleteAutoTaskStep(image, text, jumped, editor != nullptr)) {
        case KoSrcDeleteTask::Refuse:
            return false;
        case KoSrcDeleteTask::AskThenEditor: {
            const int answer =
                Kovra::ResMessageBox(kMsgDeleteTask, {name}, Kovra::kMbYesNo | Kovra::kMbIconQuestion);
            // A No answer, a missing hook or a failed hook each leave the source and the trees
            // untouched.
            if (answer != Kovra::kIdYes || !hooks_.editorDeleteTask || !hooks_.editorDeleteTask(editor, name))
                return false;
            SaveActiveEditor(false);
            BuildProjectTrees(true);
            return true;
        }
        case KoSrcDeleteTask::DefinitionOnly: {
            // A definition file that cannot be written is told, not taken
            // for a deletion.
            const bool removed = RemoveTask(defFile_, FindTaskModule(defFile_, name), name);
            if (!removed) ShowError(kMsgWriteFile, defFile_);
            BuildProjectTrees(true);
            return removed;
        }
    }
    return false;
}

void TMainForm::ShowAssignTaskDialog(const Kovra::KoTreeNode* node) {
    // Without a definition file no dialog opens. A screen node presets the screen and a task node
    // presets the task. The trees are rebuilt after the dialog whatever its result.
    if (defFile_.empty()) return;
    TAssignTaskDialog dialog(this);
    if (KindOf(node) == kImageScreen) dialog.SetInitialScreen(NodeNameOf(node));
    if (KindOf(node) == kImageTask) dialog.SetInitialTask(NodeNameOf(node));
    dialog.SetDefinitionFile(defFile_);
    dialog.exec();
    BuildProjectTrees(true);
}

void TMainForm::SelectDblClick(QTreeView* view) {
    // Reads the clicked view itself rather than the current tab, but with the same rule as
    // CurrentTreeNode: no selection means no node.
    const Kovra::KoTreeNode* node = view->selectionModel()->hasSelection()
                                        ? Kovra::KoTreeItemModel::NodeOf(view->currentIndex())
                                        : nullptr;
    if (!node) return;
    const std::string name = NodeNameOf(node);
    switch (DblClickAction(node->Image(), node->Text())) {
        case KoSrcDblClick::OpenTask:
            OpenModuleAtTask(FindTaskModuleFile(name), name);
            break;
        case KoSrcDblClick::OpenTaskAssistant:
            // The assistant runs only when the module opened and the task's definition was found.
            if (OpenModuleAtTask(FindTaskModuleFile(name), name)) RunCodeAssistant(node);
            break;
        case KoSrcDblClick::OpenModule:
            // The empty task skips the definition search, so the module only opens.
            OpenModuleAtTask(ModuleFileName(node->Image(), node->Text()), {});
            break;
        case KoSrcDblClick::CodeAssistant:
            RunCodeAssistant(node);
            break;
        case KoSrcDblClick::Nothing:
            break;
    }
}

void TMainForm::PopupMenuSelectPopup() {
    const Kovra::KoTreeNode* node = CurrentTreeNode();
    // Recomputed before each popup from the node's image and text (-1 and empty when no node is
    // selected) and from whether an editor is active.
    const KoSrcPopupItems items = PopupItems(ImageOf(node), TextOf(node), ActiveEditor() != nullptr);
    actions_.assignTask->setEnabled(items.assignTask);
    actions_.newTask->setEnabled(items.newAutoTask);
    actions_.deleteTask->setEnabled(items.deleteAutoTask);
    actions_.codeAssistant->setEnabled(items.codeAssistant);
    actions_.jumpToCode->setEnabled(items.jumpToCode);
}

TIdentifierWizardDialog* TMainForm::IdentifierWizard() const {
    return wizard_.data();
}

void TMainForm::ShowIdentifierWizard() {
    KoSrcEdt::ShowIdentifierWizard(
        wizard_, [this] { return defFile_; }, this, this);
}

}  // namespace KoSrcEdt
