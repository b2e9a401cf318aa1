// The palette project without windows: the current palette file (.kpf), its
// palette table, its Groups and Screens trees and its undo stack (which says
// whether the project is modified), and the file commands New, Open, Save,
// Save As and Close. What the commands ask of the windows around them (the
// save dialog, the palette windows, the selection) goes
// through KoPaletteProjectPorts, which the main window implements and tests
// replace. Failures are reported through ResMessageBox with the palette
// editor's messages 1, 2 and 5 unless the command is quiet.
//
// The palette file:
//   [Default]  Version=1.0, PalLastId=<last id given out>
//   [Group]    Version=1.0, Group<n>=<label>   (groups holding palettes, in tree order)
//   [Palette]  Version=1.0, Palette<id>=<name> (in tree order)
//   [Palette<id>] Group=Group<n>, Flags, Size, Entry0 ... Entry<Size-1>
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "components/kofilefuncs.h"
#include "editors/palette/model/kopalettedata.h"
#include "editors/palette/model/kopalettetree.h"
#include "editors/palette/model/kopaletteundo.h"
#include "support/filestatus.h"

namespace KoPalEdt {

// The name of a project that was never saved; Save asks for a name then.
constexpr const char* kUntitledName = "untitled.kpf";

// What the file commands ask of the windows. Every operation does nothing
// by default; ChooseSaveName answers Cancel.
class KoPaletteProjectPorts {
public:
    virtual ~KoPaletteProjectPorts() = default;
    // Save As: the name chosen in the save dialog (default extension "kpf",
    // filter text 171, overwrite prompt); none for Cancel.
    virtual std::optional<std::string> ChooseSaveName(const std::string& currentFile);
    // Before a save: the active palette window stores its colours into its palette.
    virtual void StoreActiveEditor() {}
    // Before the project is dropped: every palette window stores its colours and closes.
    virtual void CloseEditors() {}
    // The project was dropped (its trees and undo stack emptied): the
    // Messages list is cleared.
    virtual void ProjectClosed() {}
    // New or Open made a file current: the first node of the shown tree is selected.
    virtual void SelectFirstNode() {}
    // Open made a file current: the Screens tree is built again.
    virtual void RebuildScreens() {}
    // Every file command ends here.
    virtual void UpdateActionStates() {}
};

class KoPaletteProject : public KoPaletteFileOwner {
public:
    // `ports` (not owned) may be null: then nothing is asked and Save As cancels.
    explicit KoPaletteProject(KoPaletteProjectPorts* ports = nullptr);
    ~KoPaletteProject();
    KoPaletteProject(const KoPaletteProject&) = delete;
    KoPaletteProject& operator=(const KoPaletteProject&) = delete;

    void SetPorts(KoPaletteProjectPorts* ports);

    KoPaletteDataTable& Table() { return table_; }
    const KoPaletteDataTable& Table() const { return table_; }
    KoPalTree& Groups() { return groups_; }
    const KoPalTree& Groups() const { return groups_; }
    // The screens of the definition file and the palettes each uses.
    KoPalTree& Screens() { return screens_; }
    const KoPalTree& Screens() const { return screens_; }
    // The changes since the last save, newest on top.
    KoPalUndoStack& UndoStack() { return undo_; }
    const KoPalUndoStack& UndoStack() const { return undo_; }
    // Modified: the undo stack holds a change.
    bool Modified() const { return !undo_.Empty(); }

    // The full name of the current palette file; empty when none.
    std::string GetFileName() const override { return currentFile_; }
    const std::string& CurrentFile() const { return currentFile_; }
    bool HasFile() const { return !currentFile_.empty(); }
    // The folder of the project, with a trailing "/"; empty when none.
    const std::string& ProjectDir() const { return projectDir_; }
    // The date of the palette file as last read or saved; empty before.
    const Kovra::KoDateTime& FileDate() const { return fileDate_; }
    // The date of the definition file when the Screens tree was last built.
    const Kovra::KoDateTime& DefinitionDate() const { return defDate_; }
    void SetDefinitionDate(const Kovra::KoDateTime& date) { defDate_ = date; }
    // The project definition file: the palette file with the extension
    // ".def"; empty when no file is current.
    std::string GetDefFileName() const;
    // The definition file as it lies in the project folder; empty when no
    // file is current.
    std::string DefinitionPath() const;

