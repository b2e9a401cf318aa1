/*
 * Describes the bitmap editor's image commands as one static table, each entry giving the menu
 * item, caption, menu, dialog kind, operation, dialog labels and choices, value range, initial
 * value and visibility. KoImageCommandRunner::Run works on a copy of the active image: it asks the
 * dialogs for what the command's dialog kind needs, applies the operation to the copy, and returns
 * a KoCommandOutcome without touching the editor. RunImageCommand looks an item up, runs it, and
 * applies the outcome to a KoImageCommandTarget between BeginCommand and EndCommand. The all-tabs
 * terminal palette instead converts every tab's picture with one common palette, and the runner
 * remembers the last confirmed dialog values of each operation.
 */
#include "editors/bitmap/model/koimagecommands.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "editors/bitmap/model/kobmpfunction.h"
#include "editors/bitmap/model/kobmpstrings.h"
#include "editors/bitmap/model/kocolorres.h"
#include "editors/bitmap/model/koimageops.h"

namespace KoBmpEdt {

namespace {

using D = KoDialogKind;
using O = KoImageOp;
using M = KoCommandMenu;
using S = KoCommandState;

// Zero-filled rows for commands whose dialogs have no labels or choices.
constexpr std::array<int, 4> kNoLabels{};
constexpr std::array<int, 8> kNoChoices{};
// The eight directions offered by Emboss and Gradient.
constexpr std::array<int, 8> kCompass{kStrNorth, kStrNorthEast, kStrEast, kStrSouthEast,
                                      kStrSouth, kStrSouthWest, kStrWest, kStrNorthWest};

// A command without a dialog.
KoImageCommand Direct(const char* item, int caption, M menu, O op) {
    // The braces follow KoImageCommand's member order: item, caption, menu, dialog, operation,
    // title, four labels, eight choices, minimum, maximum, initial value, state.
    return {item, caption, menu, D::kNone, op, 0, kNoLabels, kNoChoices, 0, 0, 0, S::kShown};
}

// A command of the value family.
KoImageCommand Valued(const char* item, int caption, O op, int title, int label, int minimum, int maximum,
                      int initial) {
    // Every value command is in the filter menu and has one label; its range and initial value
    // seed the dialog through FirstValues.
    return {item,       caption, M::kFilter, D::kValue, op,       title, {label, 0, 0, 0},
            kNoChoices, minimum, maximum,    initial,   S::kShown};
}

// A command of the direction family.
KoImageCommand Directed(const char* item, int caption, O op, int title, std::array<int, 8> choices) {
    // Direction commands have one label and a zero range; the choices array is the only thing
    // their dialogs vary on.
    return {item, caption, M::kFilter, D::kDirection, op, title, {kStrDirection, 0, 0, 0}, choices,
            0,    0,       0,          S::kShown};
}

// A command of another kind.
KoImageCommand Other(const char* item, int caption, M menu, D dialog) {
    // Run handles every dialog kind made here inside its switch and never reads the operation for
    // them, so kInvert only fills the field.
    return {item, caption, menu, dialog, O::kInvert, 0, kNoLabels, kNoChoices, 0, 0, 0, S::kShown};
}

KoImageCommand Unavailable(const char* item, int caption, M menu, S state) {
    // Run returns a default outcome for kUnavailable, so these entries do nothing when chosen;
    // their state says whether the item is hidden or disabled.
    return {item, caption, menu, D::kUnavailable, O::kInvert, 0, kNoLabels, kNoChoices, 0, 0, 0, state};
}

// The order here is the order ImageCommands returns, and FindImageCommand answers with the first
// entry whose item matches.
std::vector<KoImageCommand> MakeTable() {
    std::vector<KoImageCommand> t;
    // Picture menu.
    t.push_back(Direct("ImageReverse", kStrImageReverse, M::kPicture, O::kReverse));
    t.push_back(Direct("ImageFlip", kStrImageFlip, M::kPicture, O::kFlip));
    t.push_back(Direct("ImageRotate90", kStrImageRotate90, M::kPicture, O::kRotate90));
    t.push_back(Direct("ImageRotate180", kStrImageRotate180, M::kPicture, O::kRotate180));
    t.push_back(Direct("ImageRotate270", kStrImageRotate270, M::kPicture, O::kRotate270));
    t.push_back({"ImageRotateAnyAngle",
                 kStrImageRotateAnyAngle,
                 M::kPicture,
                 D::kAngle,
                 O::kRotateAny,
                 kStrRotate,
                 {kStrClockwiseAngleDegrees, kStrKeepOriginalSize, kStrBackgroundColor, 0},
                 kNoChoices,
                 -36000,
                 36000,
                 0,
                 S::kShown});
    t.push_back({"ImageShear",
                 kStrImageShear,
                 M::kPicture,
                 D::kAngle,
                 O::kShear,
                 kStrShear,
                 {kStrClockwiseAngleDegrees, kStrHorizontal, kStrBackgroundColor, 0},
                 kNoChoices,
                 -4500,
                 4500,
                 0,
                 S::kShown});
    t.push_back(Other("ImageChangeSize", kStrImageChangeSize, M::kPicture, D::kChangeSize));
    // Initial 0, because Run replaces the width and height with the picture's own before the size
    // dialog opens. The range 1..kMaxSide matches the sides SizeFits accepts.
    t.push_back({"ImageResize",
                 kStrImageResize,
                 M::kPicture,
                 D::kSize,
                 O::kResize,
                 kStrChangeResolutionStretchShorten,
                 {kStrKeepAspect, kStrWidth, kStrHeight, 0},
                 kNoChoices,
                 1,
                 KoImage::kMaxSide,
                 0,
                 S::kShown});
    t.push_back({"ImageResample",
                 kStrImageResample,
                 M::kPicture,
                 D::kSize,
                 O::kResample,
                 kStrChangeResolutionAntiAlias,
                 {kStrKeepAspect, kStrWidth, kStrHeight, 0},
                 kNoChoices,
                 1,
                 KoImage::kMaxSide,
                 0,
                 S::kShown});
    t.push_back(Other("ImageAutoTrim", kStrImageAutoTrim, M::kPicture, D::kAutoTrim));
    t.push_back(Other("ImageTrimEdit", kStrImageTrimEdit, M::kPicture, D::kTrim));
    t.push_back(Other("ImageMaskTrim", kStrImageMaskTrim, M::kPicture, D::kRegion));
    t.push_back(Unavailable("ImageDeskew", kStrImageDeskew, M::kPicture, S::kHidden));
    t.push_back(Direct("ImageInvert", kStrImageInvert, M::kPicture, O::kInvert));
    t.push_back(Direct("ImageColorGrayscale8", kStrImageColorGrayscale8, M::kPicture, O::kGrey8));
    t.push_back(Unavailable("ImageColorGrayscale12", kStrImageColorGrayscale12, M::kPicture, S::kDisabled));
    t.push_back(Unavailable("ImageColorGrayscale16", kStrImageColorGrayscale16, M::kPicture, S::kDisabled));
    // The range fields stay zero; Run fills in the picture's current bits, and FirstValues gives
    // the dither, palette and colour-order starting values.
    t.push_back({"ImageColorRes",
                 kStrImageColorRes,
                 M::kPicture,
                 D::kColorRes,
                 O::kColorRes,
                 kStrColorResolution,
                 {kStrBitsPerPixel, kStrDitherMethod, kStrPalette, kStrColorOrder},
                 kNoChoices,
                 0,
                 0,
                 0,
                 S::kShown});
    t.push_back(Unavailable("ImageSeparate", kStrImageSeparate, M::kPicture, S::kHidden));
    // Change Color Palette.
    t.push_back(
        Other("ImagePaletteTerminalMonochrom", kStrImagePaletteTerminalMonochrom, M::kPalette, D::kTerminal));
    t.push_back(
        Other("ImagePaletteTerminal750Actual", kStrImagePaletteTerminal750Actual, M::kPalette, D::kTerminal));
    t.push_back(
        Other("ImagePaletteTerminal750All", kStrImagePaletteTerminal750All, M::kPalette, D::kTerminalAll));
    t.push_back(
        Other("ImagePaletteFromImageFile", kStrImagePaletteFromImageFile, M::kPalette, D::kImageFile));
    t.push_back(Other("ImagePaletteFromKovraPalette", kStrImagePaletteFromKovraPalette, M::kPalette,
                      D::kPaletteSource));
    // Filter menu.
    t.push_back(Valued("ImageBrightness", kStrImageBrightness, O::kBrightness, kStrChangeBrightness,
                       kStrBrightnessPercent, -100, 100, 0));
    t.push_back(Valued("ImageContrast", kStrImageContrast, O::kContrast, kStrChangeContrast,
                       kStrContrastPercent, -100, 100, 0));
    t.push_back(Valued("ImageHue", kStrImageHue, O::kHue, kStrChangeHue, kStrShiftDegrees, -360, 360, 0));
    t.push_back(Valued("ImageSaturation", kStrImageSaturation, O::kSaturation, kStrChangeSaturation,
                       kStrSaturationPercent, -100, 100, 0));
    t.push_back({"ImageGammaCorrect",
                 kStrImageGammaCorrect,
                 M::kFilter,
                 D::kGamma,
                 O::kGamma,
                 kStrGammaCorrection,
                 {kStrGammaValue, 0, 0, 0},
                 kNoChoices,
                 1,
                 1000,
                 100,
                 S::kShown});
    t.push_back(Direct("ImageHistoEqualize", kStrImageHistoEqualize, M::kFilter, O::kHistoEqualize));
    t.push_back(Valued("ImageHistoContrast", kStrImageHistoContrast, O::kHistoContrast,
                       kStrChangeHistogramContrast, kStrHistogramContrastPercent, -100, 100, 0));
    t.push_back(Direct("ImageIntensityStretch", kStrImageIntensityStretch, M::kFilter, O::kIntensityStretch));
    // FirstValues starts the low and high ends at this minimum and maximum, so the detection first
    // covers 0..255.
    t.push_back({"ImageIntensityDetect",
                 kStrImageIntensityDetect,
                 M::kFilter,
                 D::kRange,
                 O::kIntensityDetect,
                 kStrIntensityDetection,
                 {kStrMinimum, kStrMaximum, 0, 0},
                 kNoChoices,
                 0,
                 255,
                 0,
                 S::kShown});
    t.push_back(Valued("ImageSharpen", kStrImageSharpen, O::kSharpen, kStrSharpen, kStrSharpenPercent, -100,
                       100, 25));
    t.push_back(
        Valued("ImageAverage", kStrImageAverage, O::kSoften, kStrSoften, kStrTileSizePixel, 1, 64, 3));
    t.push_back(Valued("ImageMedian", kStrImageMedian, O::kMedian, kStrRemoveInterference, kStrTileSizePixel,
                       1, 64, 3));
    t.push_back(Unavailable("ImageDespeckle", kStrImageDespeckle, M::kFilter, S::kHidden));
    // The channel choices are master, red, green and blue. Run gives every opening of this dialog
    // a new seed.
    t.push_back({"ImageAddNoise",
                 kStrImageAddNoise,
                 M::kFilter,
                 D::kNoise,
                 O::kNoise,
                 kStrAddNoise,
                 {kStrIntensity, kStrChannel, 0, 0},
                 {kStrMaster, kStrRed, kStrGreen, kStrBlue, 0, 0, 0, 0},
                 0,
                 100,
                 20,
                 S::kShown});
    t.push_back(Valued("ImagePosterize", kStrImagePosterize, O::kPosterize, kStrPosterize,
                       kStrLevelsPerColorPlane, 2, 64, 4));
    t.push_back(Valued("ImageMosaic", kStrImageMosaic, O::kMosaic, kStrMosaic, kStrTileSizePixel, 1, 64, 4));
    t.push_back(Valued("ImageOilify", kStrImageOilify, O::kOilify, kStrOilify, kStrTileSizePixel, 1, 64, 3));
    t.push_back({"ImageEmboss",
                 kStrImageEmboss,
                 M::kFilter,
                 D::kEmboss,
                 O::kEmboss,
                 kStrEmboss,
                 {kStrDirection, kStrDepth, 0, 0},
                 kCompass,
                 0,
                 1000,
                 100,
                 S::kShown});
    t.push_back(
        Directed("ImageGradient", kStrImageGradient, O::kGradient, kStrGradientEdgeDetection, kCompass));
    t.push_back(Directed("ImageLaplace", kStrImageLaplace, O::kLaplace, kStrLaplaceEdgeDetection,
                         {kStrDiagonal, kStrHorizontal, kStrVertical, kStrLeftToRight, kStrRightToLeft,
                          kStrFilterOne, kStrFilterTwo, kStrFilterThree}));
    t.push_back(Directed("ImageSobel", kStrImageSobel, O::kSobel, kStrSobelFilter,
                         {kStrHorizontal, kStrVertical, 0, 0, 0, 0, 0, 0}));
    t.push_back(Directed("ImagePrewitt", kStrImagePrewitt, O::kPrewitt, kStrPrewittFilter,
                         {kStrHorizontal, kStrVertical, 0, 0, 0, 0, 0, 0}));
    t.push_back(Directed("ImageShiftAndDiff", kStrImageShiftAndDiff, O::kShiftDiff, kStrShiftAndDifference,
                         {kStrDiagonal, kStrHorizontal, kStrVertical, 0, 0, 0, 0, 0}));
    t.push_back(
        Directed("ImageLineSegment", kStrImageLineSegment, O::kLineSegment, kStrLineSegment,
                 {kStrHorizontal, kStrVertical, kStrDiagonal, kStrLeftToRight, kStrRightToLeft, 0, 0, 0}));
    t.push_back(Unavailable("ImageBinaryFilter", kStrImageBinaryFilter, M::kFilter, S::kHidden));
    t.push_back(Unavailable("ImageErosion", kStrImageErosion, M::kFilter, S::kHidden));
    t.push_back(Unavailable("ImageDilation", kStrImageDilation, M::kFilter, S::kHidden));
    t.push_back(Unavailable("ImageMin", kStrImageMin, M::kFilter, S::kHidden));
    t.push_back(Unavailable("ImageMax", kStrImageMax, M::kFilter, S::kHidden));
    return t;
}

// The kind is left at its default; the reason travels as the message argument with the
// cannot-execute message.
KoCommandOutcome Failed(std::string reason) {
    KoCommandOutcome out;
    out.messageId = kMsgCannotExecuteTheCommand;
    out.argument = std::move(reason);
    return out;
}

// Carries the converted copy; RunImageCommand moves it into the active tab.
KoCommandOutcome Changed(KoImage image) {
    KoCommandOutcome out;
    out.kind = KoCommandOutcome::Kind::kChanged;
    out.image = std::move(image);
    return out;
}

}  // namespace

const std::vector<KoImageCommand>& ImageCommands() {
    // Built once, on the first call, with thread-safe static initialisation. The vector lives
    // until the program ends, so pointers returned by FindImageCommand stay valid.
    static const std::vector<KoImageCommand> table = MakeTable();
    return table;
}

// A linear search with an exact, case-sensitive comparison; an unknown item gives nullptr.
const KoImageCommand* FindImageCommand(std::string_view item) {
    for (const KoImageCommand& c : ImageCommands())
        if (item == c.item) return &c;
    return nullptr;
}

// The starting values used until a command's dialog has been confirmed once. Angle dialogs start
// without keeping the size, horizontal, with a white fill; range dialogs start at the whole range.
// Kinds not listed get KoOpValues' own defaults.
KoOpValues FirstValues(const KoImageCommand& command) {
    KoOpValues v;
    switch (command.dialog) {
        case D::kValue:
        case D::kGamma:
        case D::kNoise:
            v.value = command.initial;
            break;
        case D::kAngle:
            v.angle = command.initial;
            v.keepSize = false;
            v.horizontal = true;
            v.fill = 0xFFFFFF;
            break;
        case D::kRange:
            v.low = command.minimum;
            v.high = command.maximum;
            break;
        case D::kEmboss:
            v.depth = command.initial;
            break;
        case D::kColorRes:
            v.dither = 0;
            v.palette = kColorPaletteOptimized;
            v.order = kColorOrderRgb;
            break;
        default:
            break;
    }
    return v;
}

// Values are keyed by the operation, not the item, and are returned as copies, so Run can
// overwrite fields without changing what is remembered.
KoOpValues KoImageCommandRunner::Remembered(const KoImageCommand& command) const {
    const auto found = confirmed_.find(command.op);
    return found != confirmed_.end() ? found->second : FirstValues(command);
}

KoCommandOutcome KoImageCommandRunner::Run(const KoImage& image, const KoImageCommand& command,
                                           KoImageDialogs& dialogs, const KoCommandContext& context) {
    // A picture without a bitmap produces a default outcome, before anything is copied.
    if (!image.HasBitmap()) return {};
    // Every change goes to this copy and is handed back only through Changed, so any failure or
    // cancel leaves the caller's image exactly as it was.
    KoImage work = image;
    switch (command.dialog) {
        case D::kUnavailable:
        // RunImageCommand sends kTerminalAll to RunAllPictures before Run is reached; a direct
        // call ends here with nothing done.
        case D::kTerminalAll:  // the main window runs it over all tabs
            return {};
        case D::kNone: {
            // ApplyImageOp answers with an empty string on success, otherwise with the reason
            // shown to the user.
            const std::string why = ApplyImageOp(work, command.op, {});
            return why.empty() ? Changed(std::move(work)) : Failed(why);
        }
        case D::kTerminal: {
            // Two items share the kTerminal dialog kind, and the item name picks the variant:
            // monochrome means 1 bit with the fixed black-and-white palette, otherwise 8 bits with
            // an optimised palette of at most 222 entries. Both use Stucki dithering.
            const bool mono = std::string_view(command.item) == "ImagePaletteTerminalMonochrom";
            const bool ok = mono ? ColorRes(work, 1, kPaletteFixed, kDitherStucki, 0)
                                 : ColorRes(work, 8, kPaletteOptimized, kDitherStucki, 222);
            return ok ? Changed(std::move(work)) : Failed("the picture cannot take the terminal palette");
        }
        case D::kTrim: {
            // The dialog starts with the whole picture as the rectangle.
            int32_t left = 0, top = 0, width = image.Width(), height = image.Height();
            if (!dialogs.AskTrim(left, top, width, height)) return {};
            // The failure message repeats the rectangle as the user entered it.
            if (!Trim(work, left, top, width, height))
                return Failed("the rectangle " + std::to_string(left) + ", " + std::to_string(top) + ", " +
                              std::to_string(width) + " x " + std::to_string(height) +
                              " does not lie within the picture");
            return Changed(std::move(work));
        }
        case D::kChangeSize: {
            int32_t width = image.Width(), height = image.Height();
            if (!dialogs.AskSize(width, height)) return {};
            // SizeFits is checked at the picture's current depth before ChangeSize is tried; the
            // new area is given the target's background colour from the context.
            if (!KoImage::SizeFits(width, height, image.Bits()) ||
                !ChangeSize(work, width, height, context.background))
                return Failed("the size " + std::to_string(width) + " x " + std::to_string(height) +
                              " is not possible");
            return Changed(std::move(work));
        }
        case D::kAutoTrim: {
            // The threshold text starts as "0" and is parsed by ParseThreshold once the dialog is
            // confirmed.
            std::string text = "0";
            if (!dialogs.AskText(kStrAutoTrim, kStrThreshold, text)) return {};
            const std::optional<int> threshold = ParseThreshold(text);
            // A text that is no number, or a border that is not there, trims
            // nothing and shows nothing.
            if (!threshold || !AutoTrim(work, *threshold)) return {};
            return Changed(std::move(work));
        }
        case D::kRegion: {
            // The floater becomes the whole picture but keeps the active image's user palette, and
            // dropFloater tells the target to remove the floater afterwards.
            if (!context.floater || !context.floater->HasBitmap()) return {};
            KoCommandOutcome out = Changed(*context.floater);
            out.image.UserPalette() = image.UserPalette();
            out.dropFloater = true;
            return out;
        }
        case D::kImageFile: {
            std::string path;
            if (!dialogs.AskImageFile(path)) return {};
            // This outcome has only a message and its argument set; no picture is handed back.
            KoCommandOutcome out;
            switch (PaletteFromImageFile(work, path)) {
                case KoPaletteFromFile::kDone:
                    return Changed(std::move(work));
                case KoPaletteFromFile::kNoPalette:
                    out.messageId = kMsgSourceFileHasNoPalette;
                    break;
                case KoPaletteFromFile::kNotLoaded:
                    out.messageId = kMsgOpenFile;
                    break;
                case KoPaletteFromFile::kFailed:
                    return Failed("the picture cannot take the palette");
            }
            out.argument = path.empty() ? "???" : path;
            return out;
        }
        case D::kPaletteSource: {
            std::string path;
            if (!dialogs.AskPaletteSource(path)) return {};
            // A missing, refused or empty palette source changes nothing and
            // is not reported.
            if (!LoadPaletteSource(&work, path)) return {};
            return Changed(std::move(work));
        }
        default:
            break;
    }
    // The dialog families: the undo step is taken before the dialog opens,
    // so a cancelled dialog leaves one too.
    KoOpValues values = Remembered(command);
    // Size dialogs always open at the picture's current size, and colour-resolution dialogs at its
    // current bits, whatever was remembered from an earlier run.
    if (command.dialog == D::kSize) {
        values.width = image.Width();
        values.height = image.Height();
    } else if (command.dialog == D::kColorRes) {
        values.bits = image.Bits();
    } else if (command.dialog == D::kNoise) {
        // The seed advances on every opening, even when the dialog is cancelled, so two noise runs
        // in a row use different seeds.
        values.seed = nextSeed_++;
    }
    KoCommandOutcome out;
    // kUnchanged rather than the default kind, so RunImageCommand still brackets a cancel or a
    // failure with BeginCommand and EndCommand.
    out.kind = KoCommandOutcome::Kind::kUnchanged;
    if (!dialogs.AskValues(command, image, values)) return out;
    // The values are remembered as soon as the dialog is confirmed, even when the operation then
    // fails, so the next opening shows them again.
    confirmed_[command.op] = values;
    const std::string why = ApplyImageOp(work, command.op, values);
    // On failure the work copy is dropped and only the message is returned.
    if (!why.empty()) {
        out.messageId = kMsgCannotExecuteTheCommand;
        out.argument = why;
        return out;
    }
    return Changed(std::move(work));
}

// One entry per tab, in tab order. Null tabs and tabs without a bitmap stay empty, and the others
// hold converted copies.
std::vector<std::optional<KoImage>> TerminalPaletteForAll(const std::vector<const KoImage*>& tabs) {
    std::vector<std::optional<KoImage>> result(tabs.size());
    std::vector<KoImage*> listed;
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (!tabs[i] || !tabs[i]->HasBitmap()) continue;
        result[i] = *tabs[i];
        // The pointers point into result, which is not resized after this loop, so they stay valid
        // while ColorResList converts the copies in place.
        listed.push_back(&*result[i]);
    }
    // With nothing to convert, or when any picture cannot take the common palette, every entry is
    // empty and no tab changes.
    if (listed.empty() || !ColorResList(listed, 8, kPaletteOptimized, kDitherStucki, 222))
        return std::vector<std::optional<KoImage>>(tabs.size());
    return result;
}

