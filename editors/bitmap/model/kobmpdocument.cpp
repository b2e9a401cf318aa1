/*
 * Keeps a bitmap document's picture, file name, file version and change count, along with the
 * steps that create, load, save, reload and close it. Window-side work goes through
 * KoBmpSheetPorts, and a document without ports uses one shared default set. Each successful
 * create, set or load ends with the change count at 0, and a save ends by reloading the file it
 * wrote. SaveUndo and RestoreUndo keep a single undo step. The user palette survives every
 * replacement of the picture.
 */
#include "editors/bitmap/model/kobmpdocument.h"

#include <atomic>
#include <exception>
#include <filesystem>
#include <system_error>

#include "components/koresource.h"
#include "components/kowaitcursor.h"
#include "editors/bitmap/model/kobmpstrings.h"
#include "editors/bitmap/model/kopaintrules.h"
#include "editors/common/kobackup.h"
#include "editors/common/kodeffile.h"
#include "support/filestatus.h"

namespace KoBmpEdt {

namespace {

constexpr uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue) {
    // Red is the low byte: Rgb(255, 0, 0) is 0x0000FF, and Rgb(0, 0, 255) is 0xFF0000.
    return red | (green << 8) | (blue << 16);
}

std::string NameOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Shared by all documents and atomic, so each call takes a distinct number, with the first name
// being "bitmap_1".
std::atomic<int> bitmapCounter{0};

bool IsFile(const std::string& name) {
    std::error_code error;
    return !name.empty() && std::filesystem::is_regular_file(name, error);
}

}  // namespace

const uint32_t kPaletteBarColors[32] = {
    Rgb(0, 0, 0),       Rgb(255, 255, 255), Rgb(189, 191, 189), Rgb(127, 127, 127), Rgb(62, 62, 62),
    Rgb(255, 63, 63),   Rgb(255, 0, 0),     Rgb(127, 0, 0),     Rgb(63, 0, 0),      Rgb(63, 255, 63),
    Rgb(0, 190, 0),     Rgb(0, 127, 0),     Rgb(0, 63, 0),      Rgb(63, 63, 255),   Rgb(0, 0, 190),
    Rgb(0, 0, 127),     Rgb(0, 0, 63),      Rgb(190, 0, 190),   Rgb(127, 0, 127),   Rgb(0, 255, 255),
    Rgb(0, 127, 127),   Rgb(255, 255, 63),  Rgb(255, 255, 0),   Rgb(255, 190, 127), Rgb(255, 127, 63),
    Rgb(255, 127, 190), Rgb(255, 63, 127),  Rgb(127, 255, 127), Rgb(127, 127, 190), Rgb(191, 188, 63),
    Rgb(127, 127, 0),   Rgb(127, 63, 0),
};

// --- ports

void KoBmpSheetPorts::SetTabCaption(KoBmpDocument& /*document*/, const std::string& /*text*/) {}

bool KoBmpSheetPorts::LoadPicture(const std::string& path, KoImage& image, KoImageFileInfo& info) {
    KoImage loaded;
    // The image is replaced only when both the picture and its file information are read.
    if (!LoadBitmapImage(path, loaded)) return false;
    if (!ReadBitmapInfo(path, info)) return false;
    image = std::move(loaded);
    return true;
}

bool KoBmpSheetPorts::SavePicture(const std::string& path, const KoImage& image, int format, int bits) {
    return SaveImageFile(path, image, format, bits);
}

// --- the document

KoBmpDocument::KoBmpDocument(KoBmpSheetPorts* ports) : ports_(ports) {}

KoBmpSheetPorts& KoBmpDocument::Ports() {
    static KoBmpSheetPorts defaults;
    // A document made without ports uses one static default that all such documents share.
    return ports_ ? *ports_ : defaults;
}

bool KoBmpDocument::GetFileAge(Kovra::KoDateTime& age) const {
    return Kovra::ReadFileAge(fileName_, age);
}

void KoBmpDocument::SaveUndo() {
    Kovra::KoWaitCursor wait;
    // Only one level is kept: each call overwrites the previous undo picture and counts one
    // change.
    undo_ = image_;
    ++changeCount_;
}

