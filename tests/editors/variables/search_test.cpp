// Find and Find Next over the project trees: the walk from the node after
// the selection, the three kinds of search, the case option and the
// commands as the window runs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/variables/model/kotexttable.h"
#include "editors/variables/model/kovarsearch.h"
#include "editors/variables/model/kovarstrings.h"
#include "tests/editors/variables/varproject.h"

namespace {

using namespace KoVarEdt;
using kotest::VarProject;

KoSearchSettings Settings(uint8_t kind, const std::string& text, bool caseSensitive = false) {
    KoSearchSettings s;
    s.kind = kind;
    s.text = text;
    s.options.set(kSearchCaseSensitive, caseSensitive);
    return s;
}

// The texts of every node a search finds, walking on from each match.
std::vector<std::string> Walk(const KoVarTree& tree, const KoSearchSettings& s,
                              const KoTextTable* texts = nullptr) {
    std::vector<std::string> found;
    for (const KoVarNode* n = SearchNext(tree, nullptr, s, texts); n; n = SearchNext(tree, n, s, texts))
        found.push_back(n->Text());
    return found;
}

// Drives:  Speed BCD1 100, Level BINB 100..101, Spare (setup, no data word)
// Tanks:   Flag BINA 101, Zero BCD1 0
struct SearchProject : VarProject {
    SearchProject() {
        KoVarNode* drives = Group("Drives");
        speed = Add(drives, "Speed", kotest::kBcd1, 100);
        Add(drives, "Level", kotest::kBinb, 100);
        Add(drives, "Spare", kTypeSetup, 101);
        KoVarNode* tanks = Group("Tanks");
        Add(tanks, "Flag", kotest::kBina, 101);
        Add(tanks, "Zero", kotest::kBcd1, 0);
    }
    KoVariable* speed = nullptr;
};

TEST(Search, MatchesByKindAndCase) {
    SearchProject p;
    const struct {
        uint8_t kind;
        const char* text;
        bool caseSensitive;
        std::vector<std::string> found;
    } cases[] = {
        {kSearchIdentifier, "spe", false, {"Speed"}},
        {kSearchIdentifier, "spe", true, {}},
        {kSearchIdentifier, "Spe", true, {"Speed"}},
        {kSearchIdentifier, "E", false, {"Speed", "Level", "Spare", "Zero"}},
        // Groups and the project never match.
        {kSearchIdentifier, "drives", false, {}},
        // The last data word of a range counts; a variable without data
        // words never matches, whatever its data word field says.
        {kSearchDataWord, "101", false, {"Level", "Flag"}},
        {kSearchDataWord, "100", false, {"Speed", "Level"}},
        {kSearchDataWord, "102", false, {}},
        // A text that is no number looks for data word 0.
        {kSearchDataWord, "abc", false, {"Zero"}},
        {kSearchDataType, "bin", false, {"Level", "Flag"}},
        {kSearchDataType, "bin", true, {}},
        {kSearchDataType, "BINB", true, {"Level"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Walk(p.doc.Groups(), Settings(c.kind, c.text, c.caseSensitive)), c.found)
            << int(c.kind) << " " << c.text << " " << c.caseSensitive;
}

TEST(Search, WalksOnFromTheSelectionWithoutWrapping) {
    SearchProject p;
    const KoSearchSettings s = Settings(kSearchIdentifier, "e");
    KoVarNode* level = SearchNext(p.doc.Groups(), p.doc.Groups().Root()->FirstChild()->Child(0), s);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Text(), "Level");
    // From the last node nothing follows; from a node of another tree the
    // walk starts after the root.
    KoVarNode* last = p.doc.Groups().NodeAt(p.doc.Groups().Count() - 1);
    EXPECT_EQ(SearchNext(p.doc.Groups(), last, s), nullptr);
    KoVarNode* other = p.doc.Screens().Add(nullptr, "x", kNodeProject);
    EXPECT_EQ(SearchNext(p.doc.Groups(), other, s)->Text(), "Speed");
    // An empty tree has nothing to find.
    EXPECT_EQ(SearchNext(p.doc.Texts(), nullptr, s), nullptr);
}

TEST(Search, TextListsOnlyByIdentifier) {
    SearchProject p;
    p.TextList("Faults", 2);
    p.TextList("Modes", 3);
    // A cached list answers with its own name.
    p.dir.Write("plant.ktf", "[Default]\n");
    ASSERT_EQ(p.doc.GetTextTable().GetOrCreateList(3, "Speeds")->GetId(), 3);
    const KoTextTable* texts = &p.doc.GetTextTable();
    EXPECT_EQ(Walk(p.doc.Texts(), Settings(kSearchIdentifier, "s"), texts),
              (std::vector<std::string>{"Faults", "Modes"}));
    EXPECT_EQ(Walk(p.doc.Texts(), Settings(kSearchIdentifier, "speeds"), texts),
              std::vector<std::string>{"Modes"});
    // Without the table the nodes' texts are all there is.
    EXPECT_TRUE(Walk(p.doc.Texts(), Settings(kSearchIdentifier, "speeds")).empty());
    EXPECT_TRUE(Walk(p.doc.Texts(), Settings(kSearchDataType, "s")).empty());
    EXPECT_TRUE(Walk(p.doc.Texts(), Settings(kSearchDataWord, "0")).empty());
    // The walk reads no list: only the one made above is cached.
    EXPECT_EQ(p.doc.GetTextTable().Lists().size(), 1u);
}

TEST(Search, ScreensViewFindsAVariableUnderEveryScreen) {
    SearchProject p;
    KoVarTree& screens = p.doc.Screens();
    KoVarNode* root = screens.Add(nullptr, "plant.prj", kNodeProject);
    for (const char* name : {"Main", "Alarm"}) {
        KoVarNode* screen = screens.Add(root, name, kNodeScreen);
        screens.Add(screen, "Speed", kNodeVariable)->SetVariable(p.speed);
    }
    const KoSearchSettings s = Settings(kSearchIdentifier, "speed");
    const KoVarNode* first = SearchNext(screens, nullptr, s);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Parent()->Text(), "Main");
    const KoVarNode* second = SearchNext(screens, first, s);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Parent()->Text(), "Alarm");
    EXPECT_EQ(SearchNext(screens, second, s), nullptr);
}

