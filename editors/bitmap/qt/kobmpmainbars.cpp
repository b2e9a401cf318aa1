// The main window's menus and bars, built from the menu table: the menus in
// one loop over its rows, the main bar's and the tool bar's buttons from
// rows that name the item whose command they run; their captions, the
// document state, and the tool and zoom shown on them.
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "components/qt/koqtstring.h"
#include "editors/bitmap/model/kobmpstrings.h"
#include "editors/bitmap/qt/kobmpcursors.h"
#include "editors/bitmap/qt/kobmpmainwindow.h"
#include "editors/bitmap/qt/kobmppaintwindow.h"

namespace KoBmpEdt {

namespace {

QString Text(int id) {
    return KoToQString(BitmapText(id));
}

// The tool bar's buttons: name, the tool item whose command (and tag) it
// takes, hint.
struct KoToolButtonRow {
    const char* name;
    const char* item;
    int hint;
};
// The tool bar's buttons, in the order they appear. Each item must name a row of the menu table,
// or ButtonRow throws while the bars are built.
constexpr KoToolButtonRow kToolButtons[] = {
    {"ToolButtonRegion", "ToolRegion", kStrSelectRegion},
    {"ToolButtonZoom", "ToolZoom", kStrZoomRegion},
    {"ToolButtonPinpette", "ToolSelectColor", kStrSelectColor},
    {"ToolButtonPencil", "ToolPencil", kStrPencil},
    {"ToolButtonBrush", "ToolBrush", kStrBrush},
    {"ToolButtonLine", "ToolLine", kStrLine},
    {"ToolButtonRectangle", "ToolRectangle", kStrRectangle},
    {"ToolButtonEllipse", "ToolEllipse", kStrEllipse},
    {"ToolButtonFill", "ToolFill", kStrFillRegion},
};

// The main bar's buttons: name, the menu item whose command it runs,
// caption, hint (none: a divider).
struct KoMainButtonRow {
    const char* name;
    const char* item;
    int caption;
    int hint;
    QStyle::StandardPixmap icon;
};
// A row with a null name becomes a separator on the main bar, and its other fields are not read.
// The other rows run their item's command through RunRow, so a click does what that menu item
// does.
constexpr KoMainButtonRow kMainButtons[] = {
    {"ToolButtonNew", "NewBitmap", kStrNew, kStrCreateNewFile, QStyle::SP_FileIcon},
    {"ToolButtonOpen", "MainMenuOpen", kStrOpenButton, kStrOpenFileHint, QStyle::SP_DialogOpenButton},
    {"ToolButtonSave", "MainMenuSave", kStrSaveButton, kStrSaveFile, QStyle::SP_DialogSaveButton},
    {nullptr, nullptr, 0, 0, QStyle::SP_CustomBase},
    {"ToolButtonPrint", "MainMenuPrint", kStrPrint, kStrPrintFile, QStyle::SP_FileDialogDetailedView},
    {nullptr, nullptr, 0, 0, QStyle::SP_CustomBase},
    {"ToolButtonCopy", "MainMenuCopy", kStrCopy, kStrCopyToClipboard, QStyle::SP_FileDialogContentsView},
    {"ToolButtonPaste", "MainMenuPaste", kStrPaste, kStrPasteFromClipboard, QStyle::SP_DialogApplyButton},
    {nullptr, nullptr, 0, 0, QStyle::SP_CustomBase},
    {"ButtonAbout", "MainMenuHelpAbout", kStrAbout, kStrInformationAboutTheApplication,
     QStyle::SP_MessageBoxInformation},
};

// A menu row's text: its string's, or its own label.
QString RowText(const KoBmpMenuRow& row) {
    // A text id of zero means the row has none, so the row's own label is used instead, or an
    // empty string when that is null too.
    if (row.text) return Text(row.text);
    return KoToQString(row.label ? row.label : "");
}

const KoBmpMenuRow* RowOf(const std::string& name) {
    // A linear search that returns the first row with this name. Rows without a name never match,
    // and an unknown name gives null.
    for (const KoBmpMenuRow& row : MainMenuTable())
        if (row.name && name == row.name) return &row;
    return nullptr;
}

// The row of a button's item; every button names one of the table.
const KoBmpMenuRow& ButtonRow(const char* item) {
    const KoBmpMenuRow* row = RowOf(item);
    // A button that names an item missing from the table stops the build of the bars with an
    // exception, instead of making a button wired to nothing.
    if (!row) throw std::logic_error(std::string("no menu item ") + item);
    return *row;
}

}  // namespace

void TMainWindow::CreateMenus() {
    // The first pass collects every name used as a parent, so such a row becomes a submenu even
    // without kMenuSubmenu.
    std::set<std::string> parents;
    for (const KoBmpMenuRow& row : MainMenuTable())
        if (row.parent) parents.insert(row.parent);
    // One action group per parent menu, made at that menu's first radio row. Radio items of one
    // menu exclude each other, but not those of another menu.
    std::map<std::string, QActionGroup*> groups;
    for (const KoBmpMenuRow& row : MainMenuTable()) {
        const QString text = RowText(row);
        QAction* action = nullptr;
        if (!row.parent) {
            QMenu* menu = menuBar()->addMenu(text);
            menu->setObjectName(QString::fromLatin1(row.name));
            menus_[row.name] = menu;
            action = menu->menuAction();
            topMenus_.push_back(action);
            // A top-level row with a handler runs it each time its menu is about to open. The
            // lambdas capture a reference to the table's row, not a copy.
            if (row.handler) connect(menu, &QMenu::aboutToShow, this, [this, &row] { RunRow(row); });
        } else {
            // at() throws if the parent menu has not been built yet, so a parent's row must come
            // before its children's rows in the table.
            QMenu* parent = menus_.at(row.parent);
            if (row.flags & kMenuSeparator) {
                action = parent->addSeparator();
            } else if (parents.count(row.name) || (row.flags & kMenuSubmenu)) {
                QMenu* menu = parent->addMenu(text);
                menu->setObjectName(QString::fromLatin1(row.name));
                menus_[row.name] = menu;
                action = menu->menuAction();
            } else {
                action = parent->addAction(text);
                connect(action, &QAction::triggered, this, [this, &row] { RunRow(row); });
            }
            // Any kind of row can be radio, a separator included; the action becomes checkable and
            // joins its parent's group.
            if (row.flags & kMenuRadio) {
                QActionGroup*& group = groups[row.parent];
                if (!group) group = new QActionGroup(this);
                action->setCheckable(true);
                group->addAction(action);
            }
        }
        if (row.name) {
            action->setObjectName(QString::fromLatin1(row.name));
            // Named rows are kept by name for Item and SetCaptions. With a duplicate name, the
            // later row's action replaces the earlier one in the map.
            items_[row.name] = action;
        }
        if (row.flags & kMenuChecked) action->setChecked(true);
        if (row.flags & kMenuHidden) action->setVisible(false);
        if (row.flags & kMenuDisabled) action->setEnabled(false);
    }
    // The pan window item is a plain toggle, checkable outside any radio group.
    Item("MainMenuPanWindow")->setCheckable(true);
}

void TMainWindow::CreateBars() {
    toolBarMain_ = new QToolBar(this);
    toolBarMain_->setObjectName(QStringLiteral("ToolBarMain"));
    toolBarMain_->setMovable(false);
    toolBarMain_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const KoMainButtonRow& row : kMainButtons) {
        if (!row.name) {
            toolBarMain_->addSeparator();
            continue;
        }
        auto* button = new QToolButton(toolBarMain_);
        button->setObjectName(QString::fromLatin1(row.name));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIcon(style()->standardIcon(row.icon));
        button->setIconSize(QSize(24, 24));
        button->setFixedSize(90, 50);
        const KoBmpMenuRow& item = ButtonRow(row.item);
        connect(button, &QToolButton::clicked, this, [this, &item] { RunRow(item); });
        toolBarMain_->addWidget(button);
        buttons_[row.name] = button;
    }
    addToolBar(Qt::TopToolBarArea, toolBarMain_);
    // The break puts the three combo bars on a row of their own, below the main bar.
    addToolBarBreak(Qt::TopToolBarArea);