bool KoBmpDocument::RestoreUndo() {
    // After one restore the undo picture is gone, so a second call returns false and leaves the
    // change count alone.
    if (!undo_) return false;
    Kovra::KoWaitCursor wait;
    // The user palette is no part of the picture: it stays as it is.
    Kovra::KoLogPalette user = image_.UserPalette();
    image_ = std::move(*undo_);
    image_.UserPalette() = std::move(user);
    undo_.reset();
    --changeCount_;
    Ports().UpdatePaletteBar();
    return true;
}

std::string NextBitmapName() {
    return "bitmap_" + std::to_string(++bitmapCounter);
}

std::string TabCaption(const std::string& defFile, const std::string& text) {
    if (defFile.empty()) return text;
    std::string key = NameOf(text);
    const size_t dot = key.rfind('.');
    // Only the last extension is replaced: "dir/logo.bmp" looks up "logo.kob", and a bare "logo"
    // also looks up "logo.kob".
    if (dot != std::string::npos) key.erase(dot);
    key += ".kob";
    try {
        const std::string identifier = LookupFileIdentifier(defFile, key);
        // An empty identifier, like a failed lookup, falls back to the given text.
        return identifier.empty() ? text : identifier;
    } catch (const std::exception&) {
        return text;
    }
}

// --- the unit Sheet

bool CreateSheet(KoBmpDocument& document, int32_t width, int32_t height, uint32_t fill, int bits) {
    Kovra::KoWaitCursor wait;
    // The name is taken first so that the error message can show it; a failed creation still uses
    // up a counter value.
    document.SetCaption(NextBitmapName());
    if (!document.Image().Create(width, height, bits, fill)) {
        Kovra::ResMessageBox(kMsgCreateBitmap, {ShownName(document.Caption())}, Kovra::kMbIconError);
        return false;
    }
    document.SetFileName({});
    document.SetFileVersion({});
    document.SetFileFormat(kBitmapFormat);
    document.Ports().SetTabCaption(document, document.Caption());
    document.Ports().UpdatePaletteBar();
    document.SetChangeCount(0);
    return true;
}

bool SetSheetBitmap(KoBmpDocument& document, const KoImage& picture) {
    Kovra::KoWaitCursor wait;
    document.SetCaption(NextBitmapName());
    if (!picture.HasBitmap()) {
        Kovra::ResMessageBox(kMsgCreateBitmap, {ShownName(document.Caption())}, Kovra::kMbIconError);
        return false;
    }
    // The current user palette is kept across the replacement, as in RestoreUndo.
    Kovra::KoLogPalette user = document.Image().UserPalette();
    document.Image() = picture;
    document.Image().UserPalette() = std::move(user);
    document.SetFileName({});
    document.SetFileVersion({});
    document.SetFileFormat(kBitmapFormat);
    document.Ports().SetTabCaption(document, document.Caption());
    document.Ports().ResetRegion(document);
    document.Ports().UpdatePaletteBar();
    document.SetChangeCount(0);
    return true;
}

