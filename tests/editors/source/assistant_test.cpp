// The code assistant's model: template files, task blocks read back and
// turned into templates, the suggested task name, the block appended to a
// source and the screen assignment of an insert.
#include "editors/source/model/kosrcassistant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/kostringlist.h"
#include "editors/source/model/kosrcdeffile.h"
#include "support/textfile.h"
#include "tests/editors/source/srcproject.h"

namespace {

using namespace KoSrcEdt;
using Names = std::vector<std::string>;

// key1scr.kct with its lines ending in `eol`.
std::string Key1Scr(const std::string& eol) {
    // [Language] enables DEU and ENG, with ENG as the default; DE is not listed, so Description.DE
    // is read only through fallback. Param3 is missing, so Param4 must not be read. The code lies
    // between the CodeBegin and CodeEnd markers, and the text after them is not code.
    const Names lines = {
        "[Language]",
        "DEU=1",
        "ENG=1",
        "Default=ENG",
        "",
        "[Template]",
        "Group=Keys",
        "Description.DEU=Taste auf einem Bild",
        "Description.DE=Taste (de)",
        "Description.ENG=Key on one screen",
        "TaskName=Key$PARAM1$",
        "Comment.ENG=Key $PARAM1$ on $PARAM2$",
        "",
        "[Param1]",
        "Type=Key",
        "Description.ENG=The key",
        "",
        "[Param2]",
        "Type=Screen",
        "Description.ENG=The screen",
        "",
        "[Param4]",
        "Type=Bool",
        "",
        "//{{CodeBegin}}",
        "//{{TASK_BEGIN_$TASK$[$TEMPLATE$]($PARAM1$,$PARAM2$)",
        "__task $TASK$ {",
        "// Description: $COMMENT$",
        "}",
        "//{{TASK_END_$TASK$}",
        "//{{CodeEnd}}",
        "trailing text",
    };
    // Every line, the last included, ends in eol.
    std::string text;
    for (const std::string& line : lines)
        text += line + eol;
    return text;
}

// The expected code has the markers stripped and CR LF line ends, whichever line ends the file
// used.
constexpr const char* kKey1Code =
    "//{{TASK_BEGIN_$TASK$[$TEMPLATE$]($PARAM1$,$PARAM2$)\r\n"
    "__task $TASK$ {\r\n"
    "// Description: $COMMENT$\r\n"
    "}\r\n"
    "//{{TASK_END_$TASK$}\r\n";

// The user language ENG is enabled, so the suffix is ".ENG" and each text is read from its ".ENG"
// key.
TEST(TemplateFile, CrLfAndLfGiveTheSameCodeAndTexts) {
    for (const char* eol : {"\r\n", "\n"}) {
        const KoTemplateFile file = ParseTemplateFile(Key1Scr(eol), "ENG");
        EXPECT_EQ(file.code, kKey1Code) << (eol[0] == '\r' ? "CR LF" : "LF");
        EXPECT_EQ(file.suffix, ".ENG");
        EXPECT_EQ(file.group, "Keys");
        EXPECT_EQ(file.description, "Key on one screen");
        EXPECT_EQ(file.taskName, "Key$PARAM1$");
        EXPECT_EQ(file.comment, "Key $PARAM1$ on $PARAM2$");
        // Param3 has no Type: the list ends before Param4.
        ASSERT_EQ(file.params.size(), 2u);
        EXPECT_EQ(file.params[0].type, "Key");
        EXPECT_EQ(file.params[0].description, "The key");
        EXPECT_EQ(file.params[1].type, "Screen");
    }
}

// languages is the body of [Language], user is the caller's language code, and suffix is the key
// ending that results.
TEST(TemplateFile, LanguageSuffixFallsBackToTwoLettersThenDefaultThenNone) {
    struct Case {
        const char* languages;
        const char* user;
        const char* suffix;
    };
    // Traces: DEU enabled gives ".DEU". DEU off and DE on falls back to the first two letters,
    // ".DE". Both off falls to Default, ".ENG". FRA only, with no Default, gives no suffix, and so
    // does an empty user code.
    const Case cases[] = {
        {"DEU=1\nDE=1\nDefault=ENG\n", "DEU", ".DEU"},
        {"DEU=0\nDE=1\nDefault=ENG\n", "DEU", ".DE"},
        {"DE=1\nDefault=ENG\n", "DE", ".DE"},
        {"DEU=0\nDE=0\nDefault=ENG\n", "DEU", ".ENG"},
        {"FRA=1\n", "DEU", ""},
        {"DEU=1\n", "", ""},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("[Language]\n") + c.languages +
                                 "[Template]\nDescription=plain\nDescription.DEU=deu\n"
                                 "Description.DE=de\nDescription.ENG=eng\n";
        const KoTemplateFile file = ParseTemplateFile(text, c.user);
        EXPECT_EQ(file.suffix, c.suffix) << c.languages << " user " << c.user;
    }
    // The two-letter fallback also picks the text, and with no [Language] section the unsuffixed
    // Description is used.
    EXPECT_EQ(ParseTemplateFile("[Language]\nDE=1\n[Template]\nDescription.DE=de\n", "DEU").description,
              "de");
    EXPECT_EQ(ParseTemplateFile("[Template]\nDescription=plain\n", "DEU").description, "plain");
}

TEST(TemplateFile, WithoutMarkersAllIsCodeAndDescriptionDefaults) {
    const KoTemplateFile file = ParseTemplateFile("[Template]\nGroup=G\nx = 1;\n", "ENG");
    EXPECT_EQ(file.code, "[Template]\r\nGroup=G\r\nx = 1;\r\n");
    EXPECT_EQ(file.description, "???");
    EXPECT_EQ(file.group, "G");
    // An end marker alone, or one before the begin marker, is no pair.
    EXPECT_EQ(ParseTemplateFile("a\n//{{CodeEnd}}\nb\n", "").code, "a\r\n//{{CodeEnd}}\r\nb\r\n");
    EXPECT_EQ(ParseTemplateFile("//{{CodeEnd}}\n//{{CodeBegin}}\nb\n", "").code,
              "//{{CodeEnd}}\r\n//{{CodeBegin}}\r\nb\r\n");
}

// The extension matches without regard to case and the names sort by byte value, so "A.KCT"
// precedes "a.kct"; notes.txt is left out.
TEST(TemplateFile, FolderListsKctFilesSortedAndRefusesHugeFiles) {
    KoTempDir dir;
    dir.Write("b.kct", "x");
    dir.Write("A.KCT", "x");
    dir.Write("a.kct", "x");
    dir.Write("notes.txt", "x");
    EXPECT_EQ(ListTemplateFiles(dir.path()), (Names{"A.KCT", "a.kct", "b.kct"}));
    EXPECT_TRUE(ListTemplateFiles(dir / "missing").empty());
    EXPECT_TRUE(ReadTemplateFile(dir / "a.kct", "").has_value());
    EXPECT_FALSE(ReadTemplateFile(dir / "missing.kct", "").has_value());
    // One byte over kMaxTemplateFileSize is enough for ReadTemplateFile to return nothing, as it
    // does for a missing file.
    dir.Write("huge.kct", std::string(kMaxTemplateFileSize + 1, 'x'));
    EXPECT_FALSE(ReadTemplateFile(dir / "huge.kct", "").has_value());
}

// Numbered from 1, the begin marker is the second entry and the end marker the seventh. The begin
// marker has spaces inside its brackets and text after them, KEY_F1 is also part of KEY_F1x, and
// the end marker carries an extra brace.
const Names kSource = {
    "int x;",
    "//{{TASK_BEGIN_KeyF1[key1scr.kct]( KEY_F1 , Main ) trailing",
    "__task KeyF1 {",
    "  // Description: Key KEY_F1 pressed",
    "  dpy_set_screen(1); x = 10; KEY_F1x = KeyF1;",
    "}",
    "//{{TASK_END_KeyF1}}",
    "/* EOF */",
};

TEST(TaskBlock, ReadsTaskTemplateValuesCommentAndLines) {
    // Any line of the block, its markers included, finds the same block.
    for (int line : {2, 4, 7}) {
        const KoTaskBlock block = ReadTaskBlock(kSource, line);
        ASSERT_TRUE(block.record.valid) << line;
        EXPECT_EQ(block.record.task, "KeyF1");
        EXPECT_EQ(block.record.templateFile, "key1scr.kct");
        EXPECT_EQ(block.record.params, (Names{"KEY_F1", "Main"}));
        EXPECT_EQ(block.record.comment, "Key $PARAM1$ pressed");
        EXPECT_EQ(block.beginLine, 2);
        EXPECT_EQ(block.endLine, 7);
        // Only whole occurrences are replaced: KEY_F1x keeps its name, and the 1 in
        // dpy_set_screen(1) stays because it is not a parameter here. The spaces inside the
        // brackets are dropped, while the text after them is kept.
        EXPECT_EQ(block.record.code,
                  "//{{TASK_BEGIN_$TASK$[$TEMPLATE$]($PARAM1$,$PARAM2$) trailing\r\n"
                  "__task $TASK$ {\r\n"
                  "  // Description: Key $PARAM1$ pressed\r\n"
                  "  dpy_set_screen(1); x = 10; KEY_F1x = $TASK$;\r\n"
                  "}\r\n"
                  "//{{TASK_END_$TASK$}}\r\n");
    }
    EXPECT_FALSE(ReadTaskBlock(kSource, 1).record.valid);
    EXPECT_FALSE(ReadTaskBlock(kSource, 8).record.valid);
    EXPECT_FALSE(ReadTaskBlock(kSource, 0).record.valid);
    EXPECT_FALSE(ReadTaskBlock(kSource, 99).record.valid);
}

// A mismatched end marker makes the record invalid, yet beginLine and endLine still report where
// the pair was found.
TEST(TaskBlock, EndLineOfAnotherTaskGivesNoBlock) {
    Names lines = kSource;
    lines[6] = "//{{TASK_END_KeyF2}";
    const KoTaskBlock block = ReadTaskBlock(lines, 4);
    EXPECT_FALSE(block.record.valid);
    EXPECT_EQ(block.beginLine, 2);
    EXPECT_EQ(block.endLine, 7);
    lines[6] = "//{{TASK_END_keyf1}";  // names compare with case
    EXPECT_FALSE(ReadTaskBlock(lines, 4).record.valid);
}

// The value 1 is replaced where punctuation bounds it, in "(1)" and "1.5", but not in t1. Main is
// replaced but Main_x is not, and "tpl.kct" becomes $TEMPLATE$.
TEST(TaskBlock, ReverseTemplatingReplacesWholeOccurrencesOnly) {
    KoTemplate record;
    record.task = "t";
    record.templateFile = "tpl.kct";
    record.params = {"1", "Main"};
    const Names lines = {
        "//{{TASK_BEGIN_t[tpl.kct](1,Main)",
        "dpy_set_screen(1); x = 10;",
        "Main_x = Main; t1 = t; y=1.5; tpl.kct",
        "//{{TASK_END_t}",
    };
    EXPECT_EQ(ReverseTemplate(lines, record),
              "//{{TASK_BEGIN_$TASK$[$TEMPLATE$]($PARAM1$,$PARAM2$)\r\n"
              "dpy_set_screen($PARAM1$); x = 10;\r\n"
              "Main_x = $PARAM2$; t1 = $TASK$; y=$PARAM1$.5; $TEMPLATE$\r\n"
              "//{{TASK_END_$TASK$}\r\n");
}

TEST(TaskName, SuggestionFollowsValuesAndIsMadeNew) {
    const std::vector<KoNameRow> rows = {{"Key", "KEY_F1"}, {"Screen", "Main"}};
    bool automatic = true;
    EXPECT_EQ(SuggestTaskName("x", &automatic, "Key$PARAM1$", rows, {}), "KeyF1");
    EXPECT_EQ(SuggestTaskName("x", &automatic, "Key$PARAM1$", rows, {"keyf1"}), "KeyF11");
    EXPECT_EQ(SuggestTaskName("x", &automatic, "Key$PARAM1$", rows, {"KeyF1", "KeyF11"}), "KeyF12");
    EXPECT_EQ(SuggestTaskName("", &automatic, "$PARAM2$_$PARAM1$", {{"LED", "LED_A"}, {"Bool", ""}}, {}),
              "???_A");
    // No pattern: the text stays, "???" for none.
    EXPECT_EQ(SuggestTaskName("Mine", &automatic, "", rows, {}), "Mine");
    EXPECT_EQ(SuggestTaskName("", &automatic, "", rows, {}), "???");
}

// automatic tells whether the name is the suggestion. While it is false, the typed text is kept,
// and emptying the text switches it back on.
TEST(TaskName, TypedNameStaysUntilEmptied) {
    const std::vector<KoNameRow> rows = {{"Key", "KEY_F2"}};
    bool automatic = false;
    EXPECT_EQ(SuggestTaskName("MyTask", &automatic, "Key$PARAM1$", rows, {}), "MyTask");
    EXPECT_FALSE(automatic);
    EXPECT_EQ(SuggestTaskName("", &automatic, "Key$PARAM1$", rows, {}), "KeyF2");
    EXPECT_TRUE(automatic);
}

TEST(TaskName, KeysAndSetNames) {
    EXPECT_TRUE(TaskKeyAccepted('a', 0));
    EXPECT_TRUE(TaskKeyAccepted('_', 0));
    EXPECT_FALSE(TaskKeyAccepted('1', 0));
    EXPECT_TRUE(TaskKeyAccepted('1', 2));
    EXPECT_TRUE(TaskKeyAccepted('\b', 0));
    EXPECT_FALSE(TaskKeyAccepted('-', 2));
    EXPECT_FALSE(TaskKeyAccepted(' ', 2));
    EXPECT_FALSE(TaskNameIsSet(""));
    EXPECT_FALSE(TaskNameIsSet("Key???"));
    EXPECT_TRUE(TaskNameIsSet("KeyF1"));
}

TEST(AppendCode, EofLineStaysLastAndTrailingEmptyLinesGo) {
    const std::string code = "//{{TASK_BEGIN_a[t](1)\r\n__task a {}\r\n//{{TASK_END_a}";
    // The trailing whitespace-only line is dropped, the block's CR LF ends become the given eol,
    // and one blank line goes on each side of the block. The EOF line stays last and gains an eol.
    EXPECT_EQ(AppendTaskCode("int x;\n\n  \n/* EOF */\n", code, "\n"),
              "int x;\n\n//{{TASK_BEGIN_a[t](1)\n__task a {}\n//{{TASK_END_a}\n\n/* EOF */\n");
    // A last line containing EOF counts as the EOF line even with other text.
    EXPECT_EQ(AppendTaskCode("int x;\r\n// end of file: EOF", "b", "\r\n"),
              "int x;\r\n\r\nb\r\n\r\n// end of file: EOF\r\n");
    EXPECT_EQ(AppendTaskCode("int x;\n\n", "b", "\n"), "int x;\n\nb\n\n/* EOF */\n");
    EXPECT_EQ(AppendTaskCode("", "b", "\n"), "\nb\n\n/* EOF */\n");
}

// The screens' lists of a definition file.
std::string UseTask(const std::string& def, const std::string& screen) {
    // The names come back without the underscore and are joined with commas.
    Kovra::KoStringList tasks;
    ReadScreenTasks(def, screen, &tasks);
    std::string out;
    for (const Kovra::KoStringList::Item& item : tasks)
        out += (out.empty() ? "" : ",") + item.text;
    return out;
}

TEST(ScreenAssignment, WholeEntriesOnlyAndNoCommaLeft) {
    KoTempDir dir;
    const std::string def = dir.Write("demo.def",
                                      "[Screen]\nMain=1\nAlarm=2\nX=3\n\n"
                                      "[UseTask]\nMain=_Key12,_Key1,_t2\nAlarm=_Key12\n\n"
                                      "[Task]\n_Key1=-1\n_Key12=-1\n");
    const auto assign = [&](const std::string& task, const std::vector<KoScreenTick>& screens) {
        // Each screen tick adds the task to, or removes it from, that screen's [UseTask] list.
        return InsertTask(
            def, {.task = task, .previousTask = "", .screens = screens, .comment = "", .module = ""});
    };
    // Removing Key1 from Main leaves Key12, so removal matches whole entries and not prefixes; a
    // screen with no list and no tick, X, still has none.
    ASSERT_EQ(assign("Key1", {{"Main", false}, {"Alarm", true}, {"X", false}}), KoInsertResult::Whole);
    EXPECT_EQ(UseTask(def, "Main"), "Key12,t2");
    EXPECT_EQ(UseTask(def, "Alarm"), "Key12,Key1");
    EXPECT_EQ(UseTask(def, "X"), "");
    ASSERT_EQ(assign("Key1", {{"Alarm", false}}), KoInsertResult::Whole);
    EXPECT_EQ(UseTask(def, "Alarm"), "Key12");
    // Removing Alarm's last task deletes its [UseTask] key, so only the [Screen] line keeps
    // Alarm=, and no list is left ending in a comma.
    ASSERT_EQ(assign("Key12", {{"Alarm", false}}), KoInsertResult::Whole);
    std::string text;
    ASSERT_TRUE(KoReadWholeFile(def, text));
    EXPECT_EQ(text.find("Alarm="), text.rfind("Alarm="));  // only [Screen] keeps Alarm
    EXPECT_EQ(text.find(",\n"), std::string::npos);
}

TEST(ScreenAssignment, ResetTaskNumberWritesMinusOneForAHeldTask) {
    KoTempDir dir;
    const std::string def = dir.Write("demo.def", "[Task]\n_a=7\n");
    // Both calls succeed: the held task _a is set to -1, while the absent b leaves the file
    // unchanged, as the exact text shows.
    ASSERT_TRUE(ResetTaskNumber(def, "a"));
    ASSERT_TRUE(ResetTaskNumber(def, "b"));
    std::string text;
    ASSERT_TRUE(KoReadWholeFile(def, text));
    EXPECT_EQ(text, "[Task]\n_a=-1\n");
}

}  // namespace
