/*
 * Holds the rules for making a new bitmap, with no widgets involved. The dialog side maps its
 * colour-mode list to bits and back, reads size fields and checks them against KoCreateLimits.
 * KoAssistModel keeps the assistant's working size, depth and background, plus one included flag
 * per page. Each page's check sets those values and switches later pages on or off, and NextPage
 * and BackPage walk only the included pages. KoWizardBitmaps keeps one bitmap per reached page, so
 * going back restores the earlier bitmap.
 */
#include "editors/bitmap/model/kobmpcreate.h"

#include <cerrno>
#include <cstdlib>

#include "editors/bitmap/model/kobmpfunction.h"
#include "editors/bitmap/model/kobmpstrings.h"
#include "editors/bitmap/model/kocolorres.h"

namespace KoBmpEdt {

std::vector<KoColorMode> NewBitmapModes(bool restricted, int32_t maxBits) {
    // An unrestricted list ignores maxBits. A restricted one gives only monochrome for maxBits 1,
    // monochrome and 256 colours for 8 or more, and an empty list for 0.
    if (!restricted)
        return {{kStrMonochromeBitmap, 1},     {kStrGrayscaleBitmap, 0},       {kStr16ColorBitmap, 4},
                {kStr256ColorBitmap, 8},       {kStr16BitBitmapHighColor, 16}, {kStr24BitBitmapTrueColor, 24},
                {kStr32BitBitmapTrueColor, 32}};
    std::vector<KoColorMode> modes;
    if (maxBits >= 1) modes.push_back({kStrMonochromeBitmap, 1});
    if (maxBits >= 8) modes.push_back({kStr256ColorBitmap, 8});
    return modes;
}

int NewBitmapModeBits(bool restricted, int index) {
    // This table follows the order of the unrestricted list, so an index maps straight to its
    // bits.
    static const int kAll[] = {1, 0, 4, 8, 16, 24, 32};
    // A restricted list holds at most monochrome and then 256 colours, so index 0 is 1 bit and any
    // other index, -1 included, is 8.
    if (restricted) return index == 0 ? 1 : 8;
    return index >= 0 && index < 7 ? kAll[index] : 8;
}

int NewBitmapModeIndex(bool restricted, int bits) {
    if (restricted) return bits == 1 ? 0 : bits == 8 ? 1 : 3;
    switch (bits) {
        case 1:
            return 0;
        case 0:
            return 1;
        case 4:
            return 2;
        case 16:
            return 4;
        case 24:
            return 5;
        case 32:
            return 6;
        default:
            return 3;
    }
}

int32_t ReadSizeField(const std::string& text, int32_t noNumber) {
    size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return noNumber;
    const size_t end = text.find_last_not_of(' ') + 1;
    const std::string digits = text.substr(begin, end - begin);
    // A non-blank was found, so digits is never empty here. A lone sign such as "+" counts as no
    // number.
    size_t i = digits[0] == '-' || digits[0] == '+' ? 1 : 0;
    if (i == digits.size()) return noNumber;
    for (size_t k = i; k < digits.size(); ++k)
        if (digits[k] < '0' || digits[k] > '9') return noNumber;
    errno = 0;
    const long long value = std::strtoll(digits.c_str(), nullptr, 10);
    // The range test keeps values beyond 32 bits from wrapping in the cast: "3000000000" returns
    // noNumber.
    if (errno != 0 || value < INT32_MIN || value > INT32_MAX) return noNumber;
    return static_cast<int32_t>(value);
}

int32_t ShownSize(int32_t limit, int32_t proposal) {
    return limit <= 0 || limit == kUnlimited ? proposal : limit;
}

bool NewBitmapInputOk(const KoCreateLimits& limits, const std::string& width, const std::string& height,
                      int modeIndex) {
    const int32_t maxWidth = limits.width <= 0 ? kUnlimited : limits.width;
    const int32_t maxHeight = limits.height <= 0 ? kUnlimited : limits.height;
    // A field that is no number reads as kUnlimited, which passes only an unlimited limit. With a
    // width limit of 240, both "300" and "abc" fail; with no limit, "abc" passes.
    return ReadSizeField(width, kUnlimited) <= maxWidth && ReadSizeField(height, kUnlimited) <= maxHeight &&
           NewBitmapModeBits(limits.restricted, modeIndex) <= limits.bits;
}

void KoAssistModel::SetStart(const KoImage* image) {
    if (image == nullptr || !image->HasBitmap()) {
        width = maxWidth;
        height = maxHeight;
        bits = maxBits;
        return;
    }
    // A set limit wins over the picture: maxWidth 240 gives width 240 even for an image 800 wide,
    // while an unlimited maxWidth takes the image's 800.
    width = maxWidth == kUnlimited ? image->Width() : maxWidth;
    height = maxHeight == kUnlimited ? image->Height() : maxHeight;
    bits = maxBits == kUnlimited ? image->Bits() : maxBits;
}

void KoAssistModel::Show() {
    // Full mode shows the start, create and edit pages, create mode only the create page, and edit
    // mode only the edit page. All other pages keep their flags.
    included[kPageStart] = mode == kAssistFull;
    included[kPageCreate] = mode != kAssistEdit;
    included[kPageEdit] = mode != kAssistCreate;
    if (width <= 0 || width == kUnlimited) width = kProposedWidth;
    if (height <= 0 || height == kUnlimited) height = kProposedHeight;
    if (maxWidth <= 0) maxWidth = kUnlimited;
    if (maxHeight <= 0) maxHeight = kUnlimited;
}

std::vector<int> KoAssistModel::Modes() const {
    std::vector<int> modes;
    // The list follows the working depth: bits 4 gives only monochrome, and 8 or more adds colour.
    // ModeBits relies on this same order.
    if (bits > 0) modes.push_back(kStrMonochromeBitmap);
    if (bits > 7) modes.push_back(kStrColorBitmap);
    return modes;
}

int KoAssistModel::ModeBits(int index) {
    return index == 0 ? 1 : index == 1 ? 8 : 0;
}

bool KoAssistModel::RangeOk(int64_t w, int64_t h) const {
    // Relies on Show having turned limits of 0 or less into kUnlimited; while a limit is still 0,
    // every size fails.
    return w >= 1 && w <= maxWidth && h >= 1 && h <= maxHeight;
}

void KoAssistModel::StartCheck(KoStartChoice choice) {
    if (choice == KoStartChoice::kNone) return;
    included[kPageCreate] = choice == KoStartChoice::kCreate;
    included[kPageEdit] = choice == KoStartChoice::kEdit;
}

void KoAssistModel::TakePicture(const KoImage& picture) {
    width = picture.Width();
    height = picture.Height();
    bits = picture.Bits();
    // The size page is needed only when the size is out of range, and the format page only when
    // the picture is deeper than the limit. For example, maxBits 8 with a 24-bit picture turns the
    // format page on.
    included[kPageSize] = !RangeOk(width, height);
    included[kPageFormat] = maxBits < picture.Bits();
}

void KoAssistModel::CreateCheck(KoCreateChoice choice, const KoImage* clipboard) {
    switch (choice) {
        case KoCreateChoice::kNone:
            return;
        case KoCreateChoice::kNew:
            included[kPageNewBitmap] = true;
            included[kPageEdit] = included[kPageFile] = included[kPageSize] = false;
            included[kPageFormat] = included[kPagePalette] = false;
            break;
        case KoCreateChoice::kClipboard:
            // The size and format pages keep their flags unless the clipboard holds a bitmap; its
            // size and depth then decide them through TakePicture.
            included[kPageNewBitmap] = included[kPageEdit] = included[kPageFile] = false;
            included[kPagePalette] = false;
            if (clipboard != nullptr && clipboard->HasBitmap()) TakePicture(*clipboard);
            break;
        case KoCreateChoice::kFile:
            included[kPageFile] = true;
            included[kPageNewBitmap] = included[kPageEdit] = false;
            included[kPageSize] = included[kPageFormat] = included[kPagePalette] = false;
            break;
    }
    included[kPageFinish] = true;
}

void KoAssistModel::EditCheck(KoEditChoice choice) {
    if (choice == KoEditChoice::kNone) return;
    included[kPageSize] = choice == KoEditChoice::kSize;
    included[kPageFormat] = choice == KoEditChoice::kFormat;
    included[kPagePalette] = choice == KoEditChoice::kPalette;
    included[kPageNewBitmap] = included[kPageFile] = false;
    included[kPageFinish] = true;
}

bool KoAssistModel::NewBitmapCheck(const std::string& w, const std::string& h, int modeIndex,
                                   uint32_t color) {
    // Fields that are no number read as 0 and so fail RangeOk. The values are stored even when the
    // check fails.
    width = ReadSizeField(w, 0);
    height = ReadSizeField(h, 0);
    bits = ModeBits(modeIndex);
    background = color;
    return RangeOk(width, height) && bits != 0;
}

bool KoAssistModel::SizeCheck(const std::string& w, const std::string& h) {
    width = ReadSizeField(w, 0);
    height = ReadSizeField(h, 0);
    return RangeOk(width, height);
}

int KoAssistModel::NextPage(int page) const {
    // Only included pages count: NextPage(-1) gives the first included page, and BackPage(0) gives
    // -1.
    for (int p = page + 1; p < kAssistPageCount; ++p)
        if (included[static_cast<size_t>(p)]) return p;
    return -1;
}

int KoAssistModel::BackPage(int page) const {
    for (int p = page - 1; p >= 0; --p)
        if (included[static_cast<size_t>(p)]) return p;
    return -1;
}

bool KoAssistModel::MakeNewBitmap(KoImage& image) const {
    // The bitmap is built in a local, so image stays unchanged if creation or the palette fails.
    KoImage made;
    if (!made.Create(width, height, bits, background)) return false;
    if (!SetTerminalPalette(&made, bits == 8 ? kAssistColors : 2, false)) return false;
    image = std::move(made);
    return true;
}

bool ApplyFormat(KoImage& image, bool mono, int dither) {
    return mono ? ColorRes(image, 1, kPaletteFixed, dither, 0)
                : ColorRes(image, 8, kPaletteOptimized, dither, kAssistColors);
}

bool MakeAssistTemplate(const KoCreateLimits& limits, KoImage& image) {
    KoImage made;
    const int32_t w = limits.width == kUnlimited ? kProposedWidth : limits.width;
    const int32_t h = limits.height == kUnlimited ? kProposedHeight : limits.height;
    if (!made.Create(w, h, limits.bits, kWhite)) return false;
    // Only palette depths take a terminal palette; 2 to the power of 16 or
    // more colours is no palette.
    if (limits.bits >= 1 && limits.bits <= 8 && !SetTerminalPalette(&made, BitsToColors(limits.bits), false))
        return false;
    image = std::move(made);
    return true;
}

void KoWizardBitmaps::Set(const KoImage& image) {
    items_.assign(1, image);
    current_ = 0;
}

void KoWizardBitmaps::Forward(size_t index) {
    if (items_.empty() || index <= current_) return;
    // The copy is taken by value because resize may reallocate, which would leave a reference into
    // items_ dangling. Example: with one item, Forward(3) grows the list to four, items 1 to 3 get
    // copies and current becomes 3. An index at or before current does nothing.
    const KoImage copy = items_[current_];
    if (items_.size() <= index) items_.resize(index + 1);
    for (size_t i = current_ + 1; i <= index; ++i)
        items_[i] = copy;
    current_ = index;
}

void KoWizardBitmaps::Back(size_t index) {
    // Back only moves current; the later bitmaps stay until the next Forward overwrites them.
    if (index < items_.size()) current_ = index;
}

}  // namespace KoBmpEdt
