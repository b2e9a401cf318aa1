// The source window over its QScintilla control, offscreen: loading and
// saving, new files, templates and auto-replace, searches, the status the
// main window gets, the reload question and the settings files.
#include <gtest/gtest.h>

#include <utime.h>

#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <filesystem>

#include "components/koresource.h"
#include "editors/source/model/kosrcsettings.h"
#include "editors/source/model/kosrcstrings.h"
#include "editors/source/qt/kosrceditcontrol.h"
#include "editors/source/qt/kosrceditorform.h"
#include "editors/source/qt/kosrcmainport.h"
#include "editors/source/qt/kosrcoptionsdialog.h"
#include "support/koprofile.h"
#include "tests/components/qt/qtapp.h"
#include "tests/kit/filesizelimit.h"
#include "tests/kit/tempdir.h"

using namespace KoSrcEdt;

namespace {

// The main window as a test sees it.
class FakeMain : public KoSrcMainPort {
public:
    // Returned by DefFileName(); it starts empty, and the compile-item test sets it to make the
    // compile action visible.
    std::string defFile;
    // Each caption passed to RenameTab, in call order; the new-file test expects exactly one.
    std::vector<std::string> tabs;
    std::vector<std::string> opened;
    KoStatus status;
    // Counts SetStatus calls, while status keeps only the last one sent.
    int statusCount = 0;
    // The answer ClipboardHasText() gives, so a test can claim there is text to paste.
    bool clipboard = false;

    std::string DefFileName() const override { return defFile; }
    bool RenameTab(TEditorForm*, const std::string& caption) override {
        tabs.push_back(caption);
        return true;
    }
    bool OpenFile(const std::string& path) override {
        opened.push_back(path);
        return true;
    }
    void SetStatus(const KoStatus& s) override {
        status = s;
        ++statusCount;
    }
    bool ClipboardHasText() const override { return clipboard; }
};

// Records every box shown while it lives, answering `answer`.
class BoxCapture {
public:
    explicit BoxCapture(int answer) {
        // The lambda captures this, so the previous handler is kept in old_ and put back by the
        // destructor.
        old_ = Kovra::ResSetMessageHandler([this, answer](const std::string& text, unsigned) {
            texts.push_back(text);
            return answer;
        });
    }
    // Restoring here matters: a handler left installed would write into a destroyed capture the
    // next time a box is shown.
    ~BoxCapture() { Kovra::ResSetMessageHandler(old_); }
    std::vector<std::string> texts;

private:
    Kovra::KoMessageHandler old_;
};

class EditorFormTest : public ::testing::Test {
protected:
    // The config home is pointed into the temp directory before any config directory is created,
    // so templates and styles never touch the user's settings.
    void SetUp() override {
        kotest::QtApp();
        QStandardPaths::setTestModeEnabled(true);
        setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        std::filesystem::create_directories(KoConfigDir());
        // 86400 seconds is one day past the epoch, which is why $DATE$ expands to 02/01/1970 in
        // the save test.
        setenv("SOURCE_DATE_EPOCH", "86400", 1);
        Kovra::ResSetStringTable(SourceStringTable());
        form_.SetMainWindow(&main_);
        // The trailing slash matters: the include lookup test expects angle-bracket headers under
        // this directory's lib folder.
        form_.SetProgramDir(dir_ / "bin/");
    }
    // XDG_CONFIG_HOME stays set; the next SetUp overwrites it with its own temp directory.
    void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }

    // Loads a source with these bytes as the main window opens one.
    void Open(const std::string& name, const std::string& bytes) {
        const std::string path = dir_.Write(name, bytes);
        // The language comes from the extension before loading; a .kas name gives Asm in the
        // printing test.
        form_.SetLanguage(LanguageOfFile(path));
        // ASSERT_TRUE inside a void helper only returns from Open; the calling test keeps running
        // after a failed load.
        ASSERT_TRUE(form_.LoadFile(path));
    }
    SourceEditControl& Control() { return *form_.GetControl(); }
    // Types text into the control as keys.
    void Type(const QString& text) {
        // A newline goes in as the Return key, so the editor applies its own line end and
        // auto-replace sees the word end, which plain text insertion would skip.
        for (QChar c : text) {
            if (c == QLatin1Char('\n'))
                QTest::keyClick(Control().Editor(), Qt::Key_Return);
            else
                QTest::keyClicks(Control().Editor(), QString(c));
        }
    }