// Returns false only for an unknown item; a known command counts as handled even when it ends up
// changing nothing.
bool RunImageCommand(KoImageCommandTarget& target, KoImageCommandRunner& runner, KoImageDialogs& dialogs,
                     std::string_view item) {
    const KoImageCommand* command = FindImageCommand(item);
    if (!command) return false;
    if (command->dialog == D::kTerminalAll) {
        RunAllPictures(target);
        return true;
    }
    const KoImage* active = target.ActiveImage();
    // With no active picture, or one without a bitmap, the command is handled by doing nothing.
    if (!active || !active->HasBitmap()) return true;
    KoCommandOutcome out =
        runner.Run(*active, *command, dialogs, {target.BackgroundColor(), target.Floater()});
    // Only outcomes other than kNothing open an undo step; inside it the new picture is set before
    // the floater is dropped.
    if (out.kind != KoCommandOutcome::Kind::kNothing) {
        target.BeginCommand();
        if (out.kind == KoCommandOutcome::Kind::kChanged) target.SetActiveImage(std::move(out.image));
        if (out.dropFloater) target.DropFloater();
        target.EndCommand();
    }
    // The message is shown after the undo step has closed, and an outcome of any kind can carry
    // one.
    if (out.messageId != 0) target.ShowMessage(out.messageId, out.argument);
    return true;
}

void RunAllPictures(KoImageCommandTarget& target) {
    std::vector<const KoImage*> tabs;
    // Every tab is listed, null ones included, so positions in the result match tab indexes.
    for (int i = 0; i < target.TabCount(); ++i)
        tabs.push_back(target.TabImage(i));
    std::vector<std::optional<KoImage>> result = TerminalPaletteForAll(tabs);
    for (size_t j = 0; j < result.size(); ++j)
        if (result[j]) target.SetTabImage(static_cast<int>(j), std::move(*result[j]));
    target.EndCommand();
}

// Base 10, and the whole text must be used: "12" gives 12, while "12a" and "" give nothing. strtol
// skips leading whitespace, so " 5" gives 5.
std::optional<int> ParseThreshold(const std::string& text) {
    if (text.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // errno catches values out of long's range; the INT_MIN/INT_MAX check catches values that fit
    // a long but not an int where long is wider.
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

}  // namespace KoBmpEdt
