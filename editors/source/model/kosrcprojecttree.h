// The source editor's three project trees (Screens, Tasks, Modules) as plain
// data, built from the definition file and its companion file, and the names
// the editor reads off a node. A window shows them through the editors'
// shared tree; the rules here need no widget.
//
// Images, which are also the node kinds (image 4 counts as kind 3):
//   0 project root   "<definition file name>.prj"
//   1 module         "<identifier> [<source file in lower case>]"
//   2 screen         "%3.3d: <identifier>" (-001 for a number that is none)
//   3 task           "<name>"
//   4 task with comment (Screens tree only) "<name> // <comment>"
#pragma once

#include <string>
#include <vector>

#include "components/kofilefuncs.h"
#include "editors/common/kotree.h"

namespace KoSrcEdt {

constexpr int kImageProject = 0;
constexpr int kImageModule = 1;
constexpr int kImageScreen = 2;
constexpr int kImageTask = 3;
constexpr int kImageAutoTask = 4;

struct KoSrcTreeNode {
    std::string text;
    int image = kImageProject;
    std::vector<KoSrcTreeNode> children;
};

struct KoSrcProjectTrees {
    KoSrcTreeNode screens;
    KoSrcTreeNode tasks;
    KoSrcTreeNode modules;
};

// The three trees of a definition file (full path) and its companion file;
// a missing file reads as empty, so the roots stand alone.
KoSrcProjectTrees BuildProjectTrees(const std::string& defFile);

// Node kind from an image: -1 for an image outside 0 to 4.
int NodeKind(int image);
// The identifier or name a node stands for; empty for the root.
std::string NodeName(int image, const std::string& text);
// A task node whose text holds " //" (a task the code assistant wrote).
bool IsAutoTaskNode(int image, const std::string& text);
// A module node's source file: the text between its first "[" and "]".
std::string ModuleFileName(int image, const std::string& text);

// The first screen node of the Screens tree whose identifier equals `name`;
// a name holding "." is a file name, looked up in the companion file first.
// Null for an empty name or none found.
const KoSrcTreeNode* FindScreenNode(const KoSrcProjectTrees& trees, const std::string& defFile,
                                    const std::string& name);
// The source file of the first module of the Modules tree that lists the
// task; empty when none.
std::string FindTaskModuleFile(const KoSrcProjectTrees& trees, const std::string& task);

// When the trees are rebuilt: only when the definition file's time differs
// from the time of the last build. A file whose time cannot be read is built
// anew each time, and the stored time stays.
class KoSrcTreeClock {
public:
    // True when the trees must be rebuilt; stores the new time then.
    bool NeedsRebuild(const std::string& defFile);
    // Forgets the stored time, so that the next call rebuilds.
    void Reset() { built_ = {}; }

private:
    Kovra::KoDateTime built_;
};

// Fills a shared tree with a built tree, every node expanded.
void FillTree(Kovra::KoTree& tree, const KoSrcTreeNode& root);

// The three trees as the editors' shared trees, which the window shows.
// Build fills them anew only when the definition file's time changed, so
// that otherwise their folding (and the views' selection) stays.
class KoSrcProjectTreeSet {
public:
    Kovra::KoTree& Screens() { return screens_; }
    Kovra::KoTree& Tasks() { return tasks_; }
    Kovra::KoTree& Modules() { return modules_; }
    const Kovra::KoTree& Screens() const { return screens_; }
    const Kovra::KoTree& Tasks() const { return tasks_; }
    const Kovra::KoTree& Modules() const { return modules_; }
    // True when the trees were filled anew; nothing for an empty name.
    bool Build(const std::string& defFile);
    // Fills them anew whatever the time: after the editor changed the file
    // itself, possibly within the time's two-second resolution.
    bool Rebuild(const std::string& defFile) {
        clock_.Reset();
        return Build(defFile);
    }

private:
    Kovra::KoTree screens_;
    Kovra::KoTree tasks_;
    Kovra::KoTree modules_;
    KoSrcTreeClock clock_;
};

}  // namespace KoSrcEdt
