/*
 * Lets the user pick a code template from a tree read from the template directory, fill its
 * parameters in a four-column grid through a combo box laid over the value cell, tick screens and
 * name the task. It turns these into a record and a KoTaskInsert that the caller writes. Templates
 * are read on the first show, and a valid record_ means an existing task is being edited, whose
 * template, name, parameters and screens are restored. Each value change recomputes the suggested
 * task name, and row changes are posted to the event queue rather than run at once. Closing with
 * changes asks whether to insert them, and an edited task that was not inserted gets its number
 * reset.
 */
#include "editors/source/qt/kosrccodetemplatedialog.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "components/kohelpfuncs.h"
#include "components/koresource.h"
#include "components/kowaitcursor.h"
#include "components/qt/koqtstring.h"
#include "components/qt/kostringgrid.h"
#include "editors/common/kodeffile.h"
#include "editors/common/kofilepaths.h"
#include "editors/common/koinifile.h"
#include "editors/common/qt/kosettings.h"
#include "editors/source/model/kosrcdeffile.h"
#include "editors/source/model/kosrcfailure.h"
#include "editors/source/model/kosrcstrings.h"
#include "editors/source/qt/kosrcmainport.h"
#include "editors/source/qt/kosrcpickerform.h"
#include "editors/source/qt/kosrcsettings.h"

namespace KoSrcEdt {

namespace {

// Where the dialog keeps its place and its splitter.
constexpr KoSrcWindowKeys kCodeTemplatePlace{"CodeTemplateDialog", "CodeTemplateSplitPanel"};

constexpr int kColParameter = 0;
constexpr int kColType = 1;
constexpr int kColValue = 2;
constexpr int kColDescription = 3;
// Each tree node stores under this role its index into items_. The root and the group nodes store
// 0, which stands for no template.
constexpr int kItemRole = Qt::UserRole + 1;
// The template file that KEY mode opens; TemplateNode finds it ignoring case.
constexpr const char* kKeyTemplate = "key1scr.kct";

QString Text(int id) {
    return KoToQString(SourceText(id));
}

// Compares byte by byte through std::toupper, so the comparison ignores case; texts of different
// lengths never match.
bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Every node of the tree below `node`, in tree order.
void CollectNodes(QTreeWidgetItem* node, std::vector<QTreeWidgetItem*>& out) {
    // Adds the node before its children, which gives depth-first tree order.
    out.push_back(node);
    for (int i = 0; i < node->childCount(); ++i)
        CollectNodes(node->child(i), out);
}

}  // namespace

TCodeTemplateDialog::TCodeTemplateDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("CodeTemplateDialog");
    setWindowTitle(Text(kStrCodeTemplateCaption));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(4, 4, 4, 0);
    buttonCreate_ = new QToolButton(this);
    buttonCreate_->setObjectName("ButtonCreate");
    buttonCreate_->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    buttonCreate_->setToolTip(Text(kStrHintInsertTemplate));
    buttonClose_ = new QToolButton(this);
    buttonClose_->setObjectName("ButtonClose");
    buttonClose_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    buttonClose_->setToolTip(Text(kStrHintExitExpert));
    taskLabel_ = new QLabel(Text(kStrTaskName), this);
    taskLabel_->setObjectName("Panel1");
    task_ = new QLineEdit(this);
    task_->setObjectName("Task");
    // Key presses in the task name pass through eventFilter, which checks each character before
    // the line edit sees it.
    task_->installEventFilter(this);
    tools->addWidget(buttonCreate_);
    tools->addWidget(buttonClose_);
    tools->addSpacing(8);
    tools->addWidget(taskLabel_);
    tools->addWidget(task_, 1);
    layout->addLayout(tools);