    // Makes one top bar holding a label and a combo box, and hands both back through the
    // references, so labels_ and the combo members are set. The label's text comes later, from
    // SetCaptions.
    const auto comboBar = [this](const char* name, QLabel*& label, QComboBox*& combo) {
        auto* bar = new QToolBar(this);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setMovable(false);
        label = new QLabel(bar);
        combo = new QComboBox(bar);
        bar->addWidget(label);
        bar->addWidget(combo);
        addToolBar(Qt::TopToolBarArea, bar);
        return bar;
    };
    toolBarLine_ = comboBar("ToolBarLine", labels_[0], comboBoxLines_);
    // Line widths 1 to 10 as text, one item each.
    for (int i = 1; i <= 10; ++i)
        comboBoxLines_->addItem(QString::number(i));
    comboBoxLines_->setMaxVisibleItems(10);
    toolBarFill_ = comboBar("ToolBarFill", labels_[1], comboBoxFillStyle_);
    toolBarZoom_ = comboBar("ToolBarZoom", labels_[2], comboBoxZoom_);
    // Editable, so a factor outside the listed steps can be typed in.
    comboBoxZoom_->setEditable(true);
    for (const char* step : {"10%", "25%", "33%", "50%", "75%", "100%", "150%", "200%", "300%", "400%",
                             "600%", "800%", "1200%", "1600%", "3200%", "6400%"})
        comboBoxZoom_->addItem(QString::fromLatin1(step));
    comboBoxLines_->setObjectName(QStringLiteral("ComboBoxLines"));
    comboBoxFillStyle_->setObjectName(QStringLiteral("ComboBoxFillStyle"));
    comboBoxZoom_->setObjectName(QStringLiteral("ComboBoxZoom"));

    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("ToolBar"));
    toolBar_->setMovable(false);
    toolBar_->setIconSize(QSize(24, 24));
    for (const KoToolButtonRow& row : kToolButtons) {
        const KoBmpMenuRow& item = ButtonRow(row.item);
        auto* button = new QToolButton(toolBar_);
        button->setObjectName(QString::fromLatin1(row.name));
        button->setCheckable(true);
        // Checking one tool button unchecks the others on the bar, which SelectTool relies on when
        // it checks only one.
        button->setAutoExclusive(true);
        button->setFixedSize(24, 24);
        // The tool's picture of its cursor shows on its button, without the cross-hair.
        button->setIcon(ToolIcon(item.tag));
        button->setIconSize(QSize(20, 20));
        // The tool's tag is also kept on the button as a property.
        button->setProperty("tag", item.tag);
        connect(button, &QToolButton::clicked, this, [this, &item] { RunRow(item); });
        toolBar_->addWidget(button);
        buttons_[row.name] = button;
    }
    addToolBar(Qt::LeftToolBarArea, toolBar_);
}