TEST(Search, FindNextWalksAllMatchesThenSaysNoMore) {
    SearchProject p;
    const KoSearchSettings s = Settings(kSearchIdentifier, "e");
    std::vector<std::string> selected;
    while (SearchNextCommand(p.doc, s))
        selected.push_back(p.view.selected->Text());
    EXPECT_EQ(selected, (std::vector<std::string>{"Speed", "Level", "Spare", "Zero"}));
    ASSERT_EQ(p.view.boxes.size(), 1u);
    EXPECT_EQ(p.view.boxes[0], "No more records found!");
    // The selection stays on the last match; the states were updated each time.
    EXPECT_EQ(p.view.selected->Text(), "Zero");
    EXPECT_EQ(p.view.actionUpdates, 5);
    // Without a tree shown: false, no box.
    p.view.view = -1;
    EXPECT_FALSE(SearchNextCommand(p.doc, s));
    EXPECT_EQ(p.view.boxes.size(), 1u);
}

TEST(Search, FindStartsAfterTheRootAndKeepsTheSettings) {
    SearchProject p;
    KoSearchSettings kept = Settings(kSearchIdentifier, "old", true);
    // The selection is on the last match: Find starts over from the root.
    p.view.selected = p.doc.Groups().NodeAt(p.doc.Groups().Count() - 1);
    KoSearchSettings shown;
    EXPECT_TRUE(FindCommand(p.doc, kept, [&](KoSearchSettings& s) {
        shown = s;
        s = Settings(kSearchIdentifier, "e");
        return true;
    }));
    EXPECT_EQ(shown.text, "old");
    EXPECT_TRUE(shown.CaseSensitive());
    EXPECT_EQ(p.view.selected->Text(), "Speed");
    // Unticking the option was kept: the next search ignores case again.
    EXPECT_FALSE(kept.CaseSensitive());
    EXPECT_EQ(kept.text, "e");
    // Cancel keeps the settings and the selection.
    EXPECT_FALSE(FindCommand(p.doc, kept, [](KoSearchSettings& s) {
        s.text = "changed";
        return false;
    }));
    EXPECT_EQ(kept.text, "e");
    EXPECT_EQ(p.view.selected->Text(), "Speed");
}

}  // namespace
