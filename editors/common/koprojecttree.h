// The project trees the editors show of a project's definition file: a tree
// is built as plain items (KoProjectItem, see koprojectbuild.h), sorted, and
// placed whole into a shared tree (KoProjectTree) that a window shows through
// the tree's item model. KoProjectClock says when the trees are built again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "components/kofilefuncs.h"
#include "editors/common/kotree.h"
#include "support/koexport.h"

namespace Kovra {

class KoProjectTree;

// A node of a project tree: its label and its image say all it stands for.
class KO_EXPORT KoProjectNode : public KoTreeNodeOf<KoProjectNode, KoProjectTree> {};

// A node as a plain value, before it is placed in a tree.
struct KoProjectItem {
    std::string text;
    int image = 0;
    std::vector<KoProjectItem> children;
};

class KO_EXPORT KoProjectTree : public KoTreeOf<KoProjectNode> {
public:
    // Replaces every node by `root` with its items, every node expanded. The
    // observer hears one reset around the whole fill: told node by node, it
    // would look each parent's place up among its siblings again.
    void Fill(const KoProjectItem& root);
};

// Texts in the trees' order: without regard to the case of a to z, ties by
// their bytes.
KO_EXPORT bool ProjectTextLess(const std::string& a, const std::string& b);
// Sorts the children of the item and of every item below by text; equal
// texts keep their order.
KO_EXPORT void SortProjectItems(KoProjectItem& item);

// When a project's trees are built again: only when the definition file's
// time differs from the time of the last build. A file whose time cannot be
// read is built anew each time, and the stored time stays.
class KO_EXPORT KoProjectClock {
public:
    // True when the trees must be built again (false for an empty name);
    // stores the new time then.
    bool NeedsRebuild(const std::string& defFile);
    // Forgets the stored time, so that the next call says to build.
    void Reset() { age_ = {}; }
    // The definition file's time at the last build; zero before.
    const KoDateTime& Age() const { return age_; }

private:
    KoDateTime age_;
};

}  // namespace Kovra