void TMainWindow::RunRow(const KoBmpMenuRow& row) {
    // Rows without a handler do nothing. Otherwise the member handler is called on this window
    // with the row's tag, inside Run.
    if (row.handler) Run([this, &row] { (this->*row.handler)(row.tag); });
}

void TMainWindow::SetCaptions() {
    // at() throws for a named row that has no action, so CreateMenus must have run first. Every
    // caption is set anew on each call, so this can run again whenever the texts change.
    for (const KoBmpMenuRow& row : MainMenuTable())
        if (row.name) items_.at(row.name)->setText(RowText(row));
    for (const KoToolButtonRow& row : kToolButtons) {
        QToolButton* button = buttons_.at(row.name);
        button->setToolTip(Text(row.hint));
        button->setStatusTip(Text(row.hint));
        // The button's text is the first two characters of its hint.
        button->setText(Text(row.hint).left(2));
    }
    labels_[0]->setText(Text(kStrLineWidth));
    comboBoxLines_->setToolTip(Text(kStrSelectLineWidth));
    labels_[1]->setText(Text(kStrPattern));
    comboBoxFillStyle_->setToolTip(Text(kStrSelectPattern));
    // The fill styles are rebuilt from the consecutive string ids kStrSolid to kStrDiagonalCross.
    // Clearing drops the current choice, and the first style added becomes current.
    comboBoxFillStyle_->clear();
    for (int id = kStrSolid; id <= kStrDiagonalCross; ++id)
        comboBoxFillStyle_->addItem(Text(id));
    labels_[2]->setText(Text(kStrZoom));
    comboBoxZoom_->setToolTip(Text(kStrSelectZoomFactor));
    for (QComboBox* combo : {comboBoxLines_, comboBoxFillStyle_, comboBoxZoom_})
        combo->setStatusTip(combo->toolTip());
    for (const KoMainButtonRow& row : kMainButtons) {
        if (!row.name) continue;
        QToolButton* button = buttons_.at(row.name);
        button->setText(Text(row.caption));
        button->setToolTip(Text(row.hint));
        button->setStatusTip(Text(row.hint));
    }
    pageControlSurvey_->setTabText(0, Text(kStrBitmap));
    pageControlSurvey_->setTabText(1, Text(kStrScreen));
}