    tree_ = new QTreeWidget(this);
    tree_->setObjectName("SelectTemplate");
    tree_->setHeaderHidden(true);
    screenList_ = new QListWidget(this);
    screenList_->setObjectName("ScreenList");
    screenList_->setSortingEnabled(true);
    screenList_->setToolTip(Text(kStrHintScreens));
    screenList_->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* screenPane = new QWidget(this);
    auto* screenLayout = new QVBoxLayout(screenPane);
    screenLayout->setContentsMargins(0, 0, 0, 0);
    screenLayout->setSpacing(0);
    auto* screenHeader = new QLabel(Text(kStrScreens), screenPane);
    screenHeader->setFrameShape(QFrame::StyledPanel);
    screenHeader->setMargin(2);
    screenLayout->addWidget(screenHeader);
    screenLayout->addWidget(screenList_);

    grid_ = new Kovra::KoStringGrid(this);
    grid_->setObjectName("Parameters");
    grid_->SetColCount(4);
    // The grid starts with a single placeholder row; SelectTemplateChange resizes it to the number
    // of parameters in the template.
    grid_->SetRowCount(1);
    grid_->setHorizontalHeaderLabels(
        {Text(kMsgColParameter), Text(kMsgColType), Text(kMsgColValue), Text(kMsgColDescription)});
    grid_->horizontalHeader()->show();
    grid_->SetColWidths(kColParameter, 70);
    grid_->SetColWidths(kColType, 70);
    grid_->SetColWidths(kColValue, 140);
    // Cells are never edited in place. Instead, the value combo box and its button, both children
    // of the grid's viewport, are laid over the clicked value cell.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->SetPresentations(Kovra::gpAdaptWidth);
    // The filter hides the value editor when focus leaves the grid for some other widget.
    grid_->installEventFilter(this);
    value_ = new QComboBox(grid_->viewport());
    value_->setObjectName("Value");
    value_->setEditable(true);
    value_->setInsertPolicy(QComboBox::NoInsert);
    // Typing completes inline from the offered choices, and NoInsert keeps typed text out of the
    // choice list.
    value_->completer()->setCompletionMode(QCompleter::InlineCompletion);
    value_->hide();
    valueButton_ = new QToolButton(grid_->viewport());
    valueButton_->setObjectName("ValueButton");
    valueButton_->setText("...");
    valueButton_->hide();

    rightSplitter_ = new QSplitter(Qt::Vertical, this);
    rightSplitter_->addWidget(screenPane);
    rightSplitter_->addWidget(grid_);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName("CodeTemplateSplitPanel");
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(tree_);
    splitter_->addWidget(rightSplitter_);
    layout->addWidget(splitter_, 1);

    connect(buttonCreate_, &QToolButton::clicked, this, [this] { ButtonCreateClick(); });
    connect(buttonClose_, &QToolButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(tree_, &QTreeWidget::currentItemChanged, this, &TCodeTemplateDialog::CurrentNodeChanged);
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // Grid rows are 0-based and parameter rows are 1-based, so grid row 0 opens parameter 1. A
        // template without parameters has ParamRows 0, so its placeholder row never opens.
        if (column == kColValue && row < ParamRows())
            ParametersClick(row + 1);
        else
            HideValueEditor();
    });
    // Typing changes the cell; a choice taken or Enter moves to the next row.
    connect(value_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // Nothing is written when no row is open, when the row is beyond the current template's
        // parameters, or when the cell already holds the text. This way modified_ follows real
        // edits only.
        if (valueRow_ < 1 || valueRow_ > ParamRows() ||
            grid_->Cells(kColValue, valueRow_ - 1) == KoFromQString(text))
            return;
        grid_->SetCells(kColValue, valueRow_ - 1, KoFromQString(text));
        modified_ = true;
        RefreshTaskName();
    });
    connect(value_, &QComboBox::activated, this,
            [this] { ValueChange(KoFromQString(value_->currentText())); });
    connect(value_->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { ValueChange(KoFromQString(value_->currentText())); });
    connect(valueButton_, &QToolButton::clicked, this, [this] { ValueButtonClick(); });
    connect(screenList_, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        // Mark All and Unmark All only change the check states; Insert reads them later as the
        // task's screens.
        const auto markAll = [this](bool checked) {
            for (int i = 0; i < screenList_->count(); ++i)
                screenList_->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        };
        menu.addAction(Text(kStrMarkAll), this, [markAll] { markAll(true); });
        menu.addAction(Text(kStrUnmarkAll), this, [markAll] { markAll(false); });
        menu.exec(screenList_->viewport()->mapToGlobal(at));
    });
    // Rows of type LED open the LED picker and rows of type Key open the key picker. Both pickers
    // start from the cell's value and have the dialog as parent.
    picker_ = [this](KoFamily family, const std::string& preset, bool led) {
        return led ? PickLedName(family, preset, this) : PickKeyName(family, preset, this);
    };
    RestoreSettings();
}

