// The main window's tabs, one paint window each: adding, finding and
// closing them, their captions, saving and printing a tab's bitmap, the
// view of the active one, and the questions of the tabs' documents.
#include <QAction>
#include <QPainter>
#include <QPrinter>
#include <QTabWidget>
#include <exception>
#include <stdexcept>

#include "components/koresource.h"
#include "components/qt/komrulist.h"
#include "components/qt/kopalette.h"
#include "components/qt/koqtstring.h"
#include "editors/bitmap/model/kobmpfunction.h"
#include "editors/bitmap/model/kobmpstrings.h"
#include "editors/bitmap/qt/kobmpmainwindow.h"
#include "editors/bitmap/qt/kobmppaintwindow.h"
#include "editors/bitmap/qt/kobmppanwindow.h"
#include "editors/bitmap/qt/kobmpqimage.h"
#include "support/filestatus.h"

namespace KoBmpEdt {

namespace {

std::string NameOf(const std::string& name) {
    // The text after the last '/', or the whole name when there is none: "a/b/c.bmp" gives "c.bmp"
    // and "x/" gives "".
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// A text shown as it is in a tab, whose "&" would otherwise mark a key.
QString Plain(const std::string& text) {
    QString shown = KoToQString(text);
    // "R&D" becomes "R&&D", which the tab shows as "R&D".
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return shown;
}

}  // namespace

// --- tabs

int TMainWindow::PaintWindowCount() const {
    return mainTabControl_->count();
}

TPaintWindow* TMainWindow::PaintWindow(int tab) const {
    // Null for an index with no widget or a widget that is not a paint window.
    return dynamic_cast<TPaintWindow*>(mainTabControl_->widget(tab));
}

TPaintWindow* TMainWindow::ActivePaintWindow() const {
    return dynamic_cast<TPaintWindow*>(mainTabControl_->currentWidget());
}

KoImage* TMainWindow::ActiveImage() const {
    TPaintWindow* window = ActivePaintWindow();
    return window ? &window->Image() : nullptr;
}

TPaintWindow* TMainWindow::WindowOf(const KoBmpDocument& document) const {
    // Matched by the document's address, not its file name, so each document finds the one window
    // that owns it.
    for (int i = 0; i < PaintWindowCount(); ++i)
        if (TPaintWindow* window = PaintWindow(i); window && &window->Document() == &document) return window;
    return nullptr;
}

// Adds an empty-captioned tab, makes it current and marks the document state. On any
// std::exception the window is deleted, an error is shown and null is returned, so every caller
// must check the result.
TPaintWindow* TMainWindow::AddPaintWindow() {
    TPaintWindow* window = nullptr;
    try {
        window = new TPaintWindow(this);
        const int index = mainTabControl_->addTab(window, QString());
        // Throwing sends a failed addTab through the same cleanup as a failed construction.
        if (index < 0) throw std::runtime_error("no tab");
        mainTabControl_->setCurrentIndex(index);
    } catch (const std::exception&) {
        delete window;
        Kovra::ResMessageBox(kMsgCreateWindow, Kovra::kMbIconError);
        return nullptr;
    }
    SetDocumentState(true);
    return window;
}

bool TMainWindow::SetTabCaption(TPaintWindow* window, const std::string& text) {
    const int index = mainTabControl_->indexOf(window);
    // A window outside the tabs gets no caption and returns false.
    if (index < 0) return false;
    mainTabControl_->setTabText(index, Plain(TabCaption(settings_.def, text)));
    // The window's own caption, and its pan window's, follow the file (Save As names another).
    window->setWindowTitle(Plain(window->Document().Caption()));
    if (KoPanWindow* pan = window->View() ? window->View()->PanWindow() : nullptr)
        pan->setWindowTitle(Plain(window->Document().Caption()));
    return true;
}

void TMainWindow::RemoveTab(TPaintWindow* window) {
    const int index = mainTabControl_->indexOf(window);
    if (index >= 0) mainTabControl_->removeTab(index);
    // removeTab only detaches the page, so the window is deleted here, even when it was not found
    // in a tab.
    delete window;
}

bool TMainWindow::ClosePaintWindow(TPaintWindow* window) {
    if (window) {
        // CloseDocument gets SaveWindow as its save step. When it returns false the tab stays and
        // false is returned.
        if (!CloseDocument(window->Document(), [this, window] { return SaveWindow(window); })) return false;
        RemoveTab(window);
    }
    // With no paint window left active, including after a call with null, the document state is
    // cleared.
    if (!ActivePaintWindow()) SetDocumentState(false);
    return true;
}

bool TMainWindow::ActivateOpenFile(const std::string& name) {
    for (int i = 0; i < PaintWindowCount(); ++i) {
        TPaintWindow* window = PaintWindow(i);
        // Compared with KoSameFile, and the first match wins.
        if (!window || !KoSameFile(window->FileName(), name)) continue;
        mainTabControl_->setCurrentIndex(i);
        return true;
    }
    return false;
}

bool TMainWindow::OpenFile(const std::string& name) {
    // An already open file is activated without touching the recent list.
    if (ActivateOpenFile(name)) return true;
    if (TPaintWindow* window = AddPaintWindow()) {
        if (LoadSheet(window->Document(), name)) {
            window->ForceRepaint();
            mru_->Add(name);
            UpdateView();
            return true;
        }
        ClosePaintWindow(window);
        // A file that failed to load leaves the recent list. A tab that could not be added leaves
        // the list as it was.
        mru_->Remove(name);
    }
    UpdateView();
    return false;
}

void TMainWindow::UpdatePaletteBar() {
    const KoImage* image = ActiveImage();
    if (!image || !image->HasBitmap()) return;
    // The palette bar follows only the active bitmap's bit depth. Without a bitmap the bar keeps
    // its last palette.
    const Kovra::KoLogPalette palette = PaletteBarPalette(image->Bits());
    palette_->SetPalette(&palette);
}

void TMainWindow::UpdateView() {
    TPaintWindow* window = ActivePaintWindow();
    if (!window) return;
    // An empty document shows 100 % whatever its zoom is.
    ShowZoom(window->Document().HasBitmap() ? window->GetZoom() : 100);
    // Applies the menu's pan check to the newly active window, so switching tabs keeps one pan
    // setting for all of them.
    ShowPanWindow(Item("MainMenuPanWindow")->isChecked());
    UpdatePaletteBar();
}

void TMainWindow::ShowPanWindow(bool show) {
    Item("MainMenuPanWindow")->setChecked(show);
    if (TPaintWindow* window = ActivePaintWindow()) window->SetPanWindow(show);
}

bool TMainWindow::CanUndo() const {
    const TPaintWindow* window = ActivePaintWindow();
    return window && window->CanUndo();
}

bool TMainWindow::CanCopy() const {
    const TPaintWindow* window = ActivePaintWindow();
    return window && window->Document().HasBitmap() && window->HasRegion();
}

bool TMainWindow::SaveWindow(TPaintWindow* window) {
    if (!window || !window->Document().HasBitmap()) return false;
    KoBmpDocument& document = window->Document();
    bool saved = false;
    // An unnamed document asks for a name and format, and a new name enters the recent files. A
    // named one is saved again with its own format and depth.
    if (document.FileName().empty()) {
        const std::optional<KoSaveChoice> choice = dialogs_.chooseSaveName(
            this, SaveFormats(settings_.LaunchedByEnvironment, settings_.bitspixel), document.Caption());
        if (!choice) return false;
        const int bits = choice->bits ? choice->bits : document.Image().Bits();
        saved = SaveSheet(document, choice->name, choice->format, bits);
        if (saved) mru_->Add(choice->name);
    } else {
        saved = SaveSheet(document, document.FileName(), document.FileFormat(), document.Image().Bits());
    }
    window->ForceRepaint();
    if (saved) RefreshProjectImage();
    return saved;
}

bool TMainWindow::PrintSheet(TPaintWindow* window, const std::string& jobName) {
    if (!window || !window->Document().HasBitmap()) return false;
    // A cancelled print dialog prints nothing and returns false.
    if (!dialogs_.runPrintDialog(this, *printer_)) return false;
    const KoImage& image = window->Image();
    printer_->setDocName(KoToQString(NameOf(jobName)));
    QPainter painter;
    if (!painter.begin(printer_.get())) {
        Kovra::ResMessageBox(kMsgPrintFile, {ShownName(jobName)}, Kovra::kMbIconError);
        return false;
    }
    // The bitmap's own resolution; one that is not known counts as 96 dots an inch.
    const double xDpi = image.XDpi() > 0 ? image.XDpi() : KoImage::kDefaultDpi;
    const double yDpi = image.YDpi() > 0 ? image.YDpi() : KoImage::kDefaultDpi;
    // Printer dots are printer resolution × pixels ÷ bitmap dpi: 300 pixels at 150 dpi on a 600
    // dpi printer give 1200 dots, two inches.
    const int width = static_cast<int>(printer_->resolution() * static_cast<double>(image.Width()) / xDpi);
    const int height = static_cast<int>(printer_->resolution() * static_cast<double>(image.Height()) / yDpi);
    painter.drawImage(QRect(1, 1, width, height), ToQImage(image));
    painter.end();
    return true;
}

bool TMainWindow::CloseAll() {
    // Closing from the last tab down keeps the indices still to visit valid as tabs are removed.
    // The result is true only when every tab is gone.
    for (int i = PaintWindowCount() - 1; i >= 0; --i) {
        try {
            ClosePaintWindow(PaintWindow(i));
        } catch (const std::exception&) {
            // That tab stays; the others are closed all the same.
        }
    }
    return PaintWindowCount() == 0;
}

// --- KoBmpSheetPorts

void TMainWindow::SetTabCaption(KoBmpDocument& document, const std::string& text) {
    // Documents without a tab are ignored.
    if (TPaintWindow* window = WindowOf(document)) SetTabCaption(window, text);
}

void TMainWindow::ResetRegion(KoBmpDocument& document) {
    if (TPaintWindow* window = WindowOf(document)) {
        window->SetRegionMarking(0);
        window->ApplyRegionTool();
    }
}

bool TMainWindow::LoadPicture(const std::string& path, KoImage& image, KoImageFileInfo& info) {
    return LoadPictureFile(path, image, info);
}

bool TMainWindow::SavePicture(const std::string& path, const KoImage& image, int format, int bits) {
    return SavePictureFile(path, image, format, bits);
}

}  // namespace KoBmpEdt
