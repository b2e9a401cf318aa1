// The one builder of the project trees, read from a project's definition
// file and its companion file (.kft):
//
//   definition file  [Screen]        screen = number (-1 when missing)
//                    [IncludeBitmap] screen = comma list of bitmap references
//                    [UseTask]       screen = comma list of "_"-prefixed tasks
//                    [Task]          "_"-prefixed task = number
//                    [TaskComment]   "_"-prefixed task = comment
//                    [DefineTask]    module = comma list of "_"-prefixed tasks
//   companion file   [Files]         file name = identifier
//
// Every tree has one root, "<definition file name>.prj", and is sorted by
// text at every level (ProjectTextLess). The images are the editor's own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editors/common/koprojecttree.h"
#include "support/koexport.h"

class KoMemIniFile;

namespace Kovra {

// The image of each node kind in an editor's trees.
struct KoProjectImages {
    int project = 0;
    int screen = 0;
    int bitmap = 0;  // the bitmap editor's screens tree
    int module = 0;  // the source editor's trees from here on
    int task = 0;
    int commentedTask = 0;  // a task with a comment (Screens tree only)
};

// The source editor's three trees.
struct KoTaskTrees {
    KoProjectItem screens;  // screens, each with the tasks it uses
    KoProjectItem tasks;    // tasks, each with the screens that use it
    KoProjectItem modules;  // modules with their source file, each with its tasks
};

// A screen node's text: the number as "%3.3d" (-1 gives "-001"), ": " and
// the identifier.
KO_EXPORT std::string ScreenNodeText(int32_t number, const std::string& screen);
// The root's text: the definition file's name without its folder, the
// extension replaced by ".prj".
KO_EXPORT std::string ProjectRootText(const std::string& defFile);
// The bitmap references of a comma list: each trimmed of blanks and control
// characters, empty ones and those without the extension ".bmp" left out.
KO_EXPORT std::vector<std::string> ProjectBitmapReferences(const std::string& list);
// The task names of a comma list: each item trimmed of blanks and tabs and
// its first character (the "_") dropped; an empty item gives an empty name.
KO_EXPORT std::vector<std::string> ProjectTaskNames(const std::string& list);

// The definition file and its companion file, read once for the trees. A
// file that cannot be read (missing, a folder) reads as empty.
class KO_EXPORT KoProjectSource {
public:
    explicit KoProjectSource(const std::string& defFile);
    ~KoProjectSource();
    KoProjectSource(const KoProjectSource&) = delete;
    KoProjectSource& operator=(const KoProjectSource&) = delete;

    // The definition file as read: resolved, a bare name in the current folder.
    const std::string& DefinitionFile() const { return resolved_; }
    const KoMemIniFile& Definition() const { return *def_; }
    const KoMemIniFile& Companion() const { return *companion_; }

    // The bitmap editor's tree: a screen for each [IncludeBitmap] entry, under
    // it a node for each bitmap reference, named by the identifier the
    // companion file gives its ".kob" file, else by the reference.
    KoProjectItem BitmapScreens(const KoProjectImages& images) const;
    // The source editor's trees: the screens of [Screen] with the tasks of
    // [UseTask] that [Task] holds (with their comment when there is one); the
    // tasks of [Task] with the screens they stand under, in the screens tree's
    // order; the modules of [DefineTask] with their tasks, each module's text
    // followed by " [<its .kcs file in lower case>]".
    KoTaskTrees TaskTrees(const KoProjectImages& images) const;

private:
    KoProjectItem Root(int image) const;

    std::string defFile_;
    std::string resolved_;
    std::unique_ptr<KoMemIniFile> def_;
    std::unique_ptr<KoMemIniFile> companion_;
};

}  // namespace Kovra