TCodeTemplateDialog::~TCodeTemplateDialog() {
    // The value editor goes with the grid after this dialog's part is gone:
    // what it signals on the way must not reach the dialog.
    value_->disconnect(this);
    value_->lineEdit()->disconnect(this);
}

void TCodeTemplateDialog::SetTemplateDir(const std::string& dir) {
    // A non-empty directory always ends up with a trailing slash, so file names can be appended
    // directly; for example "tpl" becomes "tpl/", while "" stays empty.
    templateDir_ = dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

void TCodeTemplateDialog::RestoreSettings() {
    resize(620, 380);
    const KoSrcWindowSettings place = KoSrcWindowSettings::Read(kCodeTemplatePlace);
    Kovra::KoPlaceWidget(this, place.geometry);
    Kovra::KoPlaceSplitter(splitter_, place.split, {240, 380});
}

void TCodeTemplateDialog::SaveSettings() const {
    KoSrcWindowSettings{saveGeometry(), splitter_->saveState()}.Write(kCodeTemplatePlace);
}

void TCodeTemplateDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Showing the dialog again keeps the tree, grid and screens as the user left them.
    if (shown_) return;
    shown_ = true;
    FormShow();
}

QTreeWidgetItem* TCodeTemplateDialog::TemplateNode(const std::string& fileName) const {
    // Searches from the first top-level node, the root, in tree order and returns the first
    // template node whose file matches regardless of case. Root and group nodes are skipped
    // because their index is 0.
    if (tree_->topLevelItemCount() == 0) return nullptr;
    std::vector<QTreeWidgetItem*> nodes;
    CollectNodes(tree_->topLevelItem(0), nodes);
    for (QTreeWidgetItem* node : nodes)
        if (ItemIndex(node) > 0 && SameText(NodeFile(node), fileName)) return node;
    return nullptr;
}

int TCodeTemplateDialog::ItemIndex(const QTreeWidgetItem* node) const {
    if (!node) return 0;
    const int index = node->data(0, kItemRole).toInt();
    // A missing role value (toInt gives 0) or any index outside 1 to items_.size()-1 counts as no
    // template.
    return index > 0 && index < static_cast<int>(items_.size()) ? index : 0;
}

std::string TCodeTemplateDialog::NodeFile(const QTreeWidgetItem* node) const {
    // Root and group nodes map to items_[0], the default-made entry, so they have an empty file
    // name.
    return items_.empty() ? std::string() : items_[static_cast<size_t>(ItemIndex(node))].fileName;
}

int TCodeTemplateDialog::ParamRows() const {
    const int index = ItemIndex(tree_->currentItem());
    // The result is 0 when there is no current node or the current node is not a template.
    return index ? static_cast<int>(items_[static_cast<size_t>(index)].file.params.size()) : 0;
}

std::string TCodeTemplateDialog::RowType(int row) const {
    // row is 1-based, as everywhere in the parameter code.
    return grid_->Cells(kColType, row - 1);
}

