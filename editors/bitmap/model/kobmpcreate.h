// The rules of the two ways to make a new bitmap, without widgets: the
// new-bitmap dialog (its colour modes, what it proposes and when OK is
// allowed) and the creation assistant (which pages it goes through, its
// working size and depth, what leaving a page does to the bitmap and the
// bitmap each page holds).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editors/bitmap/model/kobmpcommand.h"
#include "editors/bitmap/model/koimage.h"

namespace KoBmpEdt {

// A limit that does not limit: kUnlimited (kobmpcommand.h).
// The size proposed when the limit does not say one.
constexpr int32_t kProposedWidth = 640;
constexpr int32_t kProposedHeight = 480;
// Colours of the palette that the assistant's colour bitmaps get.
constexpr int kAssistColors = 222;
constexpr uint32_t kWhite = 0xFFFFFF;

// The limits of a new bitmap: the terminal's in launcher mode (restricted),
// else unlimited with 32 bits.
struct KoCreateLimits {
    bool restricted = false;
    int32_t width = kUnlimited;
    int32_t height = kUnlimited;
    int32_t bits = 32;
};

// ---- The new-bitmap dialog ----

struct KoColorMode {
    int textId;
    int bits;  // 0 is the grey mode
};
// The list of colour modes: all seven, or (restricted) monochrome from 1
// bit and 256 colours from 8 bits of the limit.
std::vector<KoColorMode> NewBitmapModes(bool restricted, int32_t maxBits);
// The bits of list entry `index` (any index the list does not have: 8).
int NewBitmapModeBits(bool restricted, int index);
// The entry to preselect for `bits`; an index the list may not have, which
// selects nothing.
int NewBitmapModeIndex(bool restricted, int bits);
// A size field as an integer: digits (blanks around allowed) within 32
// bits; `noNumber` for anything else.
int32_t ReadSizeField(const std::string& text, int32_t noNumber);
// What a size field shows first: the proposal when the limit is unlimited
// (a limit of 0 or less counts as unlimited), else the limit.
int32_t ShownSize(int32_t limit, int32_t proposal);
// Whether OK is allowed: both fields within the limits (a field that is no
// number counts as unlimited) and the bits of the selected entry (-1: none)
// within the limit.
bool NewBitmapInputOk(const KoCreateLimits& limits, const std::string& width, const std::string& height,
                      int modeIndex);

// ---- The assistant ----

enum KoAssistPage {
    kPageIntro,
    kPageStart,
    kPageCreate,
    kPageEdit,
    kPageNewBitmap,
    kPageFile,
    kPageSize,
    kPageFormat,
    kPagePalette,
    kPageFinish,
    kAssistPageCount
};
enum class KoStartChoice { kNone, kCreate, kEdit };
enum class KoCreateChoice { kNone, kNew, kClipboard, kFile };
enum class KoEditChoice { kNone, kSize, kFormat, kPalette };

// Modes: which of the start, create and edit pages the assistant shows.
constexpr int kAssistFull = 0;
constexpr int kAssistCreate = 1;
constexpr int kAssistEdit = 2;

class KoAssistModel {
public:
    int mode = kAssistFull;
    int32_t maxWidth = kUnlimited;
    int32_t maxHeight = kUnlimited;
    int32_t maxBits = kUnlimited;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;
    uint32_t background = kWhite;
    std::array<bool, kAssistPageCount> included{};

    KoAssistModel() { included.fill(true); }

    // The working values from the bitmap the assistant starts with (its
    // size and depth where the limit is unlimited, else the limit), or the
    // limits without one.
    void SetStart(const KoImage* image);
    // When the assistant shows: the pages of the mode, the proposed size for
    // an unset or unlimited one, limits of 0 or less unlimited.
    void Show();
    // Text ids of the new-bitmap page's colour modes: monochrome from 1 bit,
    // colour from 8 bits of the working depth.
    std::vector<int> Modes() const;
    // Bits of the new-bitmap page's entry: 1, 8, or 0 (none chosen).
    static int ModeBits(int index);
    bool RangeOk(int64_t w, int64_t h) const;

    // The completion checks: each sets the working values and the pages
    // that follow; false keeps the page.
    void StartCheck(KoStartChoice choice);
    // `clipboard`: the picture the clipboard holds, null when none.
    void CreateCheck(KoCreateChoice choice, const KoImage* clipboard);
    void EditCheck(KoEditChoice choice);
    bool NewBitmapCheck(const std::string& w, const std::string& h, int modeIndex, uint32_t color);
    // A picture that came in (a file loaded): its size and depth, with the
    // size and format pages as it needs them.
    void TakePicture(const KoImage& picture);
    bool SizeCheck(const std::string& w, const std::string& h);

    // The next and previous included page; -1 when none.
    int NextPage(int page) const;
    int BackPage(int page) const;
    bool LastPage(int page) const { return NextPage(page) < 0; }

    // The new-bitmap page's bitmap: the working size and depth in the
    // background colour with the terminal palette of 222 colours at 8 bits,
    // else of 2. False when it cannot be made.
    bool MakeNewBitmap(KoImage& image) const;
};

// The format page: monochrome (1 bit, the fixed palette) or colour (8 bits,
// an optimised palette of 222), with dither code 0, 1 or 7.
bool ApplyFormat(KoImage& image, bool mono, int dither);

// The picture the main window gives the assistant: the limits' size (640 x
// 480 where unlimited) and depth in white, with the terminal palette of the
// depth up to 8 bits (none above). False when it cannot be made.
bool MakeAssistTemplate(const KoCreateLimits& limits, KoImage& image);

// The bitmaps of the assistant's pages: each page index reached holds one,
// and the current one is the assistant's bitmap. Going forward gives every
// page passed a fresh copy of the current bitmap; going back returns to the
// bitmap the earlier page had.
class KoWizardBitmaps {
public:
    void Set(const KoImage& image);
    bool Empty() const { return items_.empty(); }
    size_t Count() const { return items_.size(); }
    size_t CurrentIndex() const { return current_; }
    KoImage& Current() { return items_.at(current_); }
    const KoImage& Current() const { return items_.at(current_); }
    void Forward(size_t index);
    void Back(size_t index);

private:
    std::vector<KoImage> items_;
    size_t current_ = 0;
};

}  // namespace KoBmpEdt
