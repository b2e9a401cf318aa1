// The main window's handlers of the drawing tools: tool, region type, line
// width, pattern and zoom, and the Edit menu's Copy, Paste and Paste from
// File.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <string>
#include <vector>

#include "components/koresource.h"
#include "components/kowaitcursor.h"
#include "components/qt/koqtstring.h"
#include "editors/bitmap/model/kobmpstrings.h"
#include "editors/bitmap/model/kopaintrules.h"
#include "editors/bitmap/qt/kobmpclipboard.h"
#include "editors/bitmap/qt/kobmpmainwindow.h"
#include "editors/bitmap/qt/kobmppaintwindow.h"
#include "editors/bitmap/qt/kobmpqimage.h"

namespace KoBmpEdt {

namespace {

// The tag of a menu item of the table; -1 for none.
int TagOf(const QAction* action) {
    // Looked up by object name in MainMenuTable, taking the first row with that name. Unnamed
    // actions and names not in the table give -1.
    const std::string name = action->objectName().toStdString();
    if (name.empty()) return -1;
    for (const KoBmpMenuRow& row : MainMenuTable())
        if (row.name && name == row.name) return row.tag;
    return -1;
}

// Checks the item of a menu whose tag is `tag`.
void CheckTag(QMenu* menu, int tag) {
    // Checks only the first item with that tag and does not uncheck the others itself.
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && TagOf(action) == tag) {
            action->setChecked(true);
            return;
        }
}

// Hands the typed characters of the zoom box to its key handler.
class KoZoomKeyFilter : public QObject {
public:
    explicit KoZoomKeyFilter(TMainWindow* window) : QObject(window), window_(window) {}

protected:
    // Returning true swallows the key, so a rejected character never reaches the box. Only the
    // first character of the key's text is judged.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // Keys without a character (arrows, Home) move in the box.
            if (!text.isEmpty() && !window_->ComboBoxZoomKeyPress(text.at(0).unicode())) return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TMainWindow* window_;
};

// A picture taken into the active bitmap: its file name, caption and user
// palette stay.
void ReplacePicture(TPaintWindow* window, KoImage picture) {
    KoImage& image = window->Image();
    // The incoming picture takes the current user palette before it replaces the image, and
    // ImageReplaced then tells the window. The picture is taken by value so callers can move it
    // in.
    picture.UserPalette() = image.UserPalette();
    image = std::move(picture);
    window->ImageReplaced();
}

}  // namespace

void TMainWindow::ConnectToolControls() {
    // Each control's signal reaches its handler through Run.
    connect(comboBoxLines_, &QComboBox::activated, this,
            [this](int) { Run([this] { PenWidthBoxChange(); }); });
    connect(comboBoxFillStyle_, &QComboBox::activated, this,
            [this](int index) { Run([this, index] { ComboBoxFillStyleClick(index); }); });
    connect(comboBoxZoom_, &QComboBox::editTextChanged, this,
            [this](const QString&) { Run([this] { ComboBoxZoomChange(); }); });
    // A typed factor stands as typed: no completion from the list.
    comboBoxZoom_->setCompleter(nullptr);
    // The filter's parent is this window, so it lives as long as the window does.
    comboBoxZoom_->lineEdit()->installEventFilter(new KoZoomKeyFilter(this));
}

void TMainWindow::ToolClick(int tag) {
    SelectTool(tag);
}

void TMainWindow::RegionClick(int tag) {
    TPaintWindow* window = ActivePaintWindow();
    // Without an active tab the region type stays unchanged.
    if (!window) return;
    regionType_ = tag;
    CheckTag(Menu("MainMenuRegionTyp"), tag);
    window->ApplyRegionTool();
}

void TMainWindow::PenWidthClick(int tag) {
    // A tag outside kMinPenWidth to kMaxPenWidth counts as 1: tag 0 gives width 1.
    penWidth_ = tag >= kMinPenWidth && tag <= kMaxPenWidth ? tag : 1;
    ShowPenWidth(penWidth_);
}

void TMainWindow::PenWidthBoxChange() {
    penWidth_ = PenWidthFromText(comboBoxLines_->currentText().toStdString());
    ShowPenWidth(penWidth_);
}