void TCodeTemplateDialog::FormShow() {
    Kovra::KoWaitCursor busy;
    grid_->SetRowCount(1);
    for (int column = 0; column < 4; ++column)
        grid_->SetCells(column, 0, "---");
    // The language is looked up only once and then used to read every template file in it.
    if (userLanguage_.empty()) userLanguage_ = Kovra::KoUserLanguage();

    if (!defFile_.empty()) {
        Kovra::KoStringList screens;
        ReadScreenNames(defFile_, &screens);
        for (const Kovra::KoStringList::Item& screen : screens) {
            auto* item = new QListWidgetItem(KoToQString(screen.text), screenList_);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        QListWidgetItem* first = nullptr;
        for (int i = 0; i < screenList_->count(); ++i) {
            QListWidgetItem* item = screenList_->item(i);
            const std::string name = KoFromQString(item->text());
            // For an edited task, a screen is ticked when the definition file puts the task on it;
            // for a new task, only the screen named screen_ is ticked. The first ticked screen in
            // the list's sorted order is scrolled to the top.
            const bool on = record_.valid ? IsTaskOnScreen(defFile_, name, record_.task) : name == screen_;
            if (!on) continue;
            item->setCheckState(Qt::Checked);
            if (!first) first = item;
        }
        if (first) screenList_->scrollToItem(first, QAbstractItemView::PositionAtTop);
    }

    // The tree: the root, the groups below it and the templates below those.
    items_.assign(1, KoTemplateItem());
    // Signals are blocked while the tree is rebuilt, so clearing it and making the root current do
    // not run CurrentNodeChanged.
    tree_->blockSignals(true);
    tree_->clear();
    auto* root = new QTreeWidgetItem(tree_, {QStringLiteral("Templates")});
    root->setData(0, kItemRole, 0);
    root->setIcon(0, style()->standardIcon(QStyle::SP_DriveHDIcon));
    for (const std::string& name : ListTemplateFiles(templateDir_)) {
        std::optional<KoTemplateFile> file = ReadTemplateFile(templateDir_ + name, userLanguage_);
        // Template files that cannot be read are left out of the tree.
        if (!file) continue;
        QTreeWidgetItem* parent = root;
        // A group is matched by node text anywhere under the root, and the last match wins. A new
        // group node is made under the root only when no node has that text.
        if (!file->group.empty()) {
            std::vector<QTreeWidgetItem*> nodes;
            CollectNodes(root, nodes);
            const QString group = KoToQString(file->group);
            parent = nullptr;
            for (QTreeWidgetItem* node : nodes)
                if (node->text(0) == group) parent = node;
            if (!parent) {
                parent = new QTreeWidgetItem(root, {group});
                parent->setData(0, kItemRole, 0);
                parent->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
            }
        }
        auto* node = new QTreeWidgetItem(parent, {KoToQString(file->description)});
        // The role gets the index that the item is about to take in items_, so each node's role
        // and its entry stay aligned.
        node->setData(0, kItemRole, static_cast<int>(items_.size()));
        node->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
        items_.push_back({name, file->taskName, file->suffix, std::move(*file)});
    }
    // Sorting by text puts groups and templates in alphabetical order at each level, whatever the
    // order in which the files were listed.
    tree_->sortItems(0, Qt::AscendingOrder);
    tree_->expandAll();
    tree_->setCurrentItem(root);
    tree_->blockSignals(false);

    // The mode is compared in upper case, so "key", "Key" and "KEY" are all KEY mode.
    const bool keyMode = Upper(mode_) == "KEY";
    if (record_.valid) {
        QTreeWidgetItem* node = TemplateNode(record_.templateFile);
        // When an edited task's template is not in the tree, the dialog stops here with the root
        // current.
        if (!node) return;
        // With signals blocked, CurrentNodeChanged does not ask about a template change;
        // SelectTemplateChange is called directly instead.
        tree_->blockSignals(true);
        tree_->setCurrentItem(node);
        tree_->blockSignals(false);
        SelectTemplateChange(node);
        task_->setText(KoToQString(record_.task));
        // The stored values fill the rows by position, after the grid has been laid out for this
        // template.
        for (int row = 1; row <= ParamRows(); ++row)
            grid_->SetCells(kColValue, row - 1, record_.GetParam(static_cast<size_t>(row - 1)));
        previousTask_ = record_.task;
        // automatic_ is set by whether the stored name equals the name suggested for it now; the
        // model's suggestion receives this flag by pointer on every later call.
        automatic_ = previousTask_ == SuggestTaskName(previousTask_);
        PostSelectRow(1, keyMode);
    } else if (QTreeWidgetItem* node = keyMode ? TemplateNode(kKeyTemplate) : nullptr) {
        // KEY mode: the key template with its code read at Insert, and the
        // key picker opened on the first row.
        tree_->setCurrentItem(node);
        // This time the change is not blocked, so CurrentNodeChanged runs SelectTemplateChange.
        // With no recorded template, it does not ask.
        PostSelectRow(1, true);
    } else {
        // The root is current here, so this hides the editing widgets until a template is chosen.
        SelectTemplateChange(tree_->currentItem());
    }
}

void TCodeTemplateDialog::CurrentNodeChanged(QTreeWidgetItem* node, QTreeWidgetItem* previous) {
    // reverting_ keeps the move back to the previous node from asking the question again.
    if (reverting_) return;
    const std::string file = NodeFile(node);
    // When the record names a template and another one is chosen, the question decides. No puts
    // the previous node back; yes marks the dialog modified.
    if (!record_.templateFile.empty() && !SameText(file, record_.templateFile)) {
        if (Kovra::ResMessageBox(kMsgNewTemplate, Kovra::kMbYesNo | Kovra::kMbIconQuestion) !=
            Kovra::kIdYes) {
            reverting_ = true;
            tree_->setCurrentItem(previous);
            reverting_ = false;
            return;
        }
        modified_ = true;
    }
    SelectTemplateChange(node);
}

void TCodeTemplateDialog::SelectTemplateChange(QTreeWidgetItem* node) {
    HideValueEditor();
    const int index = ItemIndex(node);
    // The root and group nodes hide the task name, the screens, the grid and the insert button.
    const bool shown = index > 0;
    taskLabel_->setVisible(shown);
    task_->setVisible(shown);
    screenList_->parentWidget()->setVisible(shown);
    grid_->setVisible(shown);
    buttonCreate_->setEnabled(shown);
    if (!shown) return;
    const KoTemplateItem& item = items_[static_cast<size_t>(index)];
    const int rows = static_cast<int>(item.file.params.size());
    // The grid always has at least one row, so a template without parameters shows the single
    // placeholder row of "---".
    grid_->SetRowCount(std::max(1, rows));
    for (int column = 0; column < 4; ++column)
        grid_->SetCells(column, 0, "---");
    for (int n = 1; n <= rows; ++n) {
        const KoTemplateParam& param = item.file.params[static_cast<size_t>(n - 1)];
        grid_->SetCells(kColParameter, n - 1, "Param" + std::to_string(n));
        grid_->SetCells(kColType, n - 1, param.type);
        grid_->SetCells(kColValue, n - 1, "");
        grid_->SetCells(kColDescription, n - 1, param.description);
    }
    // Choosing a template other than the recorded one drops the record but keeps the template's
    // comment. A name is suggested from the current text before the record is cleared, and the
    // first parameter row opens once the event loop runs.
    if (item.fileName != record_.templateFile) {
        const std::string suggested = SuggestTaskName(KoFromQString(task_->text()));
        record_.Clear();
        record_.comment = item.file.comment;
        task_->setText(KoToQString(suggested));
        task_->setEnabled(true);
        PostSelectRow(1, false);
    }
}

std::string TCodeTemplateDialog::SuggestTaskName(const std::string& name) {
    const int index = ItemIndex(tree_->currentItem());
    std::vector<KoNameRow> rows;
    for (int row = 1; row <= ParamRows(); ++row)
        rows.push_back({RowType(row), grid_->Cells(kColValue, row - 1)});
    // The task being edited keeps its [Task] key in the file; it is left out
    // of the names here, so that its own name counts as new.
    Kovra::KoStringList names;
    ReadTaskNames(defFile_, &names);
    std::vector<std::string> tasks;
    for (const Kovra::KoStringList::Item& task : names)
        if (previousTask_.empty() || task.text != previousTask_) tasks.push_back(task.text);
    const std::string pattern = index ? items_[static_cast<size_t>(index)].taskName : std::string();
    // The model function receives the template's name pattern (empty without a template), the name
    // typed, the parameter rows, the other task names and automatic_ by pointer.
    return KoSrcEdt::SuggestTaskName(name, &automatic_, pattern, rows, tasks);
}

void TCodeTemplateDialog::RefreshTaskName() {
    task_->setText(KoToQString(SuggestTaskName(KoFromQString(task_->text()))));
}

KoFamily TCodeTemplateDialog::Family() const {
    // The terminal define in the definition file decides which key and LED names are offered.
    return FamilyOfTerminal(ReadProjectDefine(defFile_, kDefineTerminal));
}

void TCodeTemplateDialog::HideValueEditor() {
    value_->hide();
    valueButton_->hide();
}

void TCodeTemplateDialog::ParametersClick(int row) {
    // Calls for rows outside 1 to ParamRows are ignored.
    if (row < 1 || row > ParamRows()) return;
    const std::string type = RowType(row);
    std::vector<std::string> choices;
    // Key and LED choices come from the terminal family, Bool offers TRUE and FALSE, and any other
    // type lists the keys of the definition file section named after the type. Type names are
    // compared ignoring case.
    if (SameText(type, "Key")) {
        choices = KeyChoices(Family());
    } else if (SameText(type, "Led")) {
        choices = LedChoices(Family());
    } else if (SameText(type, "Bool")) {
        choices = {"TRUE", "FALSE"};
    } else if (!defFile_.empty()) {
        try {
            const KoMemIniFile ini(defFile_, KoIniLayout::Keep);
            Kovra::KoStringList keys;
            ini.ReadSection(type, &keys);
            for (const Kovra::KoStringList::Item& key : keys)
                choices.push_back(key.text);
        } catch (const std::exception&) {
            KoSrcRethrowSevere();
            // A definition file that cannot be read offers no choices.
        }
    }
    std::sort(choices.begin(), choices.end());
    std::string cell = grid_->Cells(kColValue, row - 1);
    // An empty cell gets a start value: KEY_F1 for keys, LED_F1 for LEDs, otherwise the first
    // sorted choice. That value is written into the cell, so opening a row can fill it without
    // setting modified_.
    if (cell.empty() && SameText(type, "Key")) cell = "KEY_F1";
    if (cell.empty() && SameText(type, "Led")) cell = "LED_F1";
    if (cell.empty() && !choices.empty()) cell = choices.front();
    // valueRow_ is cleared and the box's signals are blocked while it is refilled, so the previous
    // row's cell is not overwritten with the new text.
    valueRow_ = -1;
    value_->blockSignals(true);
    value_->clear();
    for (const std::string& choice : choices)
        value_->addItem(KoToQString(choice));
    value_->setEditText(KoToQString(cell));
    value_->blockSignals(false);
    valueRow_ = row;
    grid_->setCurrentCell(row - 1, kColValue);
    grid_->SetCells(kColValue, row - 1, cell);
    // The box covers the cell except for a square as high as the cell at its right end, where the
    // button sits. For example, a cell 140 wide and 20 high gives a box 120 wide and a 20 by 20
    // button.
    const QRect rect = grid_->visualRect(grid_->model()->index(row - 1, kColValue));
    const int button = rect.height();
    value_->setGeometry(rect.x(), rect.y(), std::max(10, rect.width() - button), rect.height());
    valueButton_->setGeometry(rect.right() - button + 1, rect.y(), button, rect.height());
    value_->show();
    valueButton_->show();
    value_->setFocus();
    RefreshTaskName();
}

void TCodeTemplateDialog::ValueChange(const std::string& text) {
    if (valueRow_ < 1 || valueRow_ > ParamRows()) return;
    if (grid_->Cells(kColValue, valueRow_ - 1) != text) {
        grid_->SetCells(kColValue, valueRow_ - 1, text);
        modified_ = true;
    }
    RefreshTaskName();
    // Confirming a value moves on to the next row. Past the last row, the posted call finds the
    // row out of range and does nothing.
    PostSelectRow(valueRow_ + 1, false);
}

void TCodeTemplateDialog::ValueButtonClick() {
    if (valueRow_ < 1 || valueRow_ > ParamRows()) return;
    const std::string type = RowType(valueRow_);
    const bool key = SameText(type, "Key");
    // Types other than Key and LED just drop down the combo box's list.
    if (!key && !SameText(type, "Led")) {
        value_->showPopup();
        return;
    }
    // The row is taken before the picker runs: a row change posted earlier
    // may run inside the picker's own event loop.
    const int row = valueRow_;
    const std::string picked = picker_ ? picker_(Family(), grid_->Cells(kColValue, row - 1), !key)
                                       : grid_->Cells(kColValue, row - 1);
    // The template may have changed while the picker was open, and a row that it no longer has is
    // dropped.
    if (row > ParamRows()) return;
    // The box shows the picked value only if it still serves this row; the cell is written either
    // way.
    if (valueRow_ == row) {
        value_->blockSignals(true);
        value_->setEditText(KoToQString(picked));
        value_->blockSignals(false);
    }
    if (grid_->Cells(kColValue, row - 1) != picked) {
        grid_->SetCells(kColValue, row - 1, picked);
        modified_ = true;
    }
    RefreshTaskName();
}

void TCodeTemplateDialog::PostSelectRow(int row, bool picker) {
    // The queued call runs after the current event is done, so a row opened from FormShow or
    // SelectTemplateChange opens once the dialog is up. It checks the row again at that point and
    // does nothing while the dialog is hidden.
    QMetaObject::invokeMethod(
        this,
        [this, row, picker] {
            if (row < 1 || row > ParamRows() || !isVisible()) return;
            ParametersClick(row);
            if (picker) ValueButtonClick();
        },
        Qt::QueuedConnection);
}

bool TCodeTemplateDialog::TaskKeyPress(int key) {
    // TaskKeyAccepted decides from the key and the cursor position; a refused key only beeps.
    const bool accepted = TaskKeyAccepted(key, static_cast<size_t>(task_->cursorPosition()));
    if (!accepted) {
        QApplication::beep();
        return false;
    }
    if (key == '\b')
        task_->backspace();
    else
        task_->insert(QString(QChar(key)));
    // automatic_ is recomputed by suggesting a name for previousTask_ and comparing the two.
    automatic_ = previousTask_ == SuggestTaskName(previousTask_);
    return true;
}

bool TCodeTemplateDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == task_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Backspace and single printable ASCII characters are handled and consumed. Any single
        // character at or above 0x7f only beeps, so the name stays ASCII, and key presses without
        // one character of text pass on to the line edit.
        if (key->key() == Qt::Key_Backspace) {
            TaskKeyPress('\b');
            return true;
        }
        if (text.size() == 1 && text[0].unicode() >= 0x20 && text[0].unicode() < 0x7f) {
            TaskKeyPress(text[0].unicode());
            return true;
        }
        if (text.size() == 1 && text[0].unicode() >= 0x7f) {
            QApplication::beep();
            return true;
        }
    }
    if (watched == grid_ && event->type() == QEvent::FocusOut) {
        QWidget* focus = QApplication::focusWidget();
        // The editor stays while focus moves into the combo box, its children or its button; any
        // other target hides it.
        if (focus != value_ && focus != valueButton_ && !value_->isAncestorOf(focus)) HideValueEditor();
    }
    return QDialog::eventFilter(watched, event);
}

