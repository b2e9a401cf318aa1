/*
 * Hosts one tab's bitmap document in an image view. The nested ViewHost is what the view calls
 * back: it forwards undo to the document and takes tool settings, palette colours, zoom and status
 * text from the owning main window, falling back to defaults when there is none. The window itself
 * passes the main window's requests to the view, and after an undo or reload tells the view the
 * picture was replaced. It records the width, height and bits last handed to the view so that
 * ForceRepaint can tell a replaced picture from a redraw.
 */
#include "editors/bitmap/qt/kobmppaintwindow.h"

#include <QStatusBar>
#include <QVBoxLayout>

#include "components/qt/kopalette.h"
#include "components/qt/koqtstring.h"
#include "editors/bitmap/qt/kobmpmainwindow.h"

namespace KoBmpEdt {

// What the view asks of the tab: the document's undo and the main window's
// tools, palette bar, zoom controls and status bar.
class TPaintWindow::ViewHost : public KoImageViewHost {
public:
    // Holds the tab it serves, not owned; the tab owns this host and outlives the view that calls
    // it.
    explicit ViewHost(TPaintWindow* window) : window_(window) {}

    void SaveUndo() override { window_->document_.SaveUndo(); }
    // Nothing to do here for a change.
    void ImageChanged() override {}
    KoToolSettings Tools() const override {
        const TMainWindow* owner = window_->owner_;
        // Without a main window the tools are default-constructed.
        if (!owner) return {};
        return {owner->CurrentTool(), owner->RegionType(), owner->PenWidth(), owner->FillStyle()};
    }
    uint32_t ForegroundColor() const override {
        // Only the low 24 colour bits are passed on; without a main window the foreground is 0 and
        // the background 0xFFFFFF.
        return window_->owner_ ? window_->owner_->Palette()->GetForegroundColor() & 0xFFFFFF : 0;
    }
    uint32_t BackgroundColor() const override {
        return window_->owner_ ? window_->owner_->Palette()->GetBackgroundColor() & 0xFFFFFF : 0xFFFFFF;
    }
    void PickForeground(uint32_t color) override {
        if (window_->owner_) window_->owner_->Palette()->SetForegroundColor(color);
    }
    void PickBackground(uint32_t color) override {
        if (window_->owner_) window_->owner_->Palette()->SetBackgroundColor(color);
    }
    void ZoomChanged(int percent) override {
        if (window_->owner_) window_->owner_->ShowZoom(percent);
    }
    void StatusChanged(const std::string& text) override {
        if (window_->owner_) window_->owner_->statusBar()->showMessage(KoToQString(text));
    }
    std::string Caption() const override { return window_->document_.Caption(); }

private:
    TPaintWindow* window_;
};

TPaintWindow::TPaintWindow(TMainWindow* owner, QWidget* parent)
    : QWidget(parent), owner_(owner), document_(owner), host_(std::make_unique<ViewHost>(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new KoImageView(host_.get(), this);
    view_->SetImage(&document_.Image());
    layout->addWidget(view_);
}

// Members are destroyed before the QWidget base deletes its children, so without this the view
// would outlive host_ and could call a deleted host while being torn down.
TPaintWindow::~TPaintWindow() {
    // The view goes before the host it asks.
    delete view_;
}

void TPaintWindow::SaveUndo() {
    // Settles the view's region first, so the saved undo step holds the picture with the region as
    // it then lies.
    view_->SettleRegion();
    document_.SaveUndo();
}

bool TPaintWindow::RestoreUndo() {
    // With no undo step nothing is changed and false is returned.
    if (!document_.RestoreUndo()) return false;
    ImageReplaced();
    if (owner_) owner_->UpdatePaletteBar();
    return true;
}

void TPaintWindow::ForceRepaint() {
    const KoImage& image = document_.Image();
    // Example: an undo that turns a 100x80 picture into 120x80 differs in width, so the view gets
    // the full ImageReplaced rather than a repaint.
    if (image.Width() != shownWidth_ || image.Height() != shownHeight_ || image.Bits() != shownBits_)
        ImageReplaced();
    else
        view_->ForceRepaint();
}

// Records what the view is told it shows, for the comparison in ForceRepaint.
void TPaintWindow::ImageReplaced() {
    const KoImage& image = document_.Image();
    shownWidth_ = image.Width();
    shownHeight_ = image.Height();
    shownBits_ = image.Bits();
    view_->ImageReplaced();
}

int TPaintWindow::GetZoom() const {
    return view_->GetZoom();
}

void TPaintWindow::SetZoom(int percent) {
    view_->SetZoom(percent);
}

void TPaintWindow::SetSizeMode(int mode) {
    view_->SetSizeMode(mode);
}

int TPaintWindow::SizeMode() const {
    return view_->SizeMode();
}

void TPaintWindow::SetPanWindow(bool show) {
    view_->SetPanWindow(show);
}

// The tool and region flag are not used; the view reads the current tool through the host.
void TPaintWindow::SetToolCursor(int /*tool*/, bool /*overRegion*/) {
    view_->UpdateToolCursor();
}

void TPaintWindow::FormActivate() {
    // When AskReload returns false the view and palette bar are left as they are.
    if (!AskReload(document_)) return;
    ImageReplaced();
    if (owner_) owner_->UpdatePaletteBar();
}

void TPaintWindow::SetRegionMarking(int type) {
    // A region is marked by the region tool's drag; 0 cancels it.
    if (type == 0) view_->CancelRegion();
    // Runs for any type, so the cursor follows the new marking state.
    view_->UpdateToolCursor();
}

void TPaintWindow::ApplyRegionTool() {
    view_->UpdateToolCursor();
}

bool TPaintWindow::HasRegion() const {
    return view_->HasRegion();
}

KoImage TPaintWindow::RegionPicture() {
    return view_->RegionPicture();
}

}  // namespace KoBmpEdt
