#include "editors/source/model/kosrcdocument.h"

#include <utility>

#include "components/koresource.h"
#include "editors/common/kofilepaths.h"
#include "editors/source/model/kosrcedit.h"
#include "editors/source/model/kosrcfile.h"
#include "editors/source/model/kosrcsettings.h"
#include "editors/source/model/kosrcstrings.h"
#include "support/koclock.h"
#include "support/koprofile.h"

namespace KoSrcEdt {

KoSrcDocument::KoSrcDocument(KoSrcTextView& view) : view_(view) {}

std::string KoSrcDocument::ConfigDir() const {
    return configDir_.empty() ? KoConfigDir() : configDir_;
}

void KoSrcDocument::SetLanguage(KoSrcLanguage language) {
    if (language == language_) return;
    language_ = language;
    // The templates and auto-replace list belong to the language.
    LoadSettings();
}

void KoSrcDocument::LoadSettings() {
    const std::string dir = ConfigDir();
    templates_ = LoadTemplates(SettingsFileName(dir, 't', language_), language_);
    autoReplace_ = LoadAutoReplace(SettingsFileName(dir, 'a', language_), language_);
}

bool KoSrcDocument::SaveSettings(std::vector<std::string>* failed) const {
    if (language_ == KoSrcLanguage::None) return false;
    const std::string dir = ConfigDir();
    const std::string templatesFile = SettingsFileName(dir, 't', language_);
    const std::string wordsFile = SettingsFileName(dir, 'a', language_);
    const bool templates = SaveTemplates(templatesFile, templates_);
    const bool words = SaveAutoReplace(wordsFile, autoReplace_);
    if (failed && !templates) failed->push_back(templatesFile);
    if (failed && !words) failed->push_back(wordsFile);
    return templates && words;
}

KoExpandContext KoSrcDocument::Context() const {
    KoExpandContext context;
    context.record = &template_;
    context.sourcePath = fileName_;
    if (defFile_) context.defFile = defFile_();
    context.programDir = programDir_;
    context.now = KoNow();
    context.fileExists = [](const std::string& path) { return Kovra::IsRegularFile(path); };
    return context;
}

std::string KoSrcDocument::ExpandPlaceholders(const std::string& text) const {
    return KoSrcEdt::ExpandPlaceholders(text, Context());
}

void KoSrcDocument::NewFile() {
    LoadSettings();
    const KoCodeTemplate* header = FindTemplate(templates_, "mhdr");
    const KoTemplateInsert text = TemplateInsertion(header ? header->text : std::string(), "\n");
    view_.SetText(ExpandPlaceholders(text.text));
}

bool KoSrcDocument::LoadFile(const std::string& name) {
    std::string bytes;
    if (name.empty()) return false;
    // Taken before the read: a change during it shows as a change later.
    const KoFileStatus version = KoFileStatus::Query(name.c_str());
    if (!ReadSourceFile(name, &bytes)) return false;
    view_.SetText(bytes);
    fileName_ = name;
    fileVersion_ = version;
    Kovra::KoDateTime time;
    fileTime_ = ReadFileTime(&time) ? time : Kovra::KoDateTime{};
    LoadSettings();
    return true;
}

bool KoSrcDocument::ReadFileTime(Kovra::KoDateTime* time) const {
    return time && !fileName_.empty() && Kovra::ReadFileAge(fileName_, *time);
}

bool KoSrcDocument::MayWriteOver() const {
    const KoFileStatus now = KoFileStatus::Query(fileName_.c_str());
    // A missing file is written anew; another file (Save As) was asked
    // about by its dialog.
    if (!now.regular || now.fullPath != fileVersion_.fullPath || fileVersion_.SameVersion(now)) return true;
    return Kovra::ResMessageBox(kMsgSourceOverwrite, {fileName_}, Kovra::kMbYesNo | Kovra::kMbIconQuestion) ==
           Kovra::kIdYes;
}

bool KoSrcDocument::SaveFile() {
    newerFileKept_ = false;
    if (fileName_.empty()) return false;
    if (!MayWriteOver()) {
        newerFileKept_ = true;
        return false;
    }
    const std::string text = SaveTransform(view_.Text(), view_.LineEnd(), Context());
    // A failed write leaves the file and the text as they were.
    if (!WriteSourceFile(fileName_, text)) return false;
    return LoadFile(fileName_);
}

bool KoSrcDocument::SaveFileAs(const std::string& name) {
    if (name.empty()) return false;
    // The save expands the placeholders with the new name.
    std::string own = std::exchange(fileName_, name);
    if (SaveFile()) return true;
    fileName_ = std::move(own);
    return false;
}

bool KoSrcDocument::CheckFileTime() {
    Kovra::KoDateTime time;
    if (fileName_.empty() || !ReadFileTime(&time) || time == fileTime_) return false;
    // Stored first, so that No is not asked again until the file changes once more.
    fileTime_ = time;
    // Either answer is a choice made on this version: a save then asks nothing.
    fileVersion_ = KoFileStatus::Query(fileName_.c_str());
    if (Kovra::ResMessageBox(kMsgSourceChanged, {fileName_}, Kovra::kMbYesNo | Kovra::kMbIconQuestion) !=
        Kovra::kIdYes)
        return false;
    return LoadFile(fileName_);
}

}  // namespace KoSrcEdt
