// The source editor's three project trees (Screens, Tasks, Modules), built
// by the editors' one project-tree builder from the definition file and its
// companion file, and the names the editor reads off a node. A window shows
// them through the editors' shared tree; the rules here need no widget.
//
// Images, which are also the node kinds (image 4 counts as kind 3):
//   0 project root   "<definition file name>.prj"
//   1 module         "<identifier> [<source file in lower case>]"
//   2 screen         "%3.3d: <identifier>" (-001 for a number that is none)
//   3 task           "<name>"
//   4 task with comment (Screens tree only) "<name> // <comment>"
#pragma once

#include <string>

#include "editors/common/koprojectbuild.h"
#include "editors/common/koprojecttree.h"

namespace KoSrcEdt {

constexpr int kImageProject = 0;
constexpr int kImageModule = 1;
constexpr int kImageScreen = 2;
constexpr int kImageTask = 3;
constexpr int kImageAutoTask = 4;

// The three trees of a definition file (full path) and its companion file
// as plain items; a missing file reads as empty, so the roots stand alone.
Kovra::KoTaskTrees BuildProjectTrees(const std::string& defFile);

// Node kind from an image: -1 for an image outside 0 to 4.
int NodeKind(int image);
// The identifier or name a node stands for; empty for the root.
std::string NodeName(int image, const std::string& text);
// A task node whose text holds " //" (a task the code assistant wrote).
bool IsAutoTaskNode(int image, const std::string& text);
// A module node's source file: the text between its first "[" and "]".
std::string ModuleFileName(int image, const std::string& text);

// The three trees as the editors' shared trees, which the window shows.
// Build fills them anew only when the definition file's time changed, so
// that otherwise their folding (and the views' selection) stays.
class KoSrcProjectTreeSet {
public:
    Kovra::KoProjectTree& Screens() { return screens_; }
    Kovra::KoProjectTree& Tasks() { return tasks_; }
    Kovra::KoProjectTree& Modules() { return modules_; }
    const Kovra::KoProjectTree& Screens() const { return screens_; }
    const Kovra::KoProjectTree& Tasks() const { return tasks_; }
    const Kovra::KoProjectTree& Modules() const { return modules_; }
    // True when the trees were filled anew; nothing for an empty name.
    bool Build(const std::string& defFile);
    // Fills them anew whatever the time: after the editor changed the file
    // itself, possibly within the time's two-second resolution.
    bool Rebuild(const std::string& defFile) {
        clock_.Reset();
        return Build(defFile);
    }

private:
    Kovra::KoProjectTree screens_;
    Kovra::KoProjectTree tasks_;
    Kovra::KoProjectTree modules_;
    Kovra::KoProjectClock clock_;
};

// The first screen node of the Screens tree whose identifier equals `name`;
// a name holding "." is a file name, looked up in the companion file of
// `defFile` first. Null for an empty name or none found.
Kovra::KoProjectNode* FindScreenNode(const KoSrcProjectTreeSet& trees, const std::string& defFile,
                                     const std::string& name);
// The source file of the first module of the Modules tree that lists the
// task; empty when none.
std::string FindTaskModuleFile(const KoSrcProjectTreeSet& trees, const std::string& task);

}  // namespace KoSrcEdt