    // Members are destroyed in reverse order, so the form goes first and the temp directory last,
    // after nothing uses its files.
    KoTempDir dir_;
    FakeMain main_;
    // The application comes before the window.
    bool app_ = (kotest::QtApp(), true);
    // Members are built in declaration order, so app_ runs before form_ is constructed; SetUp
    // would be too late.
    TEditorForm form_;
};

// On a failed read this records a nonfatal failure naming the file and returns an empty string, so
// the comparison fails too.
std::string Fixture(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(KoReadWholeFile(std::string(KO_FIXTURES) + "/source/" + name, bytes)) << name;
    return bytes;
}

TEST_F(EditorFormTest, ANewNarvCSourceStartsWithItsHeader) {
    form_.SetLanguage(KoSrcLanguage::NarvC);
    // An empty file name makes the form name the tab itself; the tab caption must start with
    // "source_".
    ASSERT_TRUE(form_.SetFileName(""));
    ASSERT_TRUE(form_.NewFile());
    // The golden file is the one kosrc-cli's "new" case checks.
    EXPECT_EQ(Control().Bytes(), Fixture("new-narv-c/expected.out"));
    EXPECT_EQ(Control().LineEnd(), "\n");
    ASSERT_EQ(main_.tabs.size(), 1u);
    // rfind from position 0 returns 0 only when the caption has that prefix.
    EXPECT_EQ(main_.tabs[0].rfind("source_", 0), 0u);
    EXPECT_TRUE(form_.GetFileName().empty());
}

TEST_F(EditorFormTest, SavingTrimsExpandsAndKeepsTheBackup) {
    Open("prog.kcs", "old\r\n");
    // Trailing spaces and the tab before each CRLF are trimmed and $DATE$ is expanded on save,
    // while CRLF line ends stay as they are.
    Control().SetBytes("int a;   \r\n// $DATE$\t\r\nx\r\n");
    Control().SetCaret(3, 2);
    ASSERT_TRUE(form_.SaveFile());
    EXPECT_EQ(dir_.Read("prog.kcs"), "int a;\r\n// 02/01/1970\r\nx\r\n");
    // The backup swaps the extension's first letter for '~' and holds the bytes that were on disk
    // before this save.
    EXPECT_EQ(dir_.Read("prog.~cs"), "old\r\n");
    EXPECT_EQ(Control().Bytes(), "int a;\r\n// 02/01/1970\r\nx\r\n");
    int column = 0;
    int line = 0;
    Control().Caret(&column, &line);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(line, 2);
    EXPECT_FALSE(form_.GetModified());

    // The first visible line stays too.
    form_.resize(400, 200);
    std::string many;
    for (int i = 0; i < 100; ++i)
        many += "line " + std::to_string(i) + "  \r\n";
    Control().SetBytes(many);
    Control().SetTopLine(40);
    const int top = Control().TopLine();
    ASSERT_GT(top, 0);
    ASSERT_TRUE(form_.SaveFile());
    EXPECT_EQ(Control().TopLine(), top);
    // After the second save the backup holds the first save's result, not the 100 lines.
    EXPECT_EQ(dir_.Read("prog.~cs"), "int a;\r\n// 02/01/1970\r\nx\r\n");

    Control().SetBytes("second\r\n");
    ASSERT_TRUE(form_.SaveFile());
    EXPECT_EQ(dir_.Read("prog.~cs").substr(0, 10), "line 0\r\nli");
}

TEST_F(EditorFormTest, AFailedSaveLeavesTheFileAndTheText) {
    Open("prog.kcs", "old bytes\n");
    Control().SetBytes(std::string(1000, 'x') + "\n");
    {
        // The 1001 bytes exceed the 64-byte limit, so the save must fail; the scope lifts the
        // limit before the file is read back.
        const kotest::KoFileSizeLimit limit(64);
        EXPECT_FALSE(form_.SaveFile());
    }
    // The failed save must leave the old file whole and the buffer unchanged.
    EXPECT_EQ(dir_.Read("prog.kcs"), "old bytes\n");
    EXPECT_EQ(Control().Bytes(), std::string(1000, 'x') + "\n");
}

TEST_F(EditorFormTest, EveryHighByteAndTabsRoundTrip) {
    std::string line;
    // The line holds all 128 bytes from 0x80 to 0xFF, each once.
    for (int b = 0x80; b <= 0xFF; ++b)
        line += static_cast<char>(b);
    const std::string text = "\t" + line + "\tend\n" + line + "\n";
    Open("high.kcs", text);
    EXPECT_EQ(Control().Bytes(), text);
    // A column counts source bytes: the caret after the tab and 128 bytes.
    Control().SetCaret(130, 1);
    int column = 0;
    int row = 0;
    Control().Caret(&column, &row);
    EXPECT_EQ(column, 130);
    // Columns are 1-based byte counts: column 130 means the tab plus 128 bytes before the caret,
    // i.e. offset 129.
    EXPECT_EQ(Control().CaretOffset(), 129u);
    ASSERT_TRUE(form_.SaveFile());
    EXPECT_EQ(dir_.Read("high.kcs"), text);
}

