/*
 * Connects the main window's image menu handlers to the shared image command runner. Each window
 * gets one ImageMenuState child object, created on first use and found again by object name; it
 * keeps the runner, the Qt dialogs and the two test overrides. Every handler builds a short-lived
 * WindowTarget over the window and that state, then passes it with the chosen dialogs to
 * RunImageCommand. The target turns the command's requests (active image, floating region, tabs,
 * messages, background colour) into calls on the active paint window and its view. The handlers
 * are generated by a macro that passes each handler's own name as the command's item string.
 */
#include "editors/bitmap/qt/kobmpimagemenus.h"

#include <QObject>
#include <optional>

#include "components/koresource.h"
#include "components/qt/kopalette.h"
#include "editors/bitmap/model/koimagecommands.h"
#include "editors/bitmap/qt/kobmpabout.h"
#include "editors/bitmap/qt/kobmpimagedialogs.h"
#include "editors/bitmap/qt/kobmpimageview.h"
#include "editors/bitmap/qt/kobmpmainwindow.h"
#include "editors/bitmap/qt/kobmppaintwindow.h"

namespace KoBmpEdt {

namespace {

// Qt's dialogs, with the main window's own open dialog (preview and file
// information) for From Image File.
class WindowDialogs : public KoImageDialogsQt {
public:
    explicit WindowDialogs(TMainWindow* window) : KoImageDialogsQt(window), window_(window) {}
    bool AskImageFile(std::string& path) override {
        // Without a chooseOpenName callback the base class's Qt file dialog is used. With one, an
        // empty result counts as a cancel: the method returns false and leaves `path` unchanged.
        if (!window_->Dialogs().chooseOpenName) return KoImageDialogsQt::AskImageFile(path);
        const std::optional<std::string> name = window_->Dialogs().chooseOpenName(window_);
        if (!name) return false;
        path = *name;
        return true;
    }

private:
    TMainWindow* window_;
};

// What the image commands keep per main window: the values last confirmed
// in each dialog, the dialogs and the test hook. A child of the window, so
// it goes with it.
class ImageMenuState : public QObject {
public:
    // Passing the window as QObject parent makes Qt delete the state together with the window. The
    // object name set here is the key StateOf searches for.
    explicit ImageMenuState(TMainWindow* window) : QObject(window), qtDialogs(window) {
        setObjectName(kName);
    }
    static constexpr const char* kName = "KoImageMenuState";
    KoImageCommandRunner runner;
    WindowDialogs qtDialogs;
    // Override set through SetImageDialogs; while it is null, RunImageMenuCommand uses qtDialogs.
    KoImageDialogs* dialogs = nullptr;
    // Read by TabImage. When it is set and returns true for a tab, that tab's bitmap is reported
    // as unavailable.
    std::function<bool(int)> copyFails;
};

// Returns the window's existing state, or creates one on the first call. Only direct children are
// searched, and the new object is parented to the window, so later calls find this same instance.
ImageMenuState& StateOf(TMainWindow& window) {
    // Found by name: the class has no meta-object of its own for a cast.
    auto* state = dynamic_cast<ImageMenuState*>(
        window.findChild<QObject*>(ImageMenuState::kName, Qt::FindDirectChildrenOnly));
    return state ? *state : *new ImageMenuState(&window);
}

// The main window as the commands see it; the guard brackets a change.
class WindowTarget : public KoImageCommandTarget {
public:
    WindowTarget(TMainWindow& window, ImageMenuState& state) : window_(window), state_(state) {}