    // Makes a name absolute: a bare name lies in the project folder; an
    // existing file gets its stored spelling. The project folder becomes the
    // name's folder when it was empty or the name names another one.
    std::string ResolveFileName(const std::string& name);
    // Reads the current palette file into the Groups tree and the table
    // (palette colours stay in the file until needed); nothing when the file
    // is unchanged since it was last read. Throws when the file cannot be read.
    void LoadPaletteFile();

    // Drops the project and starts one under `name`: the palettes of an
    // existing file of that name, and a first group "Default" holding a new
    // "System_Palette" (the 32 system colours, flags 1). Writes nothing.
    bool NewFile(const std::string& name, bool quiet);
    // Drops the project and opens a palette file; after a failure no file is current.
    bool OpenFile(const std::string& name, bool quiet);
    // Saves under `name` through the backup copy (PaletteBackupName), in one
    // write; an empty name means Save As. A successful save empties the undo stack.
    // The current file changed on disk since it was read or saved is
    // written over only when the user answers Yes to message 11; No writes
    // nothing, shows nothing more and answers false.
    bool SaveFile(const std::string& name, bool quiet);
    // Drops the project: windows closed, undo stack emptied, trees and table cleared.
    void CloseFile();

    // The Save command: nothing without a file (false); Save As for an
    // untitled project; otherwise a save to the current file.
    bool Save();

private:
    bool SaveAs(bool quiet);
    // Whether a save may write `file`: yes for any file but the current one,
    // for a current file that is missing or as it was last read or written,
    // and when the user answers Yes to message 11.
    bool MayWriteOver(const std::string& file);
    // SaveFile with a name: writes `file`, starting from what the file
    // `from` holds (nothing for an empty one); failures name `shown`.
    bool SaveFileFrom(const std::string& file, const std::string& from, const std::string& shown, bool quiet);
    // Writes the tree and table into `file` through its backup, starting
    // from the file `from`; throws on what cannot be written.
    bool WritePaletteFile(const std::string& file, const std::string& from);
    // What the file `from` holds now, for a save into `file`.
    std::unique_ptr<KoMemIniFile> ReadForSave(const std::string& file, const std::string& from);
    // No file current: folder, file, dates, tree and table cleared.
    void Reset();

    KoPaletteProjectPorts* ports_;
    KoPaletteDataTable table_;
    KoPalTree groups_;
    KoPalTree screens_;
    KoPalUndoStack undo_;
    std::string projectDir_;
    std::string currentFile_;
    Kovra::KoDateTime fileDate_;
    Kovra::KoDateTime defDate_;
    // One state of a file: its identity, size and modification time to the
    // nanosecond (a file date alone has two seconds' grain).
    struct FileStamp {
        bool valid = false;
        uint64_t device = 0, inode = 0, size = 0;
        int64_t seconds = 0, nanoseconds = 0;
        static FileStamp Of(const std::string& file);
        bool operator==(const FileStamp&) const = default;
    };
    // The palette file as last read or saved, and the state it was in: a
    // save takes the colours of the palettes not yet loaded from it instead
    // of reading the file again, while the file stays in that state.
    std::unique_ptr<KoMemIniFile> file_;
    FileStamp fileStamp_;
    // The current file as it was last read or written (taken before the
    // read, right after the write), or as the user chose to write over it.
    KoFileStatus version_;
};

// The backup name of a palette file: the first character of its extension
// becomes "~" (x.kpf -> x.~pf); a name whose extension, dot included, is
// shorter than three characters gets ".~pf" (p.k -> p.~pf).
std::string PaletteBackupName(const std::string& fileName);

// The definition file that belongs to a palette file (its name with ".def").
std::string DefinitionFileOf(const std::string& paletteFile);

}  // namespace KoPalEdt
