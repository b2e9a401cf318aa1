// The document's three files: loading the variable file into the Groups tree
// and the variable table, the text-list file's groups and names into the
// Texts tree, the cross reference from the definition file, and the save.
//
// The variable file (.kvf), as a save leaves it:
//
//   [Default]   Version=1.0, VarLastId=<last id given>
//   [Group]     Version=1.0, Group<n>=<group name>  (groups holding variables,
//                                                    numbered in tree order)
//   [Variable]  Version=1.0, Variable<id>=<name>    (in tree order)
//   [Variable<id>]  Group=Group<n>, Index=-1, the variable's own keys
//
// The definition file gets [Variable] <name>=-1 for every variable; the
// text-list file [Group] and [Textlist] from the Texts tree and each list's
// Group key.
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <map>
#include <unordered_map>

#include "components/koresource.h"
#include "editors/common/kobackup.h"
#include "editors/common/kodeffile.h"
#include "editors/common/koeditorguard.h"
#include "editors/common/koinifile.h"
#include "editors/variables/model/kocolortable.h"
#include "editors/variables/model/kokindfactories.h"
#include "editors/variables/model/kovardocument.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovarpaths.h"
#include "editors/variables/model/kovarstrings.h"
#include "editors/variables/model/kovartext.h"
#include "support/filestatus.h"
#include "support/kofilelock.h"
#include "support/kooutputfile.h"
#include "support/textfile.h"

namespace KoVarEdt {

namespace {

const char* const kVersionKey = "Version";
const char* const kVersion = "1.0";
const char* const kGroupSection = "Group";
const char* const kVariableSection = "Variable";
const char* const kTextlistSection = "Textlist";
const char* const kDefaultSection = "Default";
const char* const kGroupKey = "Group";
const char* const kFirstGroup = "Group0";

// Whether a loader must read the file: its date differs from the one
// remembered (which then takes the new one), or cannot be read at all.
bool FileChanged(const std::string& file, Kovra::KoDateTime& remembered) {
    Kovra::KoDateTime age;
    if (!Kovra::ReadFileAge(file, age)) return true;
    if (age == remembered) return false;
    remembered = age;
    return true;
}

// The file as the loaders read it: an unreadable file reads as empty.
std::unique_ptr<KoMemIniFile> ReadForLoading(const std::string& file) {
    try {
        return std::make_unique<KoMemIniFile>(file);
    } catch (const std::exception&) {
        KoRethrowSevere();
        return std::make_unique<KoMemIniFile>(std::string());
    }
}

// The group nodes of a file's [Group] by their keys (compared exactly);
// a key the file lacks gets its own "Default" group placed first.
class GroupNodes {
public:
    GroupNodes(KoVarTree& tree, KoVarNode* root) : tree_(tree), root_(root) {}