bool LoadSheet(KoBmpDocument& document, const std::string& name) {
    Kovra::KoWaitCursor wait;
    try {
        KoImage picture;
        KoImageFileInfo info;
        // An empty name fails before anything changes. Any later failure also leaves the document
        // as it was, because the picture is moved in only after a successful load.
        if (name.empty()) return false;
        // Taken before the read: a change during it shows as a change later.
        const KoFileStatus version = KoFileStatus::Query(name.c_str());
        if (!document.Ports().LoadPicture(name, picture, info)) return false;
        // The new picture takes the document's user palette before it replaces the old picture.
        picture.UserPalette() = document.Image().UserPalette();
        document.Image() = std::move(picture);
        document.SetCaption(NameOf(name));
        document.SetFileName(name);
        document.SetFileVersion(version);
        document.SetFileFormat(info.format);
        Kovra::KoDateTime age;
        // A date that cannot be read is stored as a default KoDateTime.
        document.SetFileAge(document.GetFileAge(age) ? age : Kovra::KoDateTime{});
        document.Ports().SetTabCaption(document, document.Caption());
        document.Ports().UpdatePaletteBar();
        document.SetChangeCount(0);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool SaveSheet(KoBmpDocument& document, const std::string& name, int format, int bits, int /*quality*/,
               int /*multiPage*/) {
    if (!document.HasBitmap()) return false;
    // Only a file is written: a FIFO would hold the window in open(), and a
    // device would take the picture.
    const KoFileStatus target = KoFileStatus::Query(name.c_str());
    // A name that exists but is not a regular file is refused; a name that does not exist (valid
    // false) goes on.
    if (target.valid && !target.regular) {
        Kovra::ResMessageBox(kMsgSaveFile, {ShownName(name)}, Kovra::kMbIconError);
        return false;
    }
    // The document's own file changed by another program is kept unless the
    // user says otherwise; a missing file is written anew, and another name
    // (Save As) was asked about by its dialog.
    const KoFileStatus& known = document.FileVersion();
    // The question comes only for the document's own file, when its version differs from the one
    // recorded at load or at the last reload question. Any answer but Yes cancels the save.
    if (target.regular && target.fullPath == known.fullPath && !known.SameVersion(target) &&
        Kovra::ResMessageBox(kMsgTimeDateOfTheSourceOverwrite, {ShownName(name)},
                             Kovra::kMbYesNo | Kovra::kMbIconQuestion) != Kovra::kIdYes)
        return false;
    Kovra::KoWaitCursor wait;
    bool written = false;
    try {
        // The old file goes to the backup name first.
        if (IsFile(name)) CopyFileSic(name);
        // An exception from the backup copy or from the write counts as a failed save.
        written = !name.empty() && document.Ports().SavePicture(name, document.Image(), format, bits);
    } catch (const std::exception&) {
        written = false;
    }
    if (!written) {
        // The picture replaces the file only whole: a failed save left it
        // untouched, with its date, so nothing is copied back over it.
        Kovra::ResMessageBox(kMsgSaveFile, {ShownName(name)}, Kovra::kMbIconError);
        return false;
    }
    // Reloading makes the document show what was written, in the saved format and depth, and sets
    // its file version, date and change count afresh.
    return LoadSheet(document, name);
}

bool AskReload(KoBmpDocument& document) {
    Kovra::KoDateTime age = document.FileAge();
    // Returns false, with no question asked, when the file's date has not changed since the
    // recorded age.
    if (!FileAgeChanged(document.FileName(), age)) return false;
    // The new time stays: No is not asked again until the next change.
    document.SetFileAge(age);
    // Either answer is a choice made on this version: a save then asks nothing.
    document.SetFileVersion(KoFileStatus::Query(document.FileName().c_str()));
    const int answer = Kovra::ResMessageBox(kMsgTimeDateOfTheSource, {ShownName(document.FileName())},
                                            Kovra::kMbYesNo | Kovra::kMbIconQuestion);
    // Only Yes reloads; the result is false for No and for a failed load.
    return answer == Kovra::kIdYes && LoadSheet(document, document.FileName());
}

// --- closing

KoBmpCloseAnswer AskClose(const KoBmpDocument& document) {
    // An unmodified document closes without a question.
    if (!document.Modified()) return KoBmpCloseAnswer::kRemove;
    const int answer = Kovra::ResMessageBox(kMsgSaveChanges, {ShownName(document.FileName())},
                                            Kovra::kMbYesNoCancel | Kovra::kMbIconQuestion);
    if (answer == Kovra::kIdYes) return KoBmpCloseAnswer::kSave;
    if (answer == Kovra::kIdNo) return KoBmpCloseAnswer::kRemove;
    // Cancel, or any answer other than Yes or No, keeps the document open.
    return KoBmpCloseAnswer::kKeep;
}

bool CloseDocument(const KoBmpDocument& document, const std::function<bool()>& save) {
    switch (AskClose(document)) {
        case KoBmpCloseAnswer::kRemove:
            return true;
        case KoBmpCloseAnswer::kSave:
            // A missing save function or a failed save keeps the document open.
            return save && save();
        case KoBmpCloseAnswer::kKeep:
            break;
    }
    return false;
}

Kovra::KoLogPalette PaletteBarPalette(int bits) {
    // A depth of 1 bit or less gets only the first two colours, black and white; deeper ones get
    // all 32.
    const int count = bits > 1 ? 32 : 2;
    Kovra::KoLogPalette palette(count);
    for (int i = 0; i < count; ++i)
        palette.Set(i, Kovra::KoPaletteEntry::FromValue(kPaletteBarColors[i]));
    return palette;
}

}  // namespace KoBmpEdt
