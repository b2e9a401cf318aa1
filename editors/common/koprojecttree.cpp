/*
 * Places KoProjectItem values into a KoProjectTree, orders item texts, and decides when the trees
 * are rebuilt. Fill detaches the observer, clears the tree, adds the items recursively, and
 * restores the observer through a guard that sends one matching TreeCleared.
 */
#include "editors/common/koprojecttree.h"

#include <algorithm>

#include "support/textfile.h"

namespace Kovra {

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

void AddItem(KoProjectTree& tree, KoProjectNode* parent, const KoProjectItem& item) {
    KoProjectNode* added = tree.Add(parent, item.text, item.image);
    for (const KoProjectItem& child : item.children)
        AddItem(tree, added, child);
    added->SetExpanded(true);
}

}  // namespace

void KoProjectTree::Fill(const KoProjectItem& root) {
    // The destructor also runs when adding throws, so a TreeClearing the observer has heard is
    // always followed by TreeCleared with the observer restored.
    struct Quiet {
        KoTree& tree;
        KoTreeObserver* observer;
        ~Quiet() {
            tree.SetObserver(observer);
            if (observer) observer->TreeCleared();
        }
    } quiet{*this, Observer()};
    if (quiet.observer) quiet.observer->TreeClearing();
    SetObserver(nullptr);
    // With no observer attached, Clear sends nothing, so only the outer pair is heard.
    Clear();
    AddItem(*this, nullptr, root);
}

bool ProjectTextLess(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = static_cast<unsigned char>(Lower(a[i]));
        const unsigned char y = static_cast<unsigned char>(Lower(b[i]));
        if (x != y) return x < y;
    }
    // Equal up to the shorter length: "ab" comes before "ABC" by length, while "A" and "a" fall to
    // their bytes, so "A" comes first.
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

void SortProjectItems(KoProjectItem& item) {
    std::stable_sort(
        item.children.begin(), item.children.end(),
        [](const KoProjectItem& a, const KoProjectItem& b) { return ProjectTextLess(a.text, b.text); });
    for (KoProjectItem& child : item.children)
        SortProjectItems(child);
}

bool KoProjectClock::NeedsRebuild(const std::string& defFile) {
    if (defFile.empty()) return false;
    KoDateTime age;
    // A time that cannot be read asks for a rebuild without replacing the stored time.
    if (!ReadFileAge(KoResolvePath(defFile), age)) return true;
    if (age == age_) return false;
    age_ = age;
    return true;
}

}  // namespace Kovra