    // Every key of [Group] beginning with "Group", in file order.
    void Read(const KoMemIniFile& ini) {
        Kovra::KoStringList keys;
        ini.ReadSection(kGroupSection, &keys);
        for (const Kovra::KoStringList::Item& key : keys) {
            if (!StartsWithNoCase(key.text, kGroupSection) || nodes_.count(key.text)) continue;
            nodes_[key.text] = tree_.Add(root_, ini.ReadName(kGroupSection, key.text), kNodeGroup);
        }
    }
    KoVarNode* For(const std::string& key) {
        KoVarNode*& node = nodes_[key];
        if (!node) node = tree_.Insert(root_, 0, Kovra::ResLoadStr(kStrDefaultGroup), kNodeGroup);
        return node;
    }

private:
    KoVarTree& tree_;
    KoVarNode* root_;
    std::unordered_map<std::string, KoVarNode*> nodes_;
};

// Group keys given in tree order, anew for each save.
class GroupKeys {
public:
    // The key of the group node; a new key is entered into [Group] with the
    // group's text.
    const std::string& For(const KoVarNode* group, KoMemIniFile& ini) {
        auto [it, fresh] = keys_.try_emplace(group);
        if (fresh) {
            it->second = kGroupKey + KoIntText(static_cast<int64_t>(keys_.size()) - 1);
            ini.WriteString(kGroupSection, it->second, KoIniValue(group->Text()));
        }
        return it->second;
    }

private:
    std::map<const KoVarNode*, std::string> keys_;
};

// Adds the file to the set only when its text changes, so that a definition
// file nothing changed in keeps its date.
bool AddWhenChanged(const KoMemIniFile& ini, KoOutputSet& files) {
    std::string old;
    if (KoReadWholeFile(KoResolvePath(ini.Path()), old) && old == ini.FormatIniText()) return true;
    return ini.AddTo(files);
}

void WriteVersions(KoMemIniFile& ini, const char* third) {
    ini.WriteString(kDefaultSection, kVersionKey, kVersion);
    ini.WriteString(kGroupSection, kVersionKey, kVersion);
    ini.WriteString(third, kVersionKey, kVersion);
}

}  // namespace

// --- Loading ---

void KoVarDocument::LoadVarFile() {
    if (varFileName_.empty()) return;
    const std::string file = ProjectFile(varFileName_);
    if (!FileChanged(file, varFileDate_)) return;
    // Before the read: a change while reading asks before the next save.
    varFileVersion_ = KoFileStatus::Query(file.c_str());

    int32_t terminal = -1;
    try {
        terminal = ReadProjectDefine(ProjectFile(GetDefFileName()), kDefineTerminal);
    } catch (const std::exception&) {
        // An unreadable definition file names no terminal: the class stays.
        KoRethrowSevere();
        terminal = -1;
    }
    if (IsEightBitTerminal(terminal)) {
        SetTerminalModel(terminal);
        SetTerminalClass(kClass8);
    } else {
        SetTerminalModel(750);
        SetTerminalClass(kClass16);
    }

    Kovra::KoTreeNodesUpdate update(&Groups(), true);
    KoVarNode* root = Groups().Add(nullptr, WithExtension(Kovra::NameOf(varFileName_), ".prj"), kNodeProject);
    // The file is read once: the variables' parameters and colours, loaded
    // later, come from the same reading while the file stays as it is.
    std::unique_ptr<KoMemIniFile> own;
    const KoMemIniFile* ini = file == variableTable_.GetVarFileName() ? variableTable_.VarFile() : nullptr;
    if (!ini) {
        own = ReadForLoading(file);
        ini = own.get();
    }
    GroupNodes groups(Groups(), root);
    groups.Read(*ini);
    variableTable_.ReadIni(ini);

    Kovra::KoStringList keys;
    ini->ReadSection(kVariableSection, &keys);
    for (const Kovra::KoStringList::Item& key : keys) {
        auto variable = std::make_unique<KoVariable>();
        if (!variable->ReadIni(ini, key.text)) continue;
        const std::string groupKey = ini->ReadString(key.text, kGroupKey, kFirstGroup);
        if (groupKey.empty()) continue;
        KoVarNode* group = groups.For(groupKey);
        KoVariable* added = variableTable_.AddVariable(std::move(variable));
        if (!added) continue;
        // A section its variable's id does not name (Variable05, or an id
        // another variable holds): its parameters and colours are taken now,
        // while this file is at hand; the save writes them under the id.
        if (!KoSameText(added->GetSectionName(), key.text)) {
            if (KoParams* params = added->GetParams()) params->ReadIni(ini, key.text);
            if (KoColorTable* colors = added->GetColorTable()) colors->ReadIni(ini, key.text);
        }
        KoVarNode* node = Groups().Add(group, added->GetName(), kNodeVariable);
        node->SetVariable(added);
        group->SetExpanded();
    }
    root->SetExpanded();
}

void KoVarDocument::LoadTextFile() {
    const std::string name = textTable_.GetFileName();
    if (name.empty()) return;
    const std::string file = ProjectFile(name);
    if (!FileChanged(file, textFileDate_)) return;
    // The version a save may write over, unless lists read from an older
    // one are held in memory: the save would write them back over the new
    // one's, so it asks.
    if (textTable_.Lists().empty()) textFileVersion_ = KoFileStatus::Query(file.c_str());

    Kovra::KoTreeNodesUpdate update(&Texts(), true);
    KoVarNode* root = Texts().Add(nullptr, WithExtension(Kovra::NameOf(varFileName_), ".prj"), kNodeProject);
    const std::unique_ptr<KoMemIniFile> ini = ReadForLoading(file);
    GroupNodes groups(Texts(), root);
    groups.Read(*ini);
    textTable_.ReadDefaults(ini.get());

    Kovra::KoStringList keys;
    ini->ReadSection(kTextlistSection, &keys);
    for (const Kovra::KoStringList::Item& key : keys) {
        int32_t id = -1;
        if (!StartsWithNoCase(key.text, kTextlistSection) ||
            !KoParseInt32(std::string_view(key.text).substr(8), id) || id < 0 || id > kMaxTextId)
            continue;
        const std::string groupKey = ini->ReadString(key.text, kGroupKey, kFirstGroup);
        if (groupKey.empty()) continue;
        KoVarNode* group = groups.For(groupKey);
        KoVarNode* node = Texts().Add(group, ini->ReadName(kTextlistSection, key.text), kNodeTextList);
        node->SetListId(id);
        group->SetExpanded();
    }
    root->SetExpanded();
}

void KoVarDocument::BuildCrossReference() {
    const std::string name = GetDefFileName();
    if (name.empty()) return;
    const std::string file = ProjectFile(name);
    if (!FileChanged(file, defFileDate_)) return;

    Kovra::KoTreeNodesUpdate screensUpdate(&Screens(), true);
    Kovra::KoTreeNodesUpdate variablesUpdate(&Variables(), true);
    const std::string rootText = WithExtension(Kovra::NameOf(varFileName_), ".prj");
    KoVarNode* screensRoot = Screens().Add(nullptr, rootText, kNodeProject);
    KoVarNode* variablesRoot = Variables().Add(nullptr, rootText, kNodeProject);

    std::unordered_map<const KoVariable*, KoVarNode*> variableNodes;
    Groups().ForEach([&](KoVarNode* n) {
        if (n->Kind() != kNodeVariable) return;
        KoVarNode* node = Variables().Add(variablesRoot, n->Text(), kNodeVariable);
        node->SetVariable(n->Variable());
        if (n->Variable()) variableNodes.emplace(n->Variable(), node);
    });

    // One reading of the definition file serves every screen.
    const std::unique_ptr<KoMemIniFile> ini = ReadForLoading(file);
    Kovra::KoStringList screens;
    ReadFileKindEntries(*ini, kKindScreen, &screens);
    Kovra::KoStringList items;
    for (const Kovra::KoStringList::Item& screen : screens) {
        KoVarNode* screenNode = Screens().Add(screensRoot, screen.text, kNodeScreen);
        ReadUseVariable(*ini, screen.text, &items);
        for (const Kovra::KoStringList::Item& item : items) {
            KoVariable* variable = variableTable_.FindBySection(item.text);
            if (!variable) continue;
            Screens().Add(screenNode, variable->GetName(), kNodeVariable)->SetVariable(variable);
            const auto it = variableNodes.find(variable);
            if (it != variableNodes.end())
                Variables().Add(it->second, screen.text, kNodeScreen)->SetScreenNode(screenNode);
        }
        screenNode->SetExpanded();
    }
    screensRoot->SetExpanded();
}

// --- Saving ---

bool KoVarDocument::MayWriteOver(const std::string& name) {
    if (!HasDocument() || !KoSameFile(name, varFileName_)) return true;
    const std::pair<std::string, const KoFileStatus*> files[] = {{varFileName_, &varFileVersion_},
                                                                 {GetTextFileName(), &textFileVersion_}};
    for (const auto& [file, version] : files) {
        const KoFileStatus now = KoFileStatus::Query(ProjectFile(file).c_str());
        // A file deleted meanwhile is written anew; what is no file fails the save.
        if (!now.valid || !now.regular || version->SameVersion(now)) continue;
        const int answer = ShowMessageBox(Kovra::ResFmtLoadStr(kMsgOverwriteChanged, {file}),
                                          Kovra::kMbYesNo | Kovra::kMbIconQuestion);
        if (answer != Kovra::kIdYes) return false;
    }
    return true;
}

bool KoVarDocument::SaveFile(const std::string& name, bool quiet) {
    if (name.empty()) return SaveFileAs(quiet);
    const std::string file = Kovra::ExtractLongFileName(name, false);
    // Another program's version stays unless the user says so; the document
    // keeps its changes.
    if (!file.empty() && !MayWriteOver(file)) {
        UpdateActionStates();
        return false;
    }
    const bool saved = !file.empty() && WriteFiles(file, file);
    if (!saved && !quiet) ReportFile(kMsgWriteFile, name);
    UpdateActionStates();
    return saved;
}

bool KoVarDocument::SaveFileAs(bool quiet) {
    const std::optional<std::string> chosen = view_->ChooseSaveName(
        Kovra::ResLoadStr(kStrVarFileExt), Kovra::ResLoadStr(kStrVarFileFilter), varFileName_);
    if (!chosen) return true;
    // A symbolic link is saved as the file it leads to, and the text-list and
    // definition files are that file's own.
    const std::string chosenFile = Kovra::ExtractLongFileName(*chosen, false);
    const std::string target = chosenFile.empty()
                                   ? chosenFile
                                   : Kovra::ExtractLongFileName(KoOutputFile::FollowLinks(chosenFile), false);
    if (target.empty()) {
        if (!quiet) ReportFile(kMsgWriteFile, *chosen);
        return false;
    }
    // The document's own file, under any name: an ordinary save.
    if (HasDocument() && KoSameFile(target, varFileName_)) return SaveFile(varFileName_, quiet);

    // Parameters, colours and text lists never loaded since the document was
    // opened live only in its files on disk: the new files start from them.
    // An untitled document never saved has none, and starts afresh.
    const std::string old = Kovra::IsRegularFile(varFileName_) ? varFileName_ : std::string();
    const bool saved = WriteFiles(target, old);
    UpdateActionStates();
    if (!saved) {
        // The failed save left every file under the new name as it was.
        if (!quiet) ReportFile(kMsgWriteFile, *chosen);
        return false;
    }
    // The saved files hold the document now; a failure to reopen them keeps
    // them.
    const bool opened = CloseFile() && OpenFile(target, true);
    if (!opened && !quiet) ReportFile(kMsgOpenFile, target);
    return opened;
}

bool KoVarDocument::WriteFiles(const std::string& name, const std::string& from) {
    // In the order their backups are made.
    const std::string targets[] = {name, WithExtension(name, ".ktf"), WithExtension(name, ".def")};
    const std::string& varTarget = targets[0];
    const std::string& textTarget = targets[1];
    const std::string& defTarget = targets[2];
    // The files are read and written under their locks, taken in name
    // order so that two saves never wait for each other.
    std::vector<std::string> lockOrder{varTarget, textTarget, defTarget};
    std::sort(lockOrder.begin(), lockOrder.end());
    std::vector<std::unique_ptr<KoFileLock>> locks;
    for (const std::string& path : lockOrder) {
        locks.push_back(std::make_unique<KoFileLock>(path));
        if (!locks.back()->Good()) return false;
    }

    std::unique_ptr<KoMemIniFile> vars;
    std::unique_ptr<KoMemIniFile> texts;
    std::unique_ptr<KoMemIniFile> defs;
    try {
        // The document's own file, still as it was read, is not parsed again.
        const KoMemIniFile* read =
            !from.empty() && from == variableTable_.GetVarFileName() ? variableTable_.VarFile() : nullptr;
        vars = read ? KoMemIniFile::CopyOf(*read) : std::make_unique<KoMemIniFile>(from);
        // Save As reads the old text-list file only when it is a file.
        const std::string fromText = from == name ? textTarget : WithExtension(from, ".ktf");
        texts = std::make_unique<KoMemIniFile>(
            from == name || Kovra::IsRegularFile(fromText) ? fromText : std::string());
        vars->SetFileName(varTarget);
        texts->SetFileName(textTarget);
        // The definition file is the user's: its comments and blank lines stay.
        defs = std::make_unique<KoMemIniFile>(defTarget, KoIniLayout::Keep);
    } catch (const std::exception&) {
        // The answer false is the failed save the caller reports.
        return false;
    }
    // The document's own files that are the versions last read or written
    // are those versions again when a failed commit puts them back.
    const bool own = KoSameFile(name, varFileName_);
    const bool varKnown = own && varFileVersion_.SameVersion(KoFileStatus::Query(varTarget.c_str()));
    const bool textKnown = own && textFileVersion_.SameVersion(KoFileStatus::Query(textTarget.c_str()));
    // No file is written without its backup.
    for (const std::string& target : targets)
        if (Kovra::IsRegularFile(target) && !CopyFileSic(target)) return false;

    bool ok = true;
    std::vector<KoVariable*> written;
    const KoUndoLive live = UndoLive();
    try {
        if (KoVarEditorPage* page = ActiveEditor()) page->CommitEdit();

        vars->EraseSection(kGroupSection);
        vars->EraseSection(kVariableSection);
        WriteVersions(*vars, kVariableSection);
        variableTable_.WriteIni(vars.get());
        // The lists stay cached until the whole save succeeded.
        ok = textTable_.WriteLists(texts.get());

        GroupKeys groupKeys;
        Groups().ForEach([&](KoVarNode* n) {
            if (!ok || n->Kind() != kNodeVariable || !n->Variable()) return;
            KoVariable* variable = n->Variable();
            const std::string section = variable->GetSectionName();
            if (const KoVarNode* group = n->Parent())
                vars->WriteString(section, kGroupKey, groupKeys.For(group, *vars));
            else
                vars->DeleteKey(section, kGroupKey);
            vars->WriteInteger(section, "Index", -1);
            defs->WriteInteger(kVariableSection, variable->GetName(), -1);
            if (variable->WriteIni(vars.get(), /*deferred*/ true))
                written.push_back(variable);
            else
                ok = false;
        });

        if (ok) {
            texts->EraseSection(kGroupSection);
            texts->EraseSection(kTextlistSection);
            WriteVersions(*texts, kTextlistSection);
            GroupKeys listGroupKeys;
            Texts().ForEach([&](KoVarNode* n) {
                if (n->Kind() != kNodeTextList || n->ListId() < 0) return;
                const std::string section = KoTextTable::GetSectionName(n->ListId());
                if (const KoVarNode* group = n->Parent())
                    texts->WriteString(section, kGroupKey, listGroupKeys.For(group, *texts));
                else
                    texts->DeleteKey(section, kGroupKey);
                texts->WriteString(kTextlistSection, section, KoIniValue(n->Text()));
            });
            // What the deleted variables and lists left goes with this save.
            RemoveDeletedSections(undoStack_, live, *vars, *texts);
        }
        // Each file is written in full before the first takes its name, so
        // that a save cut off leaves the project's files all old or all new.
        KoOutputSet files;
        ok = ok && vars->AddTo(files) && texts->AddTo(files);
        ok = ok && AddWhenChanged(*defs, files) && files.Commit();
    } catch (const std::exception&) {
        // Reported with the file as a failed save.
        ok = false;
    }
    textTable_.ForgetTextFile();

    if (!ok) {
        // Nothing of the save is on disk: a failed commit put back every file
        // it had replaced. Copying the backups back would give untouched
        // files new dates, which the window would take for another program's
        // change. A file put back as a copy is the document's own version.
        if (varKnown) varFileVersion_ = KoFileStatus::Query(varTarget.c_str());
        if (textKnown) textFileVersion_ = KoFileStatus::Query(textTarget.c_str());
        return false;
    }

    bool queued = true;
    for (KoVariable* variable : written)
        queued = variable->FinishWrite(name) && queued;
    queued = QueueDeleteCommands(undoStack_, name, live) && queued;
    // The project is saved; the font editor's commands that could not be
    // written are lost, and the user is told.
    if (!queued) ReportFile(kMsgWriteFile, CommandFileName(name));
    ClearUndo(false);
    textTable_.Clear();
    // What the document's own files are now.
    if (own) {
        varFileVersion_ = KoFileStatus::Query(name.c_str());
        textFileVersion_ = KoFileStatus::Query(textTarget.c_str());
    }
    Kovra::KoDateTime age;
    if (strcasecmp(name.c_str(), varFileName_.c_str()) == 0 && Kovra::ReadFileAge(name, age))
        varFileDate_ = age;
    if (strcasecmp(textTarget.c_str(), GetTextFileName().c_str()) == 0 && Kovra::ReadFileAge(textTarget, age))
        textFileDate_ = age;
    return true;
}

}  // namespace KoVarEdt