void TMainWindow::SetDocumentState(bool documents) {
    // Without documents, only the File and Help menus stay visible; the other menus are hidden,
    // not disabled.
    for (QAction* menu : topMenus_) {
        const QString name = menu->objectName();
        menu->setVisible(documents || name == QLatin1String("MainMenuFile") ||
                         name == QLatin1String("MainMenuHelp"));
    }
    KoBmpActionInput input;
    input.paintWindowActive = documents;
    input.printers = dialogs_.printersAvailable();
    // The buttons' enabled states come from the shared action rules. Those rules are fed two
    // facts: whether a paint window is active and whether printers are available.
    const KoBmpActionStates s = BmpActionStates(input);
    buttons_.at("ToolButtonSave")->setEnabled(s.save);
    buttons_.at("ToolButtonPrint")->setEnabled(s.print);
    buttons_.at("ToolButtonCopy")->setEnabled(s.copyButton);
    buttons_.at("ToolButtonPaste")->setEnabled(s.pasteButton);
    for (QComboBox* combo : {comboBoxLines_, comboBoxFillStyle_, comboBoxZoom_})
        combo->setEnabled(documents);
    toolBar_->setVisible(documents);
    // The tool bar and the select bar are hidden together when there are no documents.
    selectToolBar_->setVisible(documents);
}

// --- tools

void TMainWindow::SelectTool(int tool) {
    currentTool_ = tool;
    // Checks the first item of the tool menu whose row has this tag. Separator rows are skipped,
    // since they may carry a tag too. The radio group unchecks the rest.
    for (QAction* action : Menu("MainMenuSettingTool")->actions()) {
        const KoBmpMenuRow* row = RowOf(action->objectName().toStdString());
        if (row && row->tag == tool && !(row->flags & kMenuSeparator)) {
            action->setChecked(true);
            break;
        }
    }
    for (const KoToolButtonRow& row : kToolButtons) {
        // Only the first button with the tag is checked; auto-exclusivity unchecks the one that
        // was checked before.
        if (ButtonRow(row.item).tag != tool) continue;
        buttons_.at(row.name)->setChecked(true);
        break;
    }
    // The active view's cursor follows at once, set as if the mouse were outside any region.
    if (TPaintWindow* window = ActivePaintWindow()) window->SetToolCursor(tool, false);
}

void TMainWindow::ShowZoom(int percent) {
    for (QAction* action : Menu("MainMenuZoom")->actions()) {
        const KoBmpMenuRow* row = RowOf(action->objectName().toStdString());
        // Checks the first zoom item whose tag is at least the percent, so the items must come in
        // rising order. For example, with items tagged 100 and 200, a percent of 150 checks the
        // 200 item. A percent above every tag checks none.
        if (row && row->tag >= percent) {
            action->setChecked(true);
            break;
        }
    }
    // The size mode of the active bitmap has its own item.
    const TPaintWindow* window = ActivePaintWindow();
    if (window && window->Document().HasBitmap()) {
        // Each of the three size-mode items whose tag equals the window's size mode is checked as
        // well, after the factor item. Without a bitmap, these items are left as they were.
        for (const char* name : {"MainMenuZoomNormal", "MainMenuZoomFitSides", "MainMenuZoomFit"})
            if (RowOf(name)->tag == window->SizeMode()) Item(name)->setChecked(true);
    }
    // While the user types a factor the box keeps the text.
    if (!zoomTyping_) {
        // Blocks the combo box's signals, so setting the text reaches none of the handlers
        // connected to it.
        const QSignalBlocker quiet(comboBoxZoom_);
        comboBoxZoom_->setEditText(QString::number(percent) + QLatin1Char('%'));
    }
}

}  // namespace KoBmpEdt