bool TCodeTemplateDialog::Insert() {
    const std::string task = KoFromQString(task_->text());
    const auto error = [](int id, const std::string& arg) {
        if (arg.empty())
            Kovra::ResMessageBox(id, Kovra::kMbOk | Kovra::kMbIconError);
        else
            Kovra::ResMessageBox(id, {arg}, Kovra::kMbOk | Kovra::kMbIconError);
        return false;
    };
    // The checks run in order: the task name, a current node, a template file, the template's
    // code, then every parameter value. The first check that fails shows its message and returns
    // false.
    if (!TaskNameIsSet(task)) return error(kMsgTaskNameNotSet, {});
    QTreeWidgetItem* node = tree_->currentItem();
    if (!node) return error(kMsgNoTemplate, {});
    const std::string file = NodeFile(node);
    if (file.empty()) return error(kMsgTemplateNoFile, {});
    // A new task reads the template's code now. The record becomes valid only when that code is
    // not empty; otherwise Insert fills the record and returns false without a message.
    if (!record_.valid) {
        const std::string path = templateDir_ + file;
        const std::optional<KoTemplateFile> read = ReadTemplateFile(path, userLanguage_);
        if (!read) return error(kMsgTemplateOpen, path);
        record_.code = read->code;
        record_.valid = !record_.code.empty();
    }
    record_.templateFile = file;
    std::vector<std::string> values;
    for (int row = 1; row <= ParamRows(); ++row) {
        const std::string value = grid_->Cells(kColValue, row - 1);
        // Every parameter needs a value, and the first empty one is reported by its 1-based row
        // number.
        if (value.empty()) return error(kMsgUndefinedParam, std::to_string(row));
        values.push_back(value);
    }
    record_.params = values;
    record_.task = task;
    if (!record_.valid) return false;
    // The caller writes it with the comment and the module entry, in one write.
    insertion_ = KoTaskInsert();
    insertion_.task = task;
    insertion_.previousTask = previousTask_;
    // previousTask_ is cleared so that done does not reset the number of a task that was just
    // inserted.
    previousTask_.clear();
    // Every screen, ticked or not, is listed together with its check state.
    for (int i = 0; i < screenList_->count(); ++i)
        insertion_.screens.push_back(
            {KoFromQString(screenList_->item(i)->text()), screenList_->item(i)->checkState() == Qt::Checked});
    // modified_ is cleared so that the done call that follows does not ask again.
    modified_ = false;
    return true;
}

