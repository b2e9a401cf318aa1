// The bitmap of one tab of the bitmap editor: its picture, the file it came
// from, the one-step undo and the count of changes, and the unit that
// creates, takes, loads and saves it (CreateSheet, SetSheetBitmap,
// LoadSheet, SaveSheet). What these ask of the window around the bitmap goes
// through KoBmpSheetPorts; the picture files other than BMP come through it
// too.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "components/kofilefuncs.h"
#include "components/kologpalette.h"
#include "editors/bitmap/model/koimage.h"
#include "support/filestatus.h"

namespace KoBmpEdt {

class KoBmpDocument;

// What the unit asks of the main window and of the picture formats.
class KoBmpSheetPorts {
public:
    virtual ~KoBmpSheetPorts() = default;
    // The tab of the document shows `text` (the tab-caption rule, TabCaption).
    virtual void SetTabCaption(KoBmpDocument& document, const std::string& text);
    // The palette bar follows the active bitmap.
    virtual void UpdatePaletteBar() {}
    // A bitmap was taken in: its region is cancelled and armed again.
    virtual void ResetRegion(KoBmpDocument& /*document*/) {}
    // Reads a picture file at its own depth with its file information;
    // false when it cannot. The default reads BMP files.
    virtual bool LoadPicture(const std::string& path, KoImage& image, KoImageFileInfo& info);
    // Writes a picture in a format at `bits` (0: its own), replacing the
    // file only whole; false, with the file untouched, when it cannot. The
    // default writes the BMP formats (6, 71, 73).
    virtual bool SavePicture(const std::string& path, const KoImage& image, int format, int bits);
};

class KoBmpDocument {
public:
    // A document without a bitmap; `ports` (not owned, none: the defaults)
    // serve the unit's questions.
    explicit KoBmpDocument(KoBmpSheetPorts* ports = nullptr);

    KoBmpSheetPorts& Ports();
    void SetPorts(KoBmpSheetPorts* ports) { ports_ = ports; }

    KoImage& Image() { return image_; }
    const KoImage& Image() const { return image_; }
    bool HasBitmap() const { return image_.HasBitmap(); }

    // The display name: the file name without its directory after a load,
    // "bitmap_N" for a bitmap made in memory.
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }
    // The full name of the file; empty for a bitmap never saved.
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& name) { fileName_ = name; }
    // The file's modification time when it was loaded.
    const Kovra::KoDateTime& FileAge() const { return fileAge_; }
    void SetFileAge(const Kovra::KoDateTime& age) { fileAge_ = age; }
    // The modification time of FileName now; false without a file.
    bool GetFileAge(Kovra::KoDateTime& age) const;
    // FileName as the document last read or wrote it, or as it was when the
    // user answered the reload question (none: never).
    const KoFileStatus& FileVersion() const { return fileVersion_; }
    void SetFileVersion(const KoFileStatus& version) { fileVersion_ = version; }
    // The format code the file's information gave at the last load
    // (kBitmapFormat for a bitmap never saved).
    int FileFormat() const { return fileFormat_; }
    void SetFileFormat(int format) { fileFormat_ = format; }

    // Undo copies taken minus undos; 0 after create, set, load and save.
    int32_t ChangeCount() const { return changeCount_; }
    void SetChangeCount(int32_t count) { changeCount_ = count; }
    // Modified while the count is not 0: a stroke, a save and an undo leave
    // -1, a bitmap that differs from its file.
    bool Modified() const { return changeCount_ != 0; }

    // Keeps a copy of the picture as the one undo step (replacing an older
    // one) and counts a change.
    void SaveUndo();
    // Puts the copy back and forgets it, counts one change less; false (and
    // nothing done) without a copy.
    bool RestoreUndo();
    bool CanUndo() const { return undo_.has_value(); }

private:
    KoBmpSheetPorts* ports_;
    KoImage image_;
    std::optional<KoImage> undo_;
    std::string caption_;
    std::string fileName_;
    Kovra::KoDateTime fileAge_;
    KoFileStatus fileVersion_;
    int fileFormat_ = kBitmapFormat;
    int32_t changeCount_ = 0;
};

// The next "bitmap_N" of the process: 1, 2, 3 ..., never reset, also
// counting creations that fail.
std::string NextBitmapName();

// The caption a tab shows for a display name: the identifier the
// companion file of `defFile` gives in [Files] to the name (without its
// directory) with the extension ".kob"; the name itself without a
// definition file or such an entry.
std::string TabCaption(const std::string& defFile, const std::string& text);

// --- the unit Sheet (each under the busy cursor)

// A new bitmap of width x height at `bits` filled with `fill`, named
// "bitmap_N"; kMsgCreateBitmap and false when it cannot be made.
bool CreateSheet(KoBmpDocument& document, int32_t width, int32_t height, uint32_t fill, int bits);
// Takes a picture made in memory (clipboard, scanner, capture, assistant),
// named "bitmap_N"; kMsgCreateBitmap and false for a picture without a bitmap.
bool SetSheetBitmap(KoBmpDocument& document, const KoImage& picture);
// Loads a file at its own depth; false without a message when it cannot.
bool LoadSheet(KoBmpDocument& document, const std::string& name);
// Saves the bitmap under `name` in `format` at `bits` (a picture of more
// bits is converted first), keeping the older file as its backup (logo.bmp
// as logo.~mp); then loads the file again. A failed save leaves the file as
// it was, its date too. Message 47 and false when the file cannot be written; false
// without a bitmap or when the reload fails. The document's own file, when
// another program changed it since the document read or wrote it, is
// written over only when the user answers Yes to the overwrite question;
// No writes nothing and gives false without a message.
bool SaveSheet(KoBmpDocument& document, const std::string& name, int format, int bits, int quality = 0,
               int multiPage = 0);

// When the document's file changed on disk (its time differs from
// FileAge): asks kMsgTimeDateOfTheSource once per change and loads the file
// again on Yes. Either answer takes the file on disk as the one the document
// knows. True when the file was loaded again.
bool AskReload(KoBmpDocument& document);

// --- closing

// What closing a document comes to.
enum class KoBmpCloseAnswer { kRemove, kSave, kKeep };
// Asks kMsgSaveChanges for a modified document (Yes: kSave, No: kRemove, Cancel:
// kKeep); kRemove without a question otherwise.
KoBmpCloseAnswer AskClose(const KoBmpDocument& document);
// The close rule: whether the tab may go. A save answered Yes must succeed
// (`save` answers whether it did); a failed or cancelled save keeps the tab.
bool CloseDocument(const KoBmpDocument& document, const std::function<bool()>& save);

// --- the palette bar

// The palette bar's fixed colours (red, green, blue).
extern const uint32_t kPaletteBarColors[32];
// The palette bar for a bitmap of `bits`: black and white at 1 bit, the 32
// colours otherwise.
Kovra::KoLogPalette PaletteBarPalette(int bits);

}  // namespace KoBmpEdt
