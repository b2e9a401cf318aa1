// The source window's rules without widgets.
#include <gtest/gtest.h>

#include "editors/source/model/kosrcdefaults.h"
#include "editors/source/model/kosrcedit.h"
#include "editors/source/model/kosrchighlight.h"
#include "editors/source/model/kosrctemplate.h"

using namespace KoSrcEdt;

namespace {

// Each row is selection, read-only, focus and clipboard, then the expected cut, copy and paste:
// cut needs a selection in a writable editor, copy only a selection, and paste needs clipboard
// text, focus and a writable editor.
TEST(SrcEditTest, StatusEnableRules) {
    struct Case {
        bool selection, readOnly, focus, clipboard;
        bool cut, copy, paste;
    };
    const Case cases[] = {
        {false, false, true, false, false, false, false}, {true, false, true, false, true, true, false},
        {true, true, true, true, false, true, false},     {false, false, true, true, false, false, true},
        {false, false, false, true, false, false, false}, {false, true, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        KoStatusInput in;
        in.selection = c.selection;
        in.readOnly = c.readOnly;
        in.focus = c.focus;
        in.clipboardText = c.clipboard;
        const KoStatus s = StatusOf(in);
        EXPECT_EQ(s.cut, c.cut);
        EXPECT_EQ(s.copy, c.copy);
        EXPECT_EQ(s.paste, c.paste);
        // With insertMode as constructed, a writable editor reads "Insert"; read-only wins over
        // it.
        EXPECT_EQ(s.mode, c.readOnly ? "Read only" : "Insert");
    }
}

TEST(SrcEditTest, StatusPanels) {
    KoStatusInput in;
    in.line = 12;
    in.column = 5;
    in.modified = true;
    in.insertMode = false;
    in.canUndo = true;
    const KoStatus s = StatusOf(in);
    EXPECT_EQ(s.position, "00012:00004");
    EXPECT_EQ(s.modified, "Modified");
    EXPECT_EQ(s.mode, "Overwrite");
    EXPECT_TRUE(s.undo);
    EXPECT_FALSE(s.redo);
}

// The name must follow "__task" and a blank and end there: "t1" passes over "t12" and finds the
// tab-separated second line, where a space before "(" still ends the name.
TEST(SrcEditTest, TaskDefinitionNeedsTheWholeName) {
    const std::string text = "void __task t12() {}\nvoid __task\tt1 () {}\n";
    EXPECT_EQ(FindTaskDefinition(text, "t1"), text.find("t1 ("));
    EXPECT_EQ(FindTaskDefinition(text, "t12"), text.find("t12"));
    EXPECT_EQ(FindTaskDefinition("void __taskt1()", "t1"), std::string::npos);
    // 7 is the six characters of "__task" plus one space; an empty name finds nothing.
    EXPECT_EQ(FindTaskDefinition("__task t1", "t1"), 7u);
    EXPECT_EQ(FindTaskDefinition("__task t1", ""), std::string::npos);
}

// before counts the characters left of the cursor. Inside brackets or quotes, the name between
// them is taken, and angle brackets set library. Elsewhere, or past the end, the whole line is
// taken. An unclosed bracket gives "".
TEST(SrcEditTest, FileAtCursor) {
    const struct {
        const char* line;
        size_t before;
        const char* name;
        bool library;
    } cases[] = {
        {"#include <narv.kch>", 12, "narv.kch", true},
        {"#include \"my.kch\"", 12, "my.kch", false},
        {"#include \"my.kch\"", 3, "#include \"my.kch\"", false},
        {"#include <narv.kch", 12, "", true},
        {"other.kcs", 0, "other.kcs", false},
        {"x", 99, "x", false},
    };
    for (const auto& c : cases) {
        const KoFileAtCursor f = FileAtCursor(c.line, c.before);
        EXPECT_EQ(f.name, c.name) << c.line;
        EXPECT_EQ(f.library, c.library) << c.line;
    }
}

TEST(SrcEditTest, TemplatesAtTheCaret) {
    const auto templates = DefaultTemplates(KoSrcLanguage::NarvC);
    // The word is the run that ends at the caret; "+" leaves "a+b" at index 2 with none.
    EXPECT_EQ(WordBeforeCaret("   while1", 9), "while1");
    EXPECT_EQ(WordBeforeCaret("a+b", 2), "");
    const KoCodeTemplate* t = FindTemplate(templates, "while1");
    ASSERT_NE(t, nullptr);
    // The template's '|' marks the caret: "while( 1 ) {\n" is 13 characters and three spaces
    // follow, so the caret is 16.
    const KoTemplateInsert insert = TemplateInsertion(t->text, "\n");
    EXPECT_EQ(insert.text, "while( 1 ) {\n   \n  }");
    EXPECT_EQ(insert.caret, 16u);
    // Every bar is dropped; with none, the caret ends after the text.
    EXPECT_EQ(TemplateInsertion("a|b|c", "\r\n").text, "abc");
    EXPECT_EQ(TemplateInsertion("ab", "\n").caret, 2u);
}

TEST(SrcEditTest, BuiltInLists) {
    EXPECT_EQ(ReservedWords(KoSrcLanguage::NarvC).size(), 43u);
    EXPECT_EQ(ReservedWords(KoSrcLanguage::Asm).size(), 37u);
    // A word is looked up exactly, and an unlisted one gives "".
    EXPECT_EQ(AutoReplacement(DefaultAutoReplace(KoSrcLanguage::NarvC), "_task"), "__task");
    EXPECT_EQ(AutoReplacement(DefaultAutoReplace(KoSrcLanguage::NarvC), "task"), "");
    EXPECT_TRUE(DefaultAutoReplace(KoSrcLanguage::Asm).empty());
    // The file name's extension decides, and upper-case "KAS" counts; ".kas" in a folder name does
    // not, which leaves NarvC.
    EXPECT_EQ(LanguageOfFile("/a.b/PROG.KAS"), KoSrcLanguage::Asm);
    EXPECT_EQ(LanguageOfFile("/a.kas/prog"), KoSrcLanguage::NarvC);
    for (KoSrcLanguage language : {KoSrcLanguage::NarvC, KoSrcLanguage::Asm}) {
        const std::vector<KoCodeTemplate> templates = DefaultTemplates(language);
        const KoCodeTemplate* header = FindTemplate(templates, "mhdr");
        ASSERT_NE(header, nullptr);
        // The first '\r' at 80 means the header's first line is 80 characters long in both
        // languages.
        EXPECT_EQ(header->text.find('\r'), 80u);
    }
}

TEST(SrcEditTest, AssemblerLinesAreStyledWhole) {
    using S = KoSrcStyle;
    // Runs of length and style cover the whole line: 4+1+4+1+4+1+1+1+6 makes its 23 characters,
    // with the comment running from ";" to the end.
    const std::vector<KoStyleRun> runs = AsmStyleRuns("Main PROC uses x ; note");
    const std::vector<KoStyleRun> expected = {{4, S::Identifier}, {1, S::Default},      {4, S::ReservedWord},
                                              {1, S::Default},    {4, S::ReservedWord}, {1, S::Default},
                                              {1, S::Identifier}, {1, S::Default},      {6, S::Comment}};
    EXPECT_EQ(runs, expected);
    // The ";" inside quotes stays in the five-character string, "$1F" is one number, and "],"
    // joins into one operator run of 2; all 22 characters are covered.
    const std::vector<KoStyleRun> more = AsmStyleRuns("#define 'a;b' [$1F],\xe4x");
    const std::vector<KoStyleRun> expectedMore = {{7, S::Directive}, {1, S::Default},   {5, S::String},
                                                  {1, S::Default},   {1, S::Operator},  {3, S::Number},
                                                  {2, S::Operator},  {2, S::Identifier}};
    EXPECT_EQ(more, expectedMore);
    EXPECT_TRUE(AsmStyleRuns("").empty());
    EXPECT_TRUE(IsAsmReservedWord("NoInit"));
    EXPECT_FALSE(IsAsmReservedWord("__task"));
}

TEST(SrcEditTest, TemplateRecord) {
    KoTemplate record;
    // InsertParam puts a value before the index, and an index past the end appends, so "c" lands
    // third; GetParam past the end gives "".
    record.InsertParam(0, "b");
    record.InsertParam(0, "a");
    record.InsertParam(9, "c");
    EXPECT_EQ(record.params, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(record.GetParam(2), "c");
    EXPECT_EQ(record.GetParam(3), "");
    record.valid = true;
    record.task = "Main";
    KoTemplate copy;
    copy.Assign(record);
    EXPECT_TRUE(copy.valid);
    EXPECT_EQ(copy.task, "Main");
    EXPECT_EQ(copy.params.size(), 3u);
    // Clearing the copy leaves the record's three values, so Assign gave the copy its own list.
    copy.Clear();
    EXPECT_FALSE(copy.valid);
    EXPECT_TRUE(copy.params.empty());
    EXPECT_EQ(record.params.size(), 3u);
}

TEST(SrcEditTest, UnnamedCaptionsCount) {
    // The counter lasts across calls, so two calls in a row are compared rather than fixed
    // numbers; 7 is the length of "source_".
    const std::string first = NextUnnamedCaption();
    const std::string second = NextUnnamedCaption();
    ASSERT_EQ(first.rfind("source_", 0), 0u);
    EXPECT_EQ(std::stoi(second.substr(7)), std::stoi(first.substr(7)) + 1);
}

}  // namespace
