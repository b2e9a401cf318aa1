// The INI document's order and layout after edits, its lookups across them,
// and its work in proportion to the edits.
#include "support/inidocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Ops that need no key or value leave those fields unused.
struct Edit {
    char op;  // s: set, k: delete key, x: delete section
    const char* section;
    const char* key;
    const char* value;
};

// One layout scenario: the text is parsed under the rules, the edits run in order, and the result
// must equal after exactly, line ends included.
struct LayoutCase {
    const char* name;
    KoIniRules rules;
    const char* before;
    std::vector<Edit> edits;
    const char* after;
};

// Maps an edit's op letter to the document call; any other letter does nothing.
void Apply(KoIniDocument& doc, const Edit& e) {
    switch (e.op) {
        case 's':
            doc.Set(e.section, e.key, e.value);
            break;
        case 'k':
            doc.DeleteKey(e.section, e.key);
            break;
        case 'x':
            doc.DeleteSection(e.section);
            break;
    }
}

// Profile rules touch only the first section of a name, while Editor rules act on every block of
// that name, matched without regard to case, as the cases below show.
constexpr KoIniRules P = KoIniRules::Profile;
constexpr KoIniRules E = KoIniRules::Editor;

const LayoutCase kLayoutCases[] = {
    {"new keys go behind the last key, before the comments and blanks after it", P,
     "; head\n[A]\nx=1\n; about A\n\n[B]\ny=2\n",
     {{'s', "A", "n1", "1"}, {'s', "a", "n2", "2"}, {'s', "B", "z", "3"}},
     "; head\n[A]\nx=1\nn1=1\nn2=2\n; about A\n\n[B]\ny=2\nz=3\n"},
    {"a new section comes last after one blank line", P, "[A]\nx=1\n",
     {{'s', "New", "k", "v"}, {'s', "Next", "j", "w"}, {'s', "New", "k2", "v2"}},
     "[A]\nx=1\n\n[New]\nk=v\nk2=v2\n\n[Next]\nj=w\n"},
    {"no second blank line before a new section", P, "[A]\nx=1\n\n", {{'s', "B", "k", "v"}},
     "[A]\nx=1\n\n[B]\nk=v\n"},
    {"a key set in place keeps its place, spelling and line end", P, "[A]\r\nSpeed = 4\r\nLevel=5\r\n",
     {{'s', "a", "SPEED", "9"}, {'s', "A", "New", "1"}}, "[A]\r\nSpeed=9\r\nLevel=5\r\nNew=1\r\n"},
    {"a key deleted and set again goes to the section's end", P, "[Task]\na=-1\nb=-1\nc=-1\n[X]\nq=1\n",
     {{'k', "Task", "a", ""}, {'k', "Task", "b", ""}, {'s', "Task", "a", "-1"}, {'s', "Task", "b", "5"}},
     "[Task]\nc=-1\na=-1\nb=5\n[X]\nq=1\n"},
    {"a deleted section takes its lines; a new one of that name comes last", P,
     "[A]\nx=1\n; about A\n[B]\ny=2\n", {{'x', "A", "", ""}, {'s', "A", "x", "3"}}, "[B]\ny=2\n\n[A]\nx=3\n"},
    {"the last line without an end keeps none while it stays last", P, "[A]\nx=1\n[B]\ny=2",
     {{'s', "A", "z", "3"}}, "[A]\nx=1\nz=3\n[B]\ny=2"},
    {"a line added after the last line without an end gives it one", P, "[A]\rx=1",
     {{'s', "A", "z", "3"}}, "[A]\rx=1\rz=3\r"},
    {"profile rules edit the first section of a name only", P, "[A]\nk=1\n[a]\nk=2\n",
     {{'s', "A", "k", "5"}, {'s', "A", "j", "6"}}, "[A]\nk=5\nj=6\n[a]\nk=2\n"},
    {"editor rules: a key set once, its other lines gone, in every block", E,
     "[A]\nk=1\nk=2\n[B]\nx=0\n[a]\nk=3\nm=4\n", {{'s', "A", "K", "9"}},
     "[A]\nk=9\n[B]\nx=0\n[a]\nm=4\n"},
    {"editor rules: a key deleted from every block, a section erased in all its blocks", E,
     "[A]\nk=1\n[B]\nk=2\n[a]\nk=3\n[b]\nj=1\n", {{'k', "A", "k", ""}, {'x', "B", "", ""}}, "[A]\n[a]\n"},
    {"editor rules: an indented bracket or semicolon is a key", E, "[A]\n [B]\n ;x=1\n",
     {{'s', "A", "[B]", "2"}, {'s', "A", ";x", "3"}}, "[A]\n [B]=2\n ;x=3\n"},
    {"editor rules: a key found only in a later block is set there", E, "[V]\na=1\n\n[V]\nlate=7\n",
     {{'s', "V", "late", "8"}, {'s', "V", "new", "1"}}, "[V]\na=1\nnew=1\n\n[V]\nlate=8\n"},
};