    const KoImage* ActiveImage() override {
        TPaintWindow* active = window_.ActivePaintWindow();
        return active ? &active->Image() : nullptr;
    }
    // The guard lives from BeginCommand until EndCommand resets it. A second BeginCommand replaces
    // the previous guard in place.
    void BeginCommand() override { guard_.emplace(&window_); }
    void SetActiveImage(KoImage image) override {
        if (TPaintWindow* active = window_.ActivePaintWindow()) active->Image() = std::move(image);
    }
    void EndCommand() override {
        // When BeginCommand ran, ending the command only releases the guard. The repaint below
        // runs only when no guard was taken.
        if (guard_) {
            guard_.reset();
            return;
        }
        // All Pictures: the active bitmap shown again with its palette.
        TPaintWindow* active = window_.ActivePaintWindow();
        if (active && active->Document().HasBitmap()) {
            active->ForceRepaint();
            window_.UpdatePaletteBar();
        }
    }
    void ShowMessage(int id, const std::string& argument) override {
        Kovra::ResMessageBox(id, {argument}, Kovra::kMbOk | Kovra::kMbIconError);
    }
    uint32_t BackgroundColor() override { return window_.Palette()->GetBackgroundColor(); }
    // The region's pixels as they float, for To Region.
    const KoImage* Floater() override {
        TPaintWindow* active = window_.ActivePaintWindow();
        if (!active || !active->View() || !active->View()->HasRegion()) return nullptr;
        // The copy is held in a member so the returned pointer stays valid while this target
        // lives. Each call overwrites the previous copy.
        floater_ = active->View()->RegionPicture();
        return &floater_;
    }
    void DropFloater() override {
        TPaintWindow* active = window_.ActivePaintWindow();
        if (active && active->View()) active->View()->CancelRegion();
    }
    int TabCount() override { return window_.PaintWindowCount(); }
    const KoImage* TabImage(int tab) override {
        TPaintWindow* paint = window_.PaintWindow(tab);
        // Returns null for a tab index without a paint window, for a tab without a bitmap, or when
        // the test hook refuses the tab. Otherwise it saves an undo step on that tab before
        // handing out its image, so a following SetTabImage can be undone.
        if (!paint || !paint->Document().HasBitmap() || (state_.copyFails && state_.copyFails(tab)))
            return nullptr;
        paint->SaveUndo();
        return &paint->Image();
    }
    bool SetTabImage(int tab, KoImage image) override {
        TPaintWindow* paint = window_.PaintWindow(tab);
        // Fails only when the index has no paint window; the image is replaced and repainted
        // without checking HasBitmap.
        if (!paint) return false;
        paint->Image() = std::move(image);
        paint->ForceRepaint();
        return true;
    }

private:
    TMainWindow& window_;
    ImageMenuState& state_;
    std::optional<ImageCommandGuard> guard_;
    KoImage floater_;
};

}  // namespace

void RunImageMenuCommand(TMainWindow& window, std::string_view item) {
    ImageMenuState& state = StateOf(window);
    // The target exists only for this call, so a guard left in it by BeginCommand is destroyed
    // when the call returns at the latest.
    WindowTarget target(window, state);
    // Test dialogs take precedence whenever they have been set.
    RunImageCommand(target, state.runner, state.dialogs ? *state.dialogs : state.qtDialogs, item);
}

void SetImageDialogs(TMainWindow& window, KoImageDialogs* dialogs) {
    StateOf(window).dialogs = dialogs;
}

void SetTabCopyHook(TMainWindow& window, std::function<bool(int tab)> copyFails) {
    StateOf(window).copyFails = std::move(copyFails);
}

// The handlers of the menu table's rows.
#define KO_IMAGE_HANDLER(item)                   \
    void TMainWindow::item##Click(int /*tag*/) { \
        RunImageMenuCommand(*this, #item);       \
    }
// Each line expands to TMainWindow::<item>Click and runs the table row of the same name. For
// example, ImageFlip becomes ImageFlipClick, which runs "ImageFlip".
KO_IMAGE_HANDLER(ImageReverse)
KO_IMAGE_HANDLER(ImageFlip)
KO_IMAGE_HANDLER(ImageRotate90)
KO_IMAGE_HANDLER(ImageRotate180)
KO_IMAGE_HANDLER(ImageRotate270)
KO_IMAGE_HANDLER(ImageRotateAnyAngle)
KO_IMAGE_HANDLER(ImageShear)
KO_IMAGE_HANDLER(ImageChangeSize)
KO_IMAGE_HANDLER(ImageResize)
KO_IMAGE_HANDLER(ImageResample)
KO_IMAGE_HANDLER(ImageAutoTrim)
KO_IMAGE_HANDLER(ImageTrimEdit)
KO_IMAGE_HANDLER(ImageMaskTrim)
KO_IMAGE_HANDLER(ImageInvert)
KO_IMAGE_HANDLER(ImageColorGrayscale8)
KO_IMAGE_HANDLER(ImageColorRes)
KO_IMAGE_HANDLER(ImagePaletteTerminalMonochrom)
KO_IMAGE_HANDLER(ImagePaletteTerminal750Actual)
KO_IMAGE_HANDLER(ImagePaletteTerminal750All)
KO_IMAGE_HANDLER(ImagePaletteFromImageFile)
KO_IMAGE_HANDLER(ImagePaletteFromKovraPalette)
KO_IMAGE_HANDLER(ImageBrightness)
KO_IMAGE_HANDLER(ImageContrast)
KO_IMAGE_HANDLER(ImageHue)
KO_IMAGE_HANDLER(ImageSaturation)
KO_IMAGE_HANDLER(ImageGammaCorrect)
KO_IMAGE_HANDLER(ImageHistoEqualize)
KO_IMAGE_HANDLER(ImageHistoContrast)
KO_IMAGE_HANDLER(ImageIntensityStretch)
KO_IMAGE_HANDLER(ImageIntensityDetect)
KO_IMAGE_HANDLER(ImageSharpen)
KO_IMAGE_HANDLER(ImageAverage)
KO_IMAGE_HANDLER(ImageMedian)
KO_IMAGE_HANDLER(ImageAddNoise)
KO_IMAGE_HANDLER(ImagePosterize)
KO_IMAGE_HANDLER(ImageMosaic)
KO_IMAGE_HANDLER(ImageOilify)
KO_IMAGE_HANDLER(ImageEmboss)
KO_IMAGE_HANDLER(ImageGradient)
KO_IMAGE_HANDLER(ImageLaplace)
KO_IMAGE_HANDLER(ImageSobel)
KO_IMAGE_HANDLER(ImagePrewitt)
KO_IMAGE_HANDLER(ImageShiftAndDiff)
KO_IMAGE_HANDLER(ImageLineSegment)
#undef KO_IMAGE_HANDLER

void TMainWindow::MainMenuHelpAboutClick(int /*tag*/) {
    ShowAbout(this);
}

}  // namespace KoBmpEdt
