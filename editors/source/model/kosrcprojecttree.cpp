#include "editors/source/model/kosrcprojecttree.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <unordered_map>

#include "components/kostringlist.h"
#include "editors/common/kodeffile.h"
#include "editors/common/koinifile.h"

namespace KoSrcEdt {

namespace {

constexpr const char* kScreen = "Screen";
constexpr const char* kUseTask = "UseTask";
constexpr const char* kTask = "Task";
constexpr const char* kTaskComment = "TaskComment";
constexpr const char* kDefineTask = "DefineTask";
constexpr const char* kFiles = "Files";

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string text) {
    for (char& c : text)
        c = LowerAscii(c);
    return text;
}

std::string TrimBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The names of a task list: each item trimmed and its leading "_" dropped.
std::vector<std::string> ListNames(const std::string& list) {
    std::vector<std::string> names;
    size_t start = 0;
    while (true) {
        const size_t comma = list.find(',', start);
        const std::string item =
            TrimBlanks(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        names.push_back(item.empty() ? std::string() : item.substr(1));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return names;
}

std::vector<std::string> Keys(const KoMemIniFile& ini, const char* section) {
    Kovra::KoStringList list;
    ini.ReadSection(section, &list);
    std::vector<std::string> keys;
    for (int i = 0; i < list.Count(); ++i)
        keys.push_back(list[i]);
    return keys;
}

// Byte order with the letters A to Z taken as a to z.
bool TextBefore(const KoSrcTreeNode& a, const KoSrcTreeNode& b) {
    return std::lexicographical_compare(
        a.text.begin(), a.text.end(), b.text.begin(), b.text.end(), [](char x, char y) {
            return static_cast<unsigned char>(LowerAscii(x)) < static_cast<unsigned char>(LowerAscii(y));
        });
}

void SortTree(KoSrcTreeNode& node) {
    std::stable_sort(node.children.begin(), node.children.end(), TextBefore);
    for (KoSrcTreeNode& child : node.children)
        SortTree(child);
}

std::string RootText(const std::string& defFile) {
    std::string name = defFile.substr(defFile.find_last_of('/') + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name + ".prj";
}

std::string ScreenText(int32_t number, const std::string& identifier) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%3.3d", number);
    return std::string(digits) + ": " + identifier;
}

KoSrcTreeNode Node(std::string text, int image) {
    KoSrcTreeNode node;
    node.text = std::move(text);
    node.image = image;
    return node;
}

// A file that cannot be read counts as missing: the trees show what they can.
std::unique_ptr<KoMemIniFile> Load(const std::string& file) {
    try {
        return std::make_unique<KoMemIniFile>(file);
    } catch (const KoIniReadError&) {
        return std::make_unique<KoMemIniFile>("");
    }
}

void BuildScreens(const KoMemIniFile& def, KoSrcTreeNode& root) {
    for (const std::string& screen : Keys(def, kScreen)) {
        KoSrcTreeNode node = Node(ScreenText(def.ReadInteger(kScreen, screen, -1), screen), kImageScreen);
        for (const std::string& task : ListNames(def.ReadString(kUseTask, screen, ""))) {
            const std::string entry = "_" + task;
            if (def.ReadString(kTask, entry, "").empty()) continue;
            const std::string comment = def.ReadString(kTaskComment, entry, "");
            if (comment.empty()) {
                node.children.push_back(Node(task, kImageTask));
            } else {
                node.children.push_back(Node(task + " // " + comment, kImageAutoTask));
            }
        }
        root.children.push_back(std::move(node));
    }
    SortTree(root);
}

void BuildModules(const KoMemIniFile& def, const KoMemIniFile& companion, KoSrcTreeNode& root) {
    for (const std::string& module : Keys(def, kDefineTask)) {
        if (module.empty()) continue;
        KoSrcTreeNode node = Node(module, kImageModule);
        for (const std::string& task : ListNames(def.ReadString(kDefineTask, module, ""))) {
            if (!task.empty()) node.children.push_back(Node(task, kImageTask));
        }
        root.children.push_back(std::move(node));
    }
    SortTree(root);
    // The source file of each module, after the sort.
    std::map<std::string, std::string> files;
    for (const std::string& file : Keys(companion, kFiles)) {
        if (LowerAscii(file).find(".kcs") != std::string::npos)
            files[companion.ReadString(kFiles, file, "")] = file;
    }
    for (KoSrcTreeNode& module : root.children) {
        const auto found = files.find(module.text);
        module.text += " [" + (found == files.end() ? std::string() : LowerAscii(found->second)) + "]";
    }
}

void BuildTasks(const KoMemIniFile& def, const KoSrcTreeNode& screens, KoSrcTreeNode& root) {
    // The screens of each task, in the Screens tree's order, gathered once.
    std::unordered_map<std::string, std::vector<const std::string*>> screensOf;
    for (const KoSrcTreeNode& screen : screens.children) {
        for (const KoSrcTreeNode& task : screen.children)
            screensOf[NodeName(task.image, task.text)].push_back(&screen.text);
    }
    for (const std::string& key : Keys(def, kTask)) {
        const std::string trimmed = TrimBlanks(key);
        KoSrcTreeNode node = Node(trimmed.empty() ? std::string() : trimmed.substr(1), kImageTask);
        const auto found = screensOf.find(node.text);
        if (found != screensOf.end()) {
            for (const std::string* screen : found->second)
                node.children.push_back(Node(*screen, kImageScreen));
        }
        root.children.push_back(std::move(node));
    }
    SortTree(root);
}

}  // namespace

KoSrcProjectTrees BuildProjectTrees(const std::string& defFile) {
    const std::unique_ptr<KoMemIniFile> def = Load(defFile);
    const std::unique_ptr<KoMemIniFile> companion = Load(CompanionFileName(defFile));
    KoSrcProjectTrees trees;
    const std::string root = RootText(defFile);
    trees.screens = Node(root, kImageProject);
    trees.tasks = Node(root, kImageProject);
    trees.modules = Node(root, kImageProject);
    BuildScreens(*def, trees.screens);
    BuildModules(*def, *companion, trees.modules);
    BuildTasks(*def, trees.screens, trees.tasks);
    return trees;
}

int NodeKind(int image) {
    if (image < kImageProject || image > kImageAutoTask) return -1;
    return image == kImageAutoTask ? kImageTask : image;
}

std::string NodeName(int image, const std::string& text) {
    const auto before = [&text](const char* mark) {
        const size_t at = text.find(mark);
        return at == std::string::npos ? text : text.substr(0, at);
    };
    switch (NodeKind(image)) {
        case kImageModule:
            return before(" [");
        case kImageScreen: {
            const size_t at = text.find(": ");
            return at == std::string::npos ? text : text.substr(at + 2);
        }
        case kImageTask:
            return before(" //");
        default:
            return {};
    }
}

bool IsAutoTaskNode(int image, const std::string& text) {
    return NodeKind(image) == kImageTask && text.find(" //") != std::string::npos;
}

std::string ModuleFileName(int image, const std::string& text) {
    if (NodeKind(image) != kImageModule) return {};
    const size_t open = text.find('[');
    const size_t close = text.find(']');
    if (open == std::string::npos || close == std::string::npos || close < open) return {};
    return text.substr(open + 1, close - open - 1);
}

const KoSrcTreeNode* FindScreenNode(const KoSrcProjectTrees& trees, const std::string& defFile,
                                    const std::string& name) {
    std::string identifier = name;
    if (identifier.find('.') != std::string::npos) identifier = LookupFileIdentifier(defFile, identifier);
    if (identifier.empty()) return nullptr;
    for (const KoSrcTreeNode& node : trees.screens.children) {
        if (NodeKind(node.image) == kImageScreen && NodeName(node.image, node.text) == identifier)
            return &node;
    }
    return nullptr;
}

std::string FindTaskModuleFile(const KoSrcProjectTrees& trees, const std::string& task) {
    if (task.empty()) return {};
    for (const KoSrcTreeNode& module : trees.modules.children) {
        if (NodeKind(module.image) != kImageModule) continue;
        for (const KoSrcTreeNode& node : module.children) {
            if (NodeKind(node.image) == kImageTask && NodeName(node.image, node.text) == task)
                return ModuleFileName(module.image, module.text);
        }
    }
    return {};
}

bool KoSrcTreeClock::NeedsRebuild(const std::string& defFile) {
    if (defFile.empty()) return false;
    Kovra::KoDateTime age;
    if (!Kovra::ReadFileAge(defFile, age)) return true;
    if (age == built_) return false;
    built_ = age;
    return true;
}

namespace {

void AddNode(Kovra::KoTree& tree, Kovra::KoTreeNode* parent, const KoSrcTreeNode& node) {
    Kovra::KoTreeNode* added = tree.Add(parent, node.text, node.image);
    for (const KoSrcTreeNode& child : node.children)
        AddNode(tree, added, child);
    added->SetExpanded(true);
}

}  // namespace

void FillTree(Kovra::KoTree& tree, const KoSrcTreeNode& root) {
    // The observer hears one reset around the whole fill: told node by node,
    // it would look each parent's place up among its siblings again.
    struct Quiet {
        Kovra::KoTree& tree;
        Kovra::KoTreeObserver* observer;
        ~Quiet() {
            tree.SetObserver(observer);
            if (observer) observer->TreeCleared();
        }
    } quiet{tree, tree.Observer()};
    if (quiet.observer) quiet.observer->TreeClearing();
    tree.SetObserver(nullptr);
    tree.Clear();
    AddNode(tree, nullptr, root);
}

bool KoSrcProjectTreeSet::Build(const std::string& defFile) {
    if (!clock_.NeedsRebuild(defFile)) return false;
    const KoSrcProjectTrees trees = BuildProjectTrees(defFile);
    FillTree(screens_, trees.screens);
    FillTree(tasks_, trees.tasks);
    FillTree(modules_, trees.modules);
    return true;
}

}  // namespace KoSrcEdt
