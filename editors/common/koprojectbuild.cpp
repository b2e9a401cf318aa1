/*
 * Builds the editors' project trees as plain KoProjectItem values from a definition file and its
 * companion file. The constructor resolves the definition path and opens both files once;
 * BitmapScreens and TaskTrees only read them afterwards, walking sections key by key through Keys
 * and turning comma lists into names with the helpers in this file. Each tree is sorted at every
 * level with SortProjectItems before it is returned. In TaskTrees the screens are sorted first, so
 * that the tasks tree lists each task's screens in that order, and the modules are sorted before
 * their file names are appended.
 */
#include "editors/common/koprojectbuild.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "components/koformat.h"
#include "components/kostringlist.h"
#include "editors/common/kodeffile.h"
#include "editors/common/kofilepaths.h"
#include "editors/common/koinifile.h"
#include "support/filenames.h"
#include "support/textfile.h"

namespace Kovra {

namespace {

// Section names of the two files; KoMemIniFile matches them without regard to the case of a to z.
constexpr const char* kScreen = "Screen";
constexpr const char* kIncludeBitmap = "IncludeBitmap";
constexpr const char* kUseTask = "UseTask";
constexpr const char* kTask = "Task";
constexpr const char* kTaskComment = "TaskComment";
constexpr const char* kDefineTask = "DefineTask";
constexpr const char* kFiles = "Files";

// Only A to Z are lowered; every other byte is left as it is.
std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The text without the characters `drop` answers true for at both ends.
template <class Drop>
std::string Trim(const std::string& text, Drop drop) {
    // Both loops stop when begin meets end, so a text made only of dropped characters gives an
    // empty string.
    size_t begin = 0, end = text.size();
    while (begin < end && drop(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && drop(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// Blanks and control characters removed at both ends.
std::string TrimControls(const std::string& text) {
    // Every byte up to and including the space counts as a control; the cast to unsigned char
    // keeps bytes above 127 out of that range.
    return Trim(text, [](unsigned char c) { return c <= ' '; });
}

// Blanks and tabs removed at both ends.
std::string TrimBlanks(const std::string& text) {
    return Trim(text, [](unsigned char c) { return c == ' ' || c == '\t'; });
}

// Empty items are kept: "a,,b" gives "a", "", "b", an empty list gives one empty item, and a
// trailing comma gives a trailing empty item.
std::vector<std::string> SplitAtCommas(const std::string& list) {
    std::vector<std::string> items;
    size_t from = 0;
    for (;;) {
        const size_t comma = list.find(',', from);
        items.push_back(list.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return items;
}

// The section's key names in file order, copied out of the string list; a section without keys
// gives an empty vector.
std::vector<std::string> Keys(const KoMemIniFile& ini, const char* section) {
    KoStringList list;
    ini.ReadSection(section, &list);
    std::vector<std::string> keys;
    for (int i = 0; i < list.Count(); ++i)
        keys.push_back(list[i]);
    return keys;
}

// The INI file, or an empty one when it cannot be read.
std::unique_ptr<KoMemIniFile> OpenIni(const std::string& name) {
    // Only a read error is caught: the fallback object has no file name, so every read on it
    // answers its default.
    try {
        return std::make_unique<KoMemIniFile>(name);
    } catch (const KoIniReadError&) {
        return std::make_unique<KoMemIniFile>(std::string());
    }
}

KoProjectItem Item(std::string text, int image) {
    KoProjectItem item;
    item.text = std::move(text);
    item.image = image;
    return item;
}

}  // namespace

std::string ScreenNodeText(int32_t number, const std::string& screen) {
    // "%3.3d" pads to three digits, so 7 and "Main" give "007: Main"; when formatting fails the
    // number is written in plain decimal.
    return KoFormat("%3.3d", {number}).value_or(std::to_string(number)) + ": " + screen;
}

std::string ProjectRootText(const std::string& defFile) {
    // The folder is cut off before the extension is replaced: "proj/demo.def" gives "demo.prj".
    return SetExt(NameOf(KoSlashes(defFile)).c_str(), ".prj");
}

std::vector<std::string> ProjectBitmapReferences(const std::string& list) {
    std::vector<std::string> refs;
    for (const std::string& item : SplitAtCommas(list)) {
        const std::string ref = TrimControls(item);
        // The extension is compared in lower case, so "Logo.BMP" is kept while "logo.png" is not.
        if (!ref.empty() && LowerAscii(KoFileNameParts::Split(ref).ext) == ".bmp") refs.push_back(ref);
    }
    return refs;
}

std::vector<std::string> ProjectTaskNames(const std::string& list) {
    std::vector<std::string> names;
    for (const std::string& item : SplitAtCommas(list)) {
        const std::string name = TrimBlanks(item);
        // The first character is dropped whether or not it is "_": " _Start , _Stop" gives "Start"
        // and "Stop", and a lone "_" gives an empty name.
        names.push_back(name.empty() ? std::string() : name.substr(1));
    }
    return names;
}

KoProjectSource::KoProjectSource(const std::string& defFile) : defFile_(defFile) {
    // A bare name lies in the current folder (the INI class would look for
    // it in the configuration folder).
    resolved_ = KoResolvePath(defFile);
    // An empty resolved path is left empty, so OpenIni then gets an object with no file.
    if (!resolved_.empty() && FolderOf(resolved_).empty()) resolved_ = "./" + resolved_;
    def_ = OpenIni(resolved_);
    // The companion name is derived from the resolved path, so the companion is looked for beside
    // the definition file as it was actually read.
    companion_ = OpenIni(KoResolvePath(CompanionFileName(resolved_)));
}

KoProjectSource::~KoProjectSource() = default;

KoProjectItem KoProjectSource::Root(int image) const {
    // The root's text comes from the name as given, not from the resolved path.
    return Item(ProjectRootText(defFile_), image);
}

KoProjectItem KoProjectSource::BitmapScreens(const KoProjectImages& images) const {
    KoProjectItem root = Root(images.project);
    // Each [IncludeBitmap] key is a screen; its number comes from [Screen], and a missing number
    // gives "-001: <screen>".
    for (const std::string& screen : Keys(*def_, kIncludeBitmap)) {
        KoProjectItem node =
            Item(ScreenNodeText(def_->ReadInteger(kScreen, screen, -1), screen), images.screen);
        for (const std::string& ref : ProjectBitmapReferences(def_->ReadString(kIncludeBitmap, screen, ""))) {
            // The identifier the companion file gives the reference's ".kob"
            // file, looked up by its name without the folder.
            const KoFileNameParts kob = KoFileNameParts::Split(SetExt(ref.c_str(), ".kob"));
            // For "pics/logo.bmp" the key looked up is "logo.kob"; an empty identifier falls back
            // to the reference itself.
            const std::string identifier = companion_->ReadString(kFiles, kob.name + kob.ext, "");
            node.children.push_back(Item(identifier.empty() ? ref : identifier, images.bitmap));
        }
        root.children.push_back(std::move(node));
    }
    // Sorting waits until every node is added, then orders the screens and each screen's bitmaps.
    SortProjectItems(root);
    return root;
}

KoTaskTrees KoProjectSource::TaskTrees(const KoProjectImages& images) const {
    // All three trees start from the same root text and image.
    KoTaskTrees trees{Root(images.project), Root(images.project), Root(images.project)};

    // Screens, each with the names of its tasks, in the tree's order.
    struct Screen {
        KoProjectItem item;
        std::vector<std::string> tasks;
    };
    std::vector<Screen> screens;
    for (const std::string& screen : Keys(*def_, kScreen)) {
        Screen s{Item(ScreenNodeText(def_->ReadInteger(kScreen, screen, -1), screen), images.screen), {}};
        for (const std::string& task : ProjectTaskNames(def_->ReadString(kUseTask, screen, ""))) {
            const std::string entry = "_" + task;
            // A task named in [UseTask] that [Task] lacks, or holds with an empty value, is left
            // out of both the screen's children and its task list.
            if (def_->ReadString(kTask, entry, "").empty()) continue;
            const std::string comment = def_->ReadString(kTaskComment, entry, "");
            s.item.children.push_back(comment.empty() ? Item(task, images.task)
                                                      : Item(task + " // " + comment, images.commentedTask));
            // The bare task name, kept apart from the label, which may carry a comment; it keys
            // the reverse lookup below.
            s.tasks.push_back(task);
        }
        screens.push_back(std::move(s));
    }
    // The screens are sorted before the reverse map is built, so each task's screens follow the
    // screens tree's order; the stable sort keeps equal texts in file order.
    std::stable_sort(screens.begin(), screens.end(), [](const Screen& a, const Screen& b) {
        return ProjectTextLess(a.item.text, b.item.text);
    });
    // Holds pointers to the screens' texts, which stay valid only while `screens` is untouched;
    // the move at the end of the tasks loop must therefore come after every task has copied its
    // screens.
    std::unordered_map<std::string, std::vector<const std::string*>> screensOf;
    for (const Screen& screen : screens) {
        for (const std::string& task : screen.tasks)
            screensOf[task].push_back(&screen.item.text);
    }
    for (const std::string& key : Keys(*def_, kTask)) {
        const std::string trimmed = TrimBlanks(key);
        // [Task] keys are trimmed and lose their first character, exactly as ProjectTaskNames
        // treats list items, so they match the names stored in s.tasks.
        KoProjectItem node = Item(trimmed.empty() ? std::string() : trimmed.substr(1), images.task);
        // A task that no screen uses gets no children.
        const auto found = screensOf.find(node.text);
        if (found != screensOf.end()) {
            for (const std::string* screen : found->second)
                node.children.push_back(Item(*screen, images.screen));
        }
        trees.tasks.children.push_back(std::move(node));
    }
    // Moving the screen items out empties the texts that screensOf points to, which is why this
    // step comes only after the tasks tree is complete.
    for (Screen& screen : screens)
        trees.screens.children.push_back(std::move(screen.item));
    // The screens are already in order; this call sorts each screen's task children.
    SortProjectItems(trees.screens);
    SortProjectItems(trees.tasks);

    for (const std::string& module : Keys(*def_, kDefineTask)) {
        // An empty module name and, below, empty task names are skipped.
        if (module.empty()) continue;
        KoProjectItem node = Item(module, images.module);
        for (const std::string& task : ProjectTaskNames(def_->ReadString(kDefineTask, module, "")))
            if (!task.empty()) node.children.push_back(Item(task, images.task));
        trees.modules.children.push_back(std::move(node));
    }
    // Sorting before the file names are appended orders modules by bare name and keeps module.text
    // usable as the lookup key below.
    SortProjectItems(trees.modules);
    // The source file of each module, after the sort.
    std::map<std::string, std::string> files;
    for (const std::string& file : Keys(*companion_, kFiles)) {
        // Any [Files] key containing ".kcs" anywhere, in any case, counts; the map goes from
        // identifier to file name, and a later key with the same identifier replaces an earlier
        // one.
        if (LowerAscii(file).find(".kcs") != std::string::npos)
            files[companion_->ReadString(kFiles, file, "")] = file;
    }
    for (KoProjectItem& module : trees.modules.children) {
        const auto found = files.find(module.text);
        // "Main" with "MAIN.KCS" gives "Main [main.kcs]"; a module without a source file gets
        // "Main []".
        module.text += " [" + (found == files.end() ? std::string() : LowerAscii(found->second)) + "]";
    }
    return trees;
}

}  // namespace Kovra