bool TCodeTemplateDialog::ButtonCreateClick() {
    // The editor is hidden first, so a box left open does not stay over the grid while Insert's
    // error messages show.
    HideValueEditor();
    if (!Insert()) return false;
    done(QDialog::Accepted);
    return true;
}

void TCodeTemplateDialog::done(int result) {
    // closing_ makes any call that arrives while QDialog::done runs return at once.
    if (closing_) return;
    // With unsaved edits, Cancel keeps the dialog open and No closes it as rejected. Yes closes it
    // as accepted only when Insert succeeds; otherwise it closes as rejected after Insert's error.
    if (modified_) {
        const int answer =
            Kovra::ResMessageBox(kMsgSaveAssignments, Kovra::kMbYesNoCancel | Kovra::kMbIconQuestion);
        if (answer == Kovra::kIdCancel) return;
        result = QDialog::Rejected;
        if (answer == Kovra::kIdYes && Insert()) result = QDialog::Accepted;
    }
    // An edited task that was not inserted is numbered anew, as after a
    // rename; its entries stay where they were. A missing definition file
    // holds no number.
    if (record_.valid && !previousTask_.empty() && Kovra::IsRegularFile(defFile_) &&
        !ResetTaskNumber(defFile_, previousTask_))
        Kovra::ResMessageBox(kMsgWriteFile, {defFile_}, Kovra::kMbOk | Kovra::kMbIconError);
    closing_ = true;
    // The place and splitter are saved on every way out, whatever the result.
    SaveSettings();
    QDialog::done(result);
    closing_ = false;
}

}  // namespace KoSrcEdt
