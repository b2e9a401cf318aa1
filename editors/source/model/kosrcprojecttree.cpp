/*
 * Builds the source editor's Screens, Tasks and Modules trees through the shared project builder
 * and reads names off their nodes from image and text alone. BuildProjectTrees hands the builder
 * this editor's image numbers, and KoSrcProjectTreeSet::Build refills all three trees from one
 * built result when its clock asks for it. NodeKind folds image 4 into the task kind, and every
 * name reader and finder goes through it, so a commented task is matched like a plain one.
 */
#include "editors/source/model/kosrcprojecttree.h"

#include "editors/common/kodeffile.h"

namespace KoSrcEdt {

namespace {

// The image each node kind gets in the built trees; commented tasks get image 4, which NodeKind
// later reads as the task kind.
const Kovra::KoProjectImages kImages{.project = kImageProject,
                                     .screen = kImageScreen,
                                     .module = kImageModule,
                                     .task = kImageTask,
                                     .commentedTask = kImageAutoTask};

// -1 for a null node, so a caller comparing against a kind gets false instead of dereferencing it.
int KindOf(const Kovra::KoTreeNode* node) {
    return node ? NodeKind(node->Image()) : -1;
}

// Needs a non-null node; the finders call it only after KindOf has matched a real kind.
std::string NameOf(const Kovra::KoTreeNode* node) {
    return NodeName(node->Image(), node->Text());
}

}  // namespace

Kovra::KoTaskTrees BuildProjectTrees(const std::string& defFile) {
    return Kovra::KoProjectSource(defFile).TaskTrees(kImages);
}

int NodeKind(int image) {
    // Example: image 4 gives 3, image 2 gives 2, and 5 or -1 give -1.
    if (image < kImageProject || image > kImageAutoTask) return -1;
    return image == kImageAutoTask ? kImageTask : image;
}

std::string NodeName(int image, const std::string& text) {
    // The text before the first occurrence of mark, or the whole text when mark is absent.
    const auto before = [&text](const char* mark) {
        const size_t at = text.find(mark);
        return at == std::string::npos ? text : text.substr(0, at);
    };
    switch (NodeKind(image)) {
        case kImageModule:
            // "Main [main.src]" gives "Main".
            return before(" [");
        case kImageScreen: {
            // "007: Main" gives "Main"; without ": " the whole text is the name.
            const size_t at = text.find(": ");
            return at == std::string::npos ? text : text.substr(at + 2);
        }
        case kImageTask:
            // "Start // comment" gives "Start"; a plain task's text is its name.
            return before(" //");
        default:
            // The root and images outside 0 to 4 have no name.
            return {};
    }
}

bool IsAutoTaskNode(int image, const std::string& text) {
    // Tests the text, not the image, so a task with image 3 whose text holds " //" also counts.
    return NodeKind(image) == kImageTask && text.find(" //") != std::string::npos;
}

std::string ModuleFileName(int image, const std::string& text) {
    // "Main [main.src]" gives "main.src"; a missing bracket, or a "]" before the first "[", gives
    // empty.
    if (NodeKind(image) != kImageModule) return {};
    const size_t open = text.find('[');
    const size_t close = text.find(']');
    if (open == std::string::npos || close == std::string::npos || close < open) return {};
    return text.substr(open + 1, close - open - 1);
}

bool KoSrcProjectTreeSet::Build(const std::string& defFile) {
    // When the clock sees no need, the trees stay untouched and keep their folding.
    if (!clock_.NeedsRebuild(defFile)) return false;
    const Kovra::KoTaskTrees trees = BuildProjectTrees(defFile);
    // All three trees come from the same built result, so they reflect one read of the files.
    screens_.Fill(trees.screens);
    tasks_.Fill(trees.tasks);
    modules_.Fill(trees.modules);
    return true;
}

Kovra::KoProjectNode* FindScreenNode(const KoSrcProjectTreeSet& trees, const std::string& defFile,
                                     const std::string& name) {
    std::string identifier = name;
    // An empty result from the lookup, like an empty name, returns null below without searching.
    if (identifier.find('.') != std::string::npos) identifier = LookupFileIdentifier(defFile, identifier);
    if (identifier.empty()) return nullptr;
    // KindOf is tested first, so NameOf never sees a null node; only screen nodes can match.
    return trees.Screens().FindFirst([&identifier](const Kovra::KoProjectNode* node) {
        return KindOf(node) == kImageScreen && NameOf(node) == identifier;
    });
}

std::string FindTaskModuleFile(const KoSrcProjectTreeSet& trees, const std::string& task) {
    if (task.empty()) return {};
    const Kovra::KoProjectNode* found = trees.Modules().FindFirst([&task](const Kovra::KoProjectNode* node) {
        // The task must sit directly under a module node, whose text then supplies the file name.
        return KindOf(node) == kImageTask && NameOf(node) == task && KindOf(node->Parent()) == kImageModule;
    });
    return found ? ModuleFileName(found->Parent()->Image(), found->Parent()->Text()) : std::string();
}

}  // namespace KoSrcEdt