TEST(IniDocumentLayout, EditsKeepOrderAndLayout) {
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh document, so one case's edits cannot reach the next.
        KoIniDocument doc(c.before, c.rules);
        for (const Edit& e : c.edits)
            Apply(doc, e);
        EXPECT_EQ(doc.Text(), c.after);
        // The edited text reads back the same.
        EXPECT_EQ(KoIniDocument(doc.Text(), c.rules).Text(), c.after);
    }
}

// Lookups right after each insert, in the section inserted into and in the
// sections behind it, whose lines moved.
TEST(IniDocumentLayout, LookupsStayRightAcrossInserts) {
    // The Task section ends in a comment line, so every new task key must land before "; end". The
    // Define section, ahead of both growing sections, must stay findable throughout.
    KoIniDocument doc("[Define]\n__TERMINAL__=310\n[Variable]\nv0=-1\n[Task]\nt0=-1\n; end\n");
    for (int i = 1; i <= 300; ++i) {
        const std::string n = std::to_string(i);
        doc.Set("Variable", "v" + n, n);
        doc.Set("Task", "t" + n, n);
        ASSERT_EQ(doc.Get("Variable", "V" + n).value_or("?"), n);
        // Looks up a key set at step i/2 in a section behind the one just grown. For i = 1 that is
        // t0, still -1 from the start; for i = 7 it is t3, set to 3 at step 3.
        ASSERT_EQ(doc.Get("task", "t" + std::to_string(i / 2)).value_or("?"), i / 2 == 0 ? "-1" : std::to_string(i / 2));
        ASSERT_EQ(doc.Get("Define", "__terminal__").value_or("?"), "310");
        // Every third step deletes the key set one step before: i = 3 removes v2, i = 6 removes
        // v5, and so on up to v299, 100 keys in all.
        if (i % 3 == 0) ASSERT_TRUE(doc.DeleteKey("Variable", "v" + std::to_string(i - 1)));
    }
    EXPECT_FALSE(doc.Get("Variable", "v2"));
    EXPECT_EQ(doc.Get("Variable", "v3").value_or("?"), "3");
    const std::vector<std::string> keys = doc.Keys("Variable");
    // v0 to v300 are 301 keys; less the 100 deleted that leaves 201, in insertion order with the
    // gaps closed.
    ASSERT_EQ(keys.size(), 201u);
    EXPECT_EQ(keys[0], "v0");
    EXPECT_EQ(keys[1], "v1");
    EXPECT_EQ(keys[2], "v3");
    const std::string text = doc.Text();
    EXPECT_NE(text.find("t300=300\n; end\n"), std::string::npos);
    // A fresh document parsed from the written text gives the same answer.
    EXPECT_EQ(KoIniDocument(text).Get("Task", "t150").value_or("?"), "150");
}

// A link numbers every variable and task with one new key each: the work
// grows with the keys, not with keys times lines. The deletes before the
// writes are the assembler's, which clears a module's old tasks first.
TEST(IniDocumentLayout, WorkGrowsWithTheEdits) {
    // Two sizes ten times apart must both stay under the same per-key bound.
    for (const int n : {2000, 20000}) {
        std::string text = "[Define]\n__TERMINAL__=310\n[Variable]\n";
        for (int i = 0; i < n; ++i)
            text += "v" + std::to_string(i) + "=-1\n";
        text += "[Task]\n";
        for (int i = 0; i < n; ++i)
            text += "t" + std::to_string(i) + "=-1\n";
        text += "[Screen]\nMain=1\n";
        KoIniDocument doc(text);
        for (int i = 0; i < n; ++i) {
            // Deleting before setting sends each task key to its section's end, as the second
            // layout case shows, so every step inserts a line before Screen.
            doc.DeleteKey("Task", "t" + std::to_string(i));
            doc.Set("Variable", "Index" + std::to_string(i), std::to_string(i));
            doc.Set("Task", "t" + std::to_string(i), std::to_string(i));
            // Screen lies behind both growing sections, so its lines move on every insert.
            ASSERT_TRUE(doc.Get("Screen", "Main"));
        }
        // Linear: a few visits per line; an index made again after each
        // insert would visit about n * n / 2 lines.
        EXPECT_LT(doc.LinesScanned(), static_cast<size_t>(20 * n)) << n << " keys";
        EXPECT_EQ(doc.Get("Variable", "Index" + std::to_string(n - 1)).value_or("?"), std::to_string(n - 1));
        // Each task key was deleted once and set once, so the count stays n.
        EXPECT_EQ(doc.Keys("Task").size(), static_cast<size_t>(n));
    }
}

}  // namespace