void TMainWindow::ShowPenWidth(int width) {
    std::vector<QAction*> items;
    std::vector<int> tags;
    for (QAction* action : Menu("MainMenuSettingPenWidth")->actions()) {
        if (action->isSeparator()) continue;
        items.push_back(action);
        tags.push_back(TagOf(action));
    }
    // A negative index from FirstTagAtLeast leaves the menu's check as it was.
    const int item = FirstTagAtLeast(tags, width);
    if (item >= 0) items[static_cast<size_t>(item)]->setChecked(true);
    std::vector<int> values;
    for (int i = 0; i < comboBoxLines_->count(); ++i)
        values.push_back(PenWidthItemValue(comboBoxLines_->itemText(i).toStdString()));
    const int entry = FirstTagAtLeast(values, width);
    if (entry >= 0) {
        // Blocked so that setting the index sends none of the box's signals back to the handlers.
        const QSignalBlocker quiet(comboBoxLines_);
        comboBoxLines_->setCurrentIndex(entry);
    }
}

void TMainWindow::FillStyleClick(int tag) {
    fillStyle_ = tag;
    CheckTag(Menu("MainMenuSettingFillStyle"), tag);
    const QSignalBlocker quiet(comboBoxFillStyle_);
    // The menu tag is used directly as the box index, so the box's entries must be in tag order.
    comboBoxFillStyle_->setCurrentIndex(tag);
}

void TMainWindow::ComboBoxFillStyleClick(int index) {
    fillStyle_ = index;
    CheckTag(Menu("MainMenuSettingFillStyle"), index);
}

void TMainWindow::ZoomClick(int tag) {
    // Tag 0 stands for 100 %.
    const int percent = tag == 0 ? 100 : tag;
    Item("MainMenuZoom")->setChecked(true);
    if (TPaintWindow* window = ActivePaintWindow())
        window->SetZoom(percent);
    else
        ShowZoom(percent);
}

void TMainWindow::MainMenuZoomClick(int tag) {
    if (TPaintWindow* window = ActivePaintWindow())
        window->SetSizeMode(tag);
    else
        ShowZoom(100);
    // Of the three size items, the one whose tag equals `tag` is checked.
    for (const char* name : {"MainMenuZoomNormal", "MainMenuZoomFitSides", "MainMenuZoomFit"})
        if (TagOf(Item(name)) == tag) Item(name)->setChecked(true);
}

void TMainWindow::ComboBoxZoomChange() {
    // True only while a typed factor is applied, and reset before an exception is rethrown.
    zoomTyping_ = true;
    try {
        ZoomClick(ZoomFromText(comboBoxZoom_->currentText().toStdString()));
    } catch (...) {
        zoomTyping_ = false;
        throw;
    }
    zoomTyping_ = false;
}

bool TMainWindow::ComboBoxZoomKeyPress(int key) {
    if (ZoomKeyAccepted(key)) return true;
    // A set Beep hook replaces the application's beep for a rejected key.
    if (Beep)
        Beep();
    else
        QApplication::beep();
    return false;
}

void TMainWindow::MainMenuCopyClick(int /*tag*/) {
    TPaintWindow* window = ActivePaintWindow();
    if (!window || !window->Document().HasBitmap()) return;
    Kovra::KoWaitCursor wait;
    // The region's pixels when there is one, else the whole bitmap.
    if (window->HasRegion())
        CopyToClipboard(window->RegionPicture());
    else
        CopyToClipboard(window->Image());
}

void TMainWindow::MainMenuPasteClick(int /*tag*/) {
    TPaintWindow* window = ActivePaintWindow();
    // Without a picture on the clipboard, Paste does nothing.
    if (!window || !window->Document().HasBitmap() || !dialogs_.clipboardHasPicture()) return;
    ImageCommandGuard guard(this);
    KoImage picture;
    // A failed paste leaves the bitmap unchanged.
    if (PasteFromClipboard(picture)) ReplacePicture(window, std::move(picture));
}

void TMainWindow::MenuPasteFromFileClick(int /*tag*/) {
    TPaintWindow* window = ActivePaintWindow();
    if (!window || !window->Document().HasBitmap()) return;
    const std::optional<std::string> name = dialogs_.chooseOpenName(this);
    if (!name) return;
    ImageCommandGuard guard(this);
    KoImage picture;
    KoImageFileInfo info;
    if (!LoadPictureFile(*name, picture, info)) {
        // A file that cannot be read shows the open error and leaves the bitmap unchanged.
        Kovra::ResMessageBox(kMsgOpenFile, {ShownName(*name)}, Kovra::kMbIconError);
        return;
    }
    ReplacePicture(window, std::move(picture));
}

}  // namespace KoBmpEdt