TEST_F(EditorFormTest, TheTaskSearchNeedsTheWholeName) {
    Open("tasks.kcs", "void __task t12() {}\n\n\n\n\n\nvoid __task t1() {}\n");
    ASSERT_TRUE(form_.FindTaskDefinition("t1"));
    int column = 0;
    int line = 0;
    Control().Caret(&column, &line);
    EXPECT_EQ(line, 7);
    // "void __task " is 12 bytes, so column 13 is the first letter of the name.
    EXPECT_EQ(column, 13);
    // "t" is no task's whole name; the test expects the caret at offset 0 after the failed search.
    EXPECT_FALSE(form_.FindTaskDefinition("t"));
    EXPECT_EQ(Control().CaretOffset(), 0u);
}

TEST_F(EditorFormTest, CtrlJInsertsATemplateWithTheCaretAtItsMark) {
    Open("loop.kcs", "");
    // Settings are loaded explicitly so the default templates are present before Ctrl+J.
    form_.LoadSettings();
    Type("while1");
    QTest::keyClick(Control().Editor(), Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(Control().Bytes(), "while( 1 ) {\n   \n  }");
    int column = 0;
    int line = 0;
    Control().Caret(&column, &line);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(column, 4);
}

TEST_F(EditorFormTest, AutoReplaceDoublesTheUnderscore) {
    Open("words.kcs", "");
    // The space ends "_task", which triggers the replacement; "_local" is only replaced once
    // Return ends it.
    Type("void _task x");
    EXPECT_EQ(Control().Bytes(), "void __task x");
    Type("\n_local");
    Type("\n");
    EXPECT_EQ(Control().Bytes(), "void __task x\n__local\n");
}

TEST_F(EditorFormTest, ACorruptSettingsFileStaysAndTheDefaultsApply) {
    // The letter 't' selects the templates file for the language; it is filled with bytes that
    // cannot be parsed.
    const std::string kt = SettingsFileName(KoConfigDir(), 't', KoSrcLanguage::NarvC);
    {
        std::ofstream out(kt, std::ios::binary);
        out << "\x01garbage[";
    }
    Open("a.kcs", "");
    EXPECT_EQ(form_.Templates(), DefaultTemplates(KoSrcLanguage::NarvC));
    // The unreadable file is not deleted, only ignored in favour of the defaults.
    EXPECT_TRUE(std::filesystem::exists(kt));
    // Options written and read back.
    std::vector<KoCodeTemplate> mine = {{"xx", "mine", "x|x"}};
    form_.SetTemplates(mine);
    form_.SaveSettings();
    form_.LoadSettings();
    EXPECT_EQ(form_.Templates(), mine);
}

TEST_F(EditorFormTest, StylesAreKeptPerLanguage) {
    Open("c.kcs", "");
    form_.SaveSettings();
    Open("a.kas", "");
    form_.SaveSettings();
    // Style groups are named per language in the shared QSettings store, one for C sources and one
    // for assembler.
    QSettings settings(QStringLiteral("KOVRA Velmor GmbH"), QStringLiteral("KOVRA NARV Editor"));
    const QStringList groups = settings.childGroups();
    EXPECT_TRUE(groups.contains(QStringLiteral("C_Editor"))) << groups.join(',').toStdString();
    EXPECT_TRUE(groups.contains(QStringLiteral("ASM_Editor"))) << groups.join(',').toStdString();
    EXPECT_TRUE(std::filesystem::exists(SettingsFileName(KoConfigDir(), 'a', KoSrcLanguage::Asm)));
}

TEST_F(EditorFormTest, StatusOfSelectionReadOnlyAndCaret) {
    Open("s.kcs", std::string(11, '\n') + "abcdef\n");
    form_.GoTo(12, 5);
    form_.UpdateStatus();
    // Position is shown as zero-padded line and column, five digits each.
    EXPECT_EQ(main_.status.position, "00012:00004");
    EXPECT_FALSE(main_.status.cut);
    EXPECT_EQ(main_.status.mode, "Insert");
    Control().SelectOffsets(11, 3);
    main_.clipboard = true;
    Control().SetReadOnly(true);
    form_.UpdateStatus();
    // Read-only turns off cut and paste even with a selection and clipboard text; copy stays on.
    EXPECT_FALSE(main_.status.cut);
    EXPECT_TRUE(main_.status.copy);
    EXPECT_FALSE(main_.status.paste);
    EXPECT_EQ(main_.status.mode, "Read only");
}

TEST_F(EditorFormTest, AnOutsideChangeAsksOnceADeletedFileNothing) {
    Open("w.kcs", "one\n");
    const std::string path = dir_ / "w.kcs";
    {
        BoxCapture boxes(Kovra::kIdNo);
        // Activation without an outside change must show no box.
        form_.FormActivate();
        EXPECT_TRUE(boxes.texts.empty());
        // A fixed modification time that differs from when the file was written counts as an
        // outside change.
        struct utimbuf times {
            1700000000, 1700000000
        };
        ASSERT_EQ(utime(path.c_str(), &times), 0);
        form_.FormActivate();
        // The second activation after the same change must not ask again; answering No keeps the
        // text.
        form_.FormActivate();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], "Time/date of the source '" + path + "' has changed!\nReload?");
    }
    {
        // New content and a new time; answering Yes must reload the buffer from disk.
        dir_.Write("w.kcs", "two\n");
        struct utimbuf times {
            1710000000, 1710000000
        };
        ASSERT_EQ(utime(path.c_str(), &times), 0);
        BoxCapture boxes(Kovra::kIdYes);
        form_.FormActivate();
        EXPECT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(Control().Bytes(), "two\n");
    }
    BoxCapture boxes(Kovra::kIdYes);
    std::filesystem::remove(path);
    // A deleted source triggers no question at all.
    form_.FormActivate();
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(EditorFormTest, OpenFileAtCursorLooksInTheLibraryAndSourceFolders) {
    std::filesystem::create_directories(dir_ / "bin/lib");
    dir_.Write("bin/lib/narv.kch", "");
    dir_.Write("my.kch", "");
    Open("inc.kcs", "#include <narv.kch>\n#include \"my.kch\"\n");
    const auto cwd = std::filesystem::current_path();
    // Column 13 falls inside "narv.kch", since "#include <" takes 10 bytes; angle brackets search
    // the program's lib folder.
    form_.GoTo(1, 13);
    form_.OpenFileAtCursor();
    // Quotes search the source's own folder.
    form_.GoTo(2, 13);
    form_.OpenFileAtCursor();
    // Before the quote the whole line is the name: nothing opens.
    form_.GoTo(2, 3);
    form_.OpenFileAtCursor();
    ASSERT_EQ(main_.opened.size(), 2u);
    EXPECT_EQ(main_.opened[0], dir_ / "bin/lib/narv.kch");
    EXPECT_EQ(main_.opened[1], dir_ / "my.kch");
    // The lookups must leave the process working directory unchanged.
    EXPECT_EQ(std::filesystem::current_path(), cwd);
}

