#include "editors/palette/model/kopaletteproject.h"

#include <strings.h>
#include <sys/stat.h>

#include <map>

#include "components/koresource.h"
#include "editors/common/kofilepaths.h"
#include "editors/common/koinifile.h"
#include "editors/palette/model/kopalstrings.h"
#include "support/filenames.h"
#include "support/filestatus.h"
#include "support/inilexer.h"
#include "support/kofilelock.h"
#include "support/textfile.h"

namespace KoPalEdt {

namespace {

using Kovra::CopyWholeFile;
using Kovra::FolderOf;
using Kovra::IsRegularFile;
using Kovra::NameOf;

constexpr const char* kVersionKey = "Version";
constexpr const char* kVersion = "1.0";

KoPaletteProjectPorts& NoPorts() {
    static KoPaletteProjectPorts none;
    return none;
}

bool StartsWithNoCase(const std::string& text, const char* word) {
    const size_t n = std::char_traits<char>::length(word);
    return text.size() >= n && strncasecmp(text.c_str(), word, n) == 0;
}

void Report(int message, const std::string& name) {
    Kovra::ResMessageBox(message, {ShownName(name)}, Kovra::kMbOk | Kovra::kMbIconError);
}

// Copies the palette file to its backup name. A write-protected backup is not
// replaced: the save stops there, leaving the file as it was.
bool MakeBackup(const std::string& file) {
    const std::string backup = PaletteBackupName(file);
    if (KoSameFile(backup, file)) return true;  // the file is its own backup name
    const KoFileStatus status = KoFileStatus::Query(backup.c_str());
    if (status.valid && status.readOnly) return false;
    return CopyWholeFile(file, backup);
}

}  // namespace

std::optional<std::string> KoPaletteProjectPorts::ChooseSaveName(const std::string& /*currentFile*/) {
    return std::nullopt;
}

std::string PaletteBackupName(const std::string& fileName) {
    KoFileNameParts parts = KoFileNameParts::Split(fileName);
    if (parts.ext.size() < 3)
        parts.ext = ".~pf";
    else
        parts.ext[1] = '~';
    return parts.Join();
}

std::string DefinitionFileOf(const std::string& paletteFile) {
    return paletteFile.empty() ? std::string() : SetExt(paletteFile.c_str(), ".def");
}

KoPaletteProject::KoPaletteProject(KoPaletteProjectPorts* ports)
    : ports_(ports ? ports : &NoPorts()), table_(this) {}

KoPaletteProject::~KoPaletteProject() = default;

KoPaletteProject::FileStamp KoPaletteProject::FileStamp::Of(const std::string& file) {
    FileStamp stamp;
    struct stat st {};
    if (file.empty() || stat(KoResolvePath(file).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return stamp;
    stamp.valid = true;
    stamp.device = static_cast<uint64_t>(st.st_dev);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    stamp.size = static_cast<uint64_t>(st.st_size);
    stamp.seconds = static_cast<int64_t>(st.st_mtim.tv_sec);
    stamp.nanoseconds = static_cast<int64_t>(st.st_mtim.tv_nsec);
    return stamp;
}

void KoPaletteProject::SetPorts(KoPaletteProjectPorts* ports) {
    ports_ = ports ? ports : &NoPorts();
}

std::string KoPaletteProject::GetDefFileName() const {
    return DefinitionFileOf(currentFile_);
}

std::string KoPaletteProject::DefinitionPath() const {
    const std::string def = GetDefFileName();
    return def.empty() ? std::string() : projectDir_ + NameOf(def);
}

std::string KoPaletteProject::ResolveFileName(const std::string& name) {
    if (name.empty()) return {};
    const std::string passedFolder = FolderOf(name);
    const std::string placed = passedFolder.empty() ? projectDir_ + name : name;
    const std::string full = Kovra::ExtractLongFileName(placed, false);
    if (projectDir_.empty() || passedFolder != projectDir_) projectDir_ = FolderOf(full);
    return full;
}

void KoPaletteProject::LoadPaletteFile() {
    if (currentFile_.empty()) return;
    const std::string file = projectDir_ + NameOf(currentFile_);
    Kovra::KoDateTime age;
    const bool dated = Kovra::ReadFileAge(file, age);
    if (dated && !fileDate_.Empty() && age == fileDate_) return;
    fileDate_ = dated ? age : Kovra::KoDateTime{};

    file_.reset();
    // Taken before the read: a change while reading makes the kept copy stale
    // and asks before the next save writes over it.
    const FileStamp stamp = FileStamp::Of(file);
    version_ = KoFileStatus::Query(file.c_str());
    auto read = std::make_unique<KoMemIniFile>(file);
    const KoMemIniFile& ini = *read;
    groups_.Clear();
    table_.Clear();
    KoPalNode* project = groups_.Add(nullptr, SetExt(NameOf(currentFile_).c_str(), ".prj"), kImageProject);

    Kovra::KoStringList keys;
    std::map<std::string, KoPalNode*> groupsByKey;  // keys compared exactly
    ini.ReadSection("Group", &keys);
    for (const auto& key : keys) {
        if (!StartsWithNoCase(key.text, "Group") || groupsByKey.count(key.text)) continue;
        groupsByKey[key.text] = groups_.Add(project, ini.ReadName("Group", key.text), kImageGroup);
    }

    table_.ReadIni(&ini);
    std::map<std::string, KoPalNode*> defaultGroups;  // for group keys [Group] lacks
    ini.ReadSection("Palette", &keys);
    for (const auto& key : keys) {
        auto palette = std::make_unique<KoPaletteData>();
        if (!palette->ReadIni(&ini, key.text)) continue;
        const std::string groupKey = ini.ReadString(key.text, "Group", "Group0");
        if (groupKey.empty()) continue;
        KoPalNode* group = nullptr;
        if (const auto it = groupsByKey.find(groupKey); it != groupsByKey.end()) {
            group = it->second;
        } else if (const auto d = defaultGroups.find(groupKey); d != defaultGroups.end()) {
            group = d->second;
        } else {
            group = groups_.Insert(project, 0, PaletteText(kStrDefaultGroup), kImageGroup);
            defaultGroups[groupKey] = group;
        }
        // Colours filed under a section that the palette's number does not
        // name (Palette05 for id 5, or an id another palette holds) are taken
        // now, while this file is at hand; a later save writes them under
        // the palette's own section.
        if (table_.Find(palette->Id()) || !KoIniNameEqual(palette->GetSectionName(), key.text))
            palette->LoadEntries(ini);
        KoPaletteData* added = table_.AddPalette(palette);
        if (!added) continue;
        groups_.Add(group, added->Name(), PaletteImage(added), added);
        group->SetExpanded(true);
    }
    project->SetExpanded(true);
    if (stamp.valid) {
        file_ = std::move(read);
        fileStamp_ = stamp;
    }
}

void KoPaletteProject::Reset() {
    projectDir_.clear();
    currentFile_.clear();
    fileDate_ = {};
    defDate_ = {};
    file_.reset();
    fileStamp_ = {};
    version_ = {};
    groups_.Clear();
    table_.Clear();
}

void KoPaletteProject::CloseFile() {
    ports_->CloseEditors();
    undo_.Clear();
    Reset();
    screens_.Clear();
    ports_->ProjectClosed();
    ports_->UpdateActionStates();
}

bool KoPaletteProject::NewFile(const std::string& name, bool quiet) {
    CloseFile();
    bool ok = false;
    try {
        const std::string resolved = ResolveFileName(name);
        if (!resolved.empty()) {
            currentFile_ = resolved;
            LoadPaletteFile();
            KoPalNode* group = groups_.Insert(groups_.Root(), 0, PaletteText(kStrDefaultGroup), kImageGroup);
            auto palette = std::make_unique<KoPaletteData>();
            palette->SetName(PaletteText(kStrSystemPalette));
            palette->SetFlags(kPalFlagSystem);
            if (palette->Generate(kModeSystem)) {
                KoPalNode* node = groups_.Add(group, palette->Name(), PaletteImage(palette.get()));
                if (KoPaletteData* added = table_.AddPalette(palette)) {
                    node->SetData(added);
                    group->SetExpanded(true);
                    ok = true;
                } else {
                    groups_.Delete(node);
                }
            }
        }
    } catch (const std::exception&) {
        // A file that could not be read leaves no half-read project behind;
        // the failure is message 1 below (the environment's quiet start
        // reports it itself).
        Reset();
        ok = false;
    }
    ports_->SelectFirstNode();
    if (!ok && !quiet) Report(kMsgCreateFile, name);
    ports_->UpdateActionStates();
    return ok;
}

bool KoPaletteProject::OpenFile(const std::string& name, bool quiet) {
    CloseFile();
    bool ok = false;
    std::string resolved;
    try {
        resolved = ResolveFileName(name);
        if (IsRegularFile(resolved)) {
            currentFile_ = resolved;
            LoadPaletteFile();
            ports_->SelectFirstNode();
            ok = true;
        }
    } catch (const std::exception&) {
        // Reported as message 2 below, unless the caller asked for quiet.
        ok = false;
    }
    if (ok) {
        ports_->RebuildScreens();
    } else {
        Reset();
        if (!quiet) Report(kMsgOpenFile, resolved);
    }
    ports_->UpdateActionStates();
    return ok;
}

std::unique_ptr<KoMemIniFile> KoPaletteProject::ReadForSave(const std::string& file,
                                                            const std::string& from) {
    std::unique_ptr<KoMemIniFile> ini;
    // The current file, unchanged since it was read or saved, is not read
    // again. The save takes the kept object: a save that fails leaves none,
    // and the next one reads the file.
    if (file_ && fileStamp_.valid && KoSameFile(from, currentFile_) && FileStamp::Of(from) == fileStamp_) {
        fileStamp_ = {};
        ini = std::move(file_);
    } else {
        ini = std::make_unique<KoMemIniFile>(from);
    }
    if (!KoSameFile(file, from)) ini->SetFileName(file);
    return ini;
}

bool KoPaletteProject::WritePaletteFile(const std::string& file, const std::string& from) {
    // Read, changed and written under the file's lock.
    const KoFileLock lock(file);
    if (!lock.Good()) return false;
    if (IsRegularFile(file) && !MakeBackup(file)) return false;

    std::unique_ptr<KoMemIniFile> written = ReadForSave(file, from);
    KoMemIniFile& ini = *written;
    ini.EraseSection("Group");
    ini.EraseSection("Palette");
    ini.WriteString("Default", kVersionKey, kVersion);
    ini.WriteString("Group", kVersionKey, kVersion);
    ini.WriteString("Palette", kVersionKey, kVersion);

    std::map<const KoPalNode*, std::string> groupKeys;
    bool ok = true;
    groups_.ForEach([&](KoPalNode* node) {
        if (!ok || node->Kind() != kKindPalette) return;
        const KoPalNode* group = node->Parent();
        const KoPaletteData* palette = node->Data();
        if (!group || group->Kind() != kKindGroup || !palette) {
            ok = false;
            return;
        }
        auto [key, first] = groupKeys.try_emplace(group);
        if (first) {
            key->second = "Group" + std::to_string(groupKeys.size() - 1);
            ini.WriteString("Group", key->second, group->Text());
        }
        const std::string section = palette->GetSectionName();
        ini.WriteString("Palette", section, palette->Name());
        if (palette->HasEntries()) {
            ini.EraseSection(section);
            ini.WriteString(section, "Group", key->second);
            if (!palette->WriteIni(&ini)) ok = false;
        } else {
            // Never loaded: the colours stay in the file as they are.
            ini.WriteString(section, "Group", key->second);
        }
    });
    if (!ok) return false;
    table_.WriteIni(&ini);
    if (!ini.UpdateFile()) return false;
    // What the current file now holds.
    if (KoSameFile(file, currentFile_)) {
        fileStamp_ = FileStamp::Of(file);
        file_ = fileStamp_.valid ? std::move(written) : nullptr;
        version_ = KoFileStatus::Query(file.c_str());
    }
    return true;
}

bool KoPaletteProject::MayWriteOver(const std::string& file) {
    if (!KoSameFile(file, currentFile_)) return true;
    const KoFileStatus now = KoFileStatus::Query(file.c_str());
    // A file deleted meanwhile is written anew; what is no file fails the save.
    if (!now.valid || !now.regular || version_.SameVersion(now)) return true;
    const int answer = Kovra::ResMessageBox(kMsgOverwriteChanged, {ShownName(currentFile_)},
                                            Kovra::kMbYesNo | Kovra::kMbIconQuestion);
    return answer == Kovra::kIdYes;
}

bool KoPaletteProject::SaveFile(const std::string& name, bool quiet) {
    if (name.empty()) return SaveAs(quiet);
    const std::string file = Kovra::ExtractLongFileName(name, false);
    return SaveFileFrom(file, file, name, quiet);
}

bool KoPaletteProject::SaveFileFrom(const std::string& file, const std::string& from,
                                    const std::string& shown, bool quiet) {
    // Another program's version of the file stays unless the user says so;
    // the project keeps its changes.
    if (!MayWriteOver(file)) {
        ports_->UpdateActionStates();
        return false;
    }
    ports_->StoreActiveEditor();
    bool ok = false;
    try {
        ok = WritePaletteFile(file, from);
    } catch (const std::exception&) {
        // Reported as message 5 below, unless the caller asked for quiet.
        ok = false;
    }
    if (ok) {
        undo_.Clear();
        if (KoSameFile(file, currentFile_)) {
            Kovra::KoDateTime age;
            fileDate_ = Kovra::ReadFileAge(file, age) ? age : Kovra::KoDateTime{};
        }
    } else if (!quiet) {
        Report(kMsgWriteFile, shown);
    }
    ports_->UpdateActionStates();
    return ok;
}

bool KoPaletteProject::SaveAs(bool quiet) {
    const std::optional<std::string> chosen = ports_->ChooseSaveName(currentFile_);
    if (!chosen) return true;
    const std::string target = Kovra::ExtractLongFileName(*chosen, false);
    if (target.empty()) {
        if (!quiet) Report(kMsgWriteFile, *chosen);
        return false;
    }
    // The file the palettes not yet loaded still live in: the current file
    // as it is on disk (an untitled project that was never saved has none).
    const std::string old = IsRegularFile(currentFile_) ? currentFile_ : std::string();
    // The same file under another spelling or through a link is the same file.
    if (!old.empty() && KoSameFile(target, old)) return true;  // nothing to write; still modified

    // The new file starts from the old one, where the palettes never loaded
    // still live; an untitled project never saved starts afresh. Nothing is
    // copied or deleted under the new name first: a failed save leaves the
    // file that stands there as it was, and the project keeps its name.
    const bool saved = SaveFileFrom(target, old, *chosen, true);
    const bool opened = saved && OpenFile(target, true);
    if (!opened && !quiet) Report(kMsgWriteFile, *chosen);
    return opened;
}

bool KoPaletteProject::Save() {
    if (currentFile_.empty()) return false;
    if (strcasecmp(NameOf(currentFile_).c_str(), kUntitledName) == 0) return SaveFile({}, false);
    return SaveFile(currentFile_, false);
}

}  // namespace KoPalEdt
