// KoSrcDocument: one open source of the source editor. It owns what the
// window of the source shows or changes besides the text: the file name and
// its time on disk, the build's log name, the code assistant's template
// record, the language with its code templates and auto-replace list, and
// the last search. The text itself lives in the window's editor control,
// reached through KoSrcTextView; the control keeps its own undo history, so
// "modified" is the control's answer.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "components/kofilefuncs.h"
#include "editors/source/model/kosrcdefaults.h"
#include "editors/source/model/kosrcexpand.h"
#include "editors/source/model/kosrctemplate.h"
#include "support/filestatus.h"

namespace KoSrcEdt {

// The text a document works on: the window's editor control, faked by tests.
class KoSrcTextView {
public:
    virtual ~KoSrcTextView() = default;
    // The whole text as bytes.
    virtual std::string Text() const { return {}; }
    // New contents: the undo history is emptied, the text not modified.
    virtual void SetText(const std::string& /*bytes*/) {}
    // The line end new lines get (that of the text set).
    virtual std::string LineEnd() const { return "\n"; }
    // Changed since it was set.
    virtual bool IsModified() const { return false; }
};

// A search's options as the find dialog sets them.
struct KoSearchOptions {
    bool caseSensitive = false;
    bool wholeWord = false;
};

class KoSrcDocument {
public:
    // The view is not owned and must outlive the document.
    explicit KoSrcDocument(KoSrcTextView& view);

    // The definition file of the main window (none: no main window).
    void SetDefFileQuery(std::function<std::optional<std::string>()> query) { defFile_ = std::move(query); }
    // The program's folder, whose lib/ holds headers and code templates.
    void SetProgramDir(const std::string& dir) { programDir_ = dir; }
    const std::string& ProgramDir() const { return programDir_; }
    // The folder of the settings files (the user's configuration folder unless set).
    void SetConfigDir(const std::string& dir) { configDir_ = dir; }

    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& name) { fileName_ = name; }
    const Kovra::KoDateTime& FileTime() const { return fileTime_; }
    const std::string& LogName() const { return logName_; }
    void SetLogName(const std::string& name) { logName_ = name; }
    KoTemplate& Template() { return template_; }
    const KoTemplate& Template() const { return template_; }
    bool Modified() const { return view_.IsModified(); }

    // The language; a change brings the language's templates and list.
    KoSrcLanguage Language() const { return language_; }
    void SetLanguage(KoSrcLanguage language);
    const std::vector<KoCodeTemplate>& Templates() const { return templates_; }
    void SetTemplates(std::vector<KoCodeTemplate> templates) { templates_ = std::move(templates); }
    const std::vector<KoAutoReplace>& AutoReplaceList() const { return autoReplace_; }
    void SetAutoReplaceList(std::vector<KoAutoReplace> list) { autoReplace_ = std::move(list); }
    // The language's settings files read (defaults for a file that is
    // missing or not ours) and written; `failed` gets each file that could
    // not be written.
    void LoadSettings();
    bool SaveSettings(std::vector<std::string>* failed = nullptr) const;

    // What placeholders expand to now, and an expansion.
    KoExpandContext Context() const;
    std::string ExpandPlaceholders(const std::string& text) const;

    // A new source: the language's "mhdr" template, expanded, without its
    // caret mark, and the settings read.
    void NewFile();
    // Loads a file into the view; false (nothing changed) when it cannot be read.
    bool LoadFile(const std::string& name);
    // The file's time on disk; false without a name or when it cannot be read.
    bool ReadFileTime(Kovra::KoDateTime* time) const;
    // Saves the view's text: trailing blanks off every line, placeholders
    // expanded, the old file kept as its "~" backup; then loads it again.
    // False (file and text as they were) when the write fails. A file that
    // another program changed since the document read or wrote it is
    // written over only when the user answers Yes to the overwrite question;
    // No writes nothing (NewerFileKept).
    bool SaveFile();
    // Saves the view's text under another name (Save As), as SaveFile does.
    // The document takes the name only once the file under it holds the
    // text: a failed save leaves its own name, time and version, so that its
    // next save writes where it came from.
    bool SaveFileAs(const std::string& name);
    // The last save wrote nothing because the user kept the file on disk.
    bool NewerFileKept() const { return newerFileKept_; }
    // When the file changed on disk since it was loaded, saved or last
    // checked: asks whether to reload it (once per change) and reloads on
    // Yes. Either answer takes the file on disk as the one the document
    // knows. True when it was reloaded.
    bool CheckFileTime();

    // The last search, kept for Search Again.
    const std::string& LastSearch() const { return lastSearch_; }
    KoSearchOptions LastOptions() const { return lastOptions_; }
    void SetLastSearch(const std::string& text, KoSearchOptions options) {
        lastSearch_ = text;
        lastOptions_ = options;
    }

private:
    std::string ConfigDir() const;
    // Whether the save may write the file: yes unless the file on disk is
    // another version than the one read or written, and the user keeps it.
    bool MayWriteOver() const;

    KoSrcTextView& view_;
    std::function<std::optional<std::string>()> defFile_;
    std::string programDir_;
    std::string configDir_;
    std::string fileName_;
    Kovra::KoDateTime fileTime_{};
    KoFileStatus fileVersion_;  // the file as last read or written (none: never)
    bool newerFileKept_ = false;
    std::string logName_;
    KoTemplate template_;
    KoSrcLanguage language_ = KoSrcLanguage::None;
    std::vector<KoCodeTemplate> templates_;
    std::vector<KoAutoReplace> autoReplace_;
    std::string lastSearch_;
    KoSearchOptions lastOptions_;
};

}  // namespace KoSrcEdt