TEST_F(EditorFormTest, TheErrorLineGoesWithTheNextChange) {
    Open("e.kcs", "a\nb\nc\n");
    form_.HighlightLine(2, 1);
    EXPECT_EQ(form_.HighlightedLine(), 2);
    EXPECT_TRUE(Control().LineHasErrorMark(2));
    // Any edit drops the error highlight and its margin mark.
    Type("x");
    EXPECT_EQ(form_.HighlightedLine(), -1);
    EXPECT_FALSE(Control().LineHasErrorMark(2));
}

TEST_F(EditorFormTest, BookmarksLineEndsAndInsertedText) {
    Open("b.kcs", "a\r\nb\r\nc\r\n");
    form_.GoTo(3, 1);
    QTest::keyClick(Control().Editor(), Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    form_.GoTo(1, 1);
    QTest::keyClick(Control().Editor(), Qt::Key_3, Qt::ControlModifier);
    int column = 0;
    int line = 0;
    Control().Caret(&column, &line);
    EXPECT_EQ(line, 3);
    // A new line gets the source's own line end.
    ASSERT_TRUE(form_.InsertText("x\r\ny"));
    // The inserted text is left selected.
    EXPECT_EQ(Control().SelectedBytes(), "x\r\ny");
    Control().SetCaretOffset(0);
    QTest::keyClick(Control().Editor(), Qt::Key_Return);
    EXPECT_EQ(Control().Bytes().substr(0, 3), "\r\na");
    // Inserting nothing reports false.
    EXPECT_FALSE(form_.InsertText(""));
}

TEST_F(EditorFormTest, SearchAgainAndReplace) {
    Open("f.kcs", "alpha beta alpha Alpha\n");
    ASSERT_TRUE(form_.FindText("alpha", {}));
    EXPECT_EQ(Control().SelectionStart(), 0u);
    form_.SearchAgain();
    // From the first match the search continues to the next lowercase "alpha" at offset 11.
    EXPECT_EQ(Control().SelectionStart(), 11u);
    form_.SearchAgain();
    // "Alpha" at 17 is not matched with the default options, so the selection stays at 11.
    EXPECT_EQ(Control().SelectionStart(), 11u);
    // These options ignore case: "Alpha" is the third of 3 replacements.
    EXPECT_EQ(form_.ReplaceAll("alpha", "omega", {false, true}), 3);
    EXPECT_EQ(Control().Bytes(), "omega beta omega omega\n");
}

TEST_F(EditorFormTest, TheCompileItemNeedsADefinitionFile) {
    Open("c.kcs", "");
    form_.PrepareContextMenu();
    // The compile item stays hidden while DefFileName() is empty.
    EXPECT_FALSE(form_.CompileAction()->isVisible());
    main_.defFile = dir_ / "prj.def";
    form_.PrepareContextMenu();
    EXPECT_TRUE(form_.CompileAction()->isVisible());
    // The ampersand marks the menu accelerator in Qt.
    EXPECT_EQ(form_.CompileAction()->text(), "C&ompile File");
}

TEST_F(EditorFormTest, PrintingWritesAPdf) {
    Open("p.kas", "; comment\nproc USES x\n");
    // The .kas extension selects the assembler language.
    EXPECT_EQ(Control().Language(), KoSrcLanguage::Asm);
    ASSERT_TRUE(form_.Print(dir_ / "p.pdf"));
    EXPECT_GT(std::filesystem::file_size(dir_ / "p.pdf"), 0u);
}

TEST_F(EditorFormTest, TheOptionsDialogEditsBothLists) {
    KoSrcOptionsDialog dialog(nullptr, {{"if", "if - statement", "if( | ) {\r  }"}, {"do", "do", "do"}},
                              {{"_task", "__task"}});
    // The dialog shows the template's '\r' as '\n', and Templates() turns it back into '\r'.
    EXPECT_EQ(dialog.TextEdit()->toPlainText(), "if( | ) {\n  }");
    dialog.TextEdit()->setPlainText("if (|)\n{\n}");
    dialog.TemplateList()->setCurrentRow(1);
    // Row 1 is "do", so only "if" remains before the new template is added with an empty
    // description.
    dialog.DeleteTemplate();
    dialog.AddTemplate();
    dialog.NameEdit()->setText("mine");
    dialog.TextEdit()->setPlainText("x|");
    dialog.AddWord();
    // AddWord appends row 1, which is filled in as a new replacement pair.
    dialog.WordTable()->item(1, 0)->setText("teh");
    dialog.WordTable()->item(1, 1)->setText("the");
    const std::vector<KoCodeTemplate> expected = {{"if", "if - statement", "if (|)\r{\r}"},
                                                  {"mine", "", "x|"}};
    EXPECT_EQ(dialog.Templates(), expected);
    const std::vector<KoAutoReplace> words = {{"_task", "__task"}, {"teh", "the"}};
    EXPECT_EQ(dialog.AutoReplace(), words);
}

}  // namespace

TEST_F(EditorFormTest, TheLineNumberMarginFitsTheLineCount) {
    Open("m.kcs", "a\n");
    const QFontMetrics metrics(Control().Editor()->font());
    // With one line the margin must still fit two digits.
    const int few = Control().LineNumberMarginWidth();
    EXPECT_GE(few, metrics.horizontalAdvance(QStringLiteral("10")));
    std::string many;
    for (int i = 0; i < 100000; ++i)
        many += "x\n";
    Control().SetBytes(many);
    EXPECT_GT(Control().LineNumberMarginWidth(), few);
    // 100000 newlines make 100001 lines, counting the empty last one, so six digits must fit.
    EXPECT_GE(Control().LineNumberMarginWidth(), metrics.horizontalAdvance(QStringLiteral("100001")));
}

TEST_F(EditorFormTest, HighlightLineShowsTheNewPosition) {
    Open("h.kcs", "a\nb\nc\nd\n");
    form_.HighlightLine(3, 1);
    // HighlightLine also sends the new caret line to the main window's status.
    EXPECT_EQ(main_.status.position.substr(0, 6), "00003:");
}
