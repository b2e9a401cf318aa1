// The shell's windows, headless: which view opens a file, a build that
// fails and its message list leading to the source, listings, the hex view,
// recent files, the desktop, printing and dropping files.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "shell/narvdesktop.h"
#include "shell/window/narvapp.h"
#include "shell/window/narvbuildrunner.h"
#include "shell/window/narvcommands.h"
#include "shell/window/narvdocmanager.h"
#include "shell/window/narvdocument.h"
#include "shell/window/narvdumpview.h"
#include "shell/window/narveditview.h"
#include "shell/window/narvlistview.h"
#include "shell/window/narvmainwindow.h"
#include "shell/window/narvprinting.h"
#include "shell/window/narvqt.h"
#include "support/textfile.h"
#include "tests/kit/otherprogram.h"
#include "tests/kit/tempdir.h"
#include "tests/shell/window/windowtest.h"

// Qt Test suite for the shell's windows. Each private slot below is one test, run by QTest::qExec
// between init and cleanup, so every test gets its own temporary folder, its own message recorder
// and a freshly started narvApp.
class NarvWindowTest : public QObject {
    Q_OBJECT

private:
    // The test's own folder. Every file a test writes and opens lives here, and `*dir_ / name`
    // gives the full path that documents' paths are compared against.
    std::unique_ptr<KoTempDir> dir_;
    // The application under test. init builds and starts it, and cleanup destroys it before the
    // folder is removed.
    std::unique_ptr<narvApp> app_;
    // Records the messages the shell shows (shown, Saw) and supplies queued answers to its
    // questions (answers). Tests set answers before the call that asks.
    NarvTestMessages messages_;

    // Shorthands over app_, valid only between init and cleanup.
    NarvDocManager* Docs() const { return app_->DocManager(); }
    NarvView* Active() const { return app_->MainWindow()->ActiveView(); }
    // Opens a file of the test folder the way the program does, and returns the document or null.
    NarvDocument* Open(const std::string& name) { return app_->OpenDocument(*dir_ / name); }
    // Runs a build command and waits for its log to show.
    bool Build(int command) {
        // The spy is made before the command runs, so a build that finishes inside Command itself
        // is still counted.
        QSignalSpy done(app_->Runner(), &NarvBuildRunner::finished);
        // A disabled command reports failure at once, instead of waiting a minute for a signal
        // that cannot come.
        if (!app_->CommandEnabled(command)) return false;
        app_->Command(command);
        // If finished has already fired, no wait is needed. Otherwise the event loop runs for up
        // to 60 seconds waiting for it.
        return done.count() > 0 || done.wait(60000);
    }
    // Double-clicks a list entry at the centre of its rectangle. Events are processed first so the
    // view has laid out its rows and visualRect is current.
    static void DoubleClickEntry(KoListView* list, int entry) {
        QCoreApplication::processEvents();
        const QRect r = list->visualRect(list->model()->index(entry, 0));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }

    // The bytes of a string literal, zero bytes included.
    template <size_t N>
    static std::string Bytes(const char (&text)[N]) {
        // N counts the terminating null, so N - 1 drops only that byte, and embedded zero bytes
        // stay because the length is explicit. Bytes("a\x00b") has N = 4 and gives three bytes,
        // where std::string("a\x00b") would stop after one.
        return std::string(text, N - 1);
    }

    // A copy of the sample project in the test's folder.
    std::filesystem::path CopySample() const {
        const std::filesystem::path demo = *dir_ / "demo";
        // KO_EXAMPLES is a compile-time path to the sample projects. Copying lets a test change
        // sources without touching the originals.
        std::filesystem::copy(KO_EXAMPLES "/demo", demo, std::filesystem::copy_options::recursive);
        return demo;
    }
    // Writes `lines` as the text of `path`, each ended by a line feed.
    static bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        // Written atomically, so the file never holds half the text. The last line also gets its
        // line feed.
        return KoWriteFileAtomic(path, text);
    }

    // Another program writes `text` into the file `name`: through a new file
    // moved onto the name, as editors save, or in place.
    void RewriteElsewhere(const std::string& name, const std::string& text, bool move) {
        // The helper takes the opposite flag of move: true there means writing in place.
        QVERIFY(KoOtherProgramWrites(*dir_ / name, text, !move));
    }

    // Tails of the shell's two questions about a file changed on disk. Tests match them after the
    // quoted path, as in path + "' " + kOverwrite.
    static constexpr const char* kReload = "has changed!\nReload?";
    static constexpr const char* kOverwrite = "has changed!\nOverwrite it?";

    // Runs File Open, choosing the first filter ("C") and typing `name` in its dialog.
    NarvDocument* OpenThroughTheDialog(const std::string& name) {
        bool answered = false;
        QTimer poll;
        // File Open runs its dialog modally, so this timer is the code that reaches the dialog
        // while Command waits. It sets the first filter, the folder and the name, then accepts.
        connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // answered keeps the dialog from being handled twice if the timer fires again before
            // the dialog closes.
            if (!dialog || answered) return;
            answered = true;
            dialog->selectNameFilter(dialog->nameFilters().first());
            dialog->setDirectory(NarvFromPath(dir_->path()));
            dialog->selectFile(NarvFromPath(*dir_ / name));
            static_cast<QDialog*>(dialog)->accept();
        });
        // Started before the command, since Command does not return until the dialog has closed.
        poll.start(10);
        app_->Command(kCmFileOpen);
        poll.stop();
        // Null when no dialog ever appeared. Otherwise it is the document opened under that name,
        // or null if the shell opened none.
        return answered ? Docs()->FindDocument(*dir_ / name) : nullptr;
    }

private slots:
    // Runs before each test: a fresh folder, a fresh message recorder installed as the shell's
    // hook, no recent-file list, and a newly started app with nothing to open.
    void init() {
        dir_ = std::make_unique<KoTempDir>();
        // Reset before Install, so answers and shown messages left by the earlier test cannot
        // reach this one.
        messages_ = NarvTestMessages();
        messages_.Install();
        // Each test begins without recent files of an earlier one.
        QSettings().remove(QStringLiteral("MRU"));
        app_ = std::make_unique<narvApp>();
        // An empty path starts the shell without opening any document.
        app_->Start(std::string());
    }

    // Undoes init in reverse order.
    void cleanup() {
        // Documents are closed while the app and their files still exist.
        Docs()->CloseAll(false);
        app_.reset();
        // Cleared so that later messages no longer reach this test's recorder.
        NarvSetMessageHook(nullptr);
        dir_.reset();
        // Flushes objects scheduled with deleteLater now, so none of them is deleted during the
        // next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A NARV-C source opens in the edit view. The test checks its title, the build commands it
    // enables, the caret readout and insert/overtype mode.
    void sourceOpensInTheEditView() {
        dir_->Write("Main.kcs", "int a;\nint b;\nint c;\n");
        NarvDocument* doc = Open("Main.kcs");
        QVERIFY(doc);
        auto* edit = dynamic_cast<EditView*>(Active());
        QVERIFY(edit);
        // The file ends with a line feed, yet the view's text has nothing after the third line.
        QCOMPARE(edit->toPlainText(), QStringLiteral("int a;\nint b;\nint c;"));
        // The frame shows the title in lower case.
        QCOMPARE(app_->MainWindow()->ChildOf(doc)->windowTitle(), NarvFromPath(*dir_ / "Main.kcs").toLower());
        // A NARV-C source: Preprocessor, Compile and the family buttons, no Make or Assembler.
        QVERIFY(app_->CommandEnabled(104));
        QVERIFY(app_->CommandEnabled(106));
        QVERIFY(app_->CommandEnabled(8));
        QVERIFY(!app_->CommandEnabled(103));
        QVERIFY(!app_->CommandEnabled(105));
        // The caret at the start of the third line reads 3:0.
        edit->SetCaret(3, 0);
        // Called so that the status text reflects the caret just set.
        app_->MainWindow()->UpdateCommands();
        QCOMPARE(app_->MainWindow()->StatusText(), QStringLiteral("3:0"));
        // Insert switches to overtype, which the status bar shows.
        QVERIFY(!app_->MainWindow()->ModeLit(3));
        QTest::keyClick(edit, Qt::Key_Insert);
        QVERIFY(app_->MainWindow()->ModeLit(3));
        // In overtype mode X replaces the 'i' under the caret at 3:0, giving "xnt c;".
        QTest::keyClick(edit, Qt::Key_X);
        QCOMPARE(edit->toPlainText(), QStringLiteral("int a;\nint b;\nxnt c;"));
        QTest::keyClick(edit, Qt::Key_Insert);
        QVERIFY(!app_->MainWindow()->ModeLit(3));
        // Back in insert mode, Y goes in after the x and before 'n', giving "xynt c;".
        QTest::keyClick(edit, Qt::Key_Y);
        QCOMPARE(edit->toPlainText(), QStringLiteral("int a;\nint b;\nxynt c;"));
        Docs()->Close(doc);
        // With the document closed, the mode light stays off.
        QVERIFY(!app_->MainWindow()->ModeLit(3));
    }

    // Each case types x at the start of a file and saves. CRLF, a bare CR, a UTF-8 byte-order mark
    // and a missing final line feed all come back as they were, while an empty file gains one line
    // feed.
    void editViewKeepsTheFilesLineEnds() {
        const struct {
            const char* before;
            const char* after;
        } cases[] = {
            {"a\r\nb\r\n", "xa\r\nb\r\n"},
            {"a\rb", "xa\rb"},
            {"\xEF\xBB\xBF"
             "a\n",
             "\xEF\xBB\xBF"
             "xa\n"},
            {"", "x\n"},
        };
        // The same name is reused. Each case's document is closed at its end, so the next Open
        // reads the new bytes.
        for (const auto& c : cases) {
            dir_->Write("t.txt", c.before);
            NarvDocument* doc = Open("t.txt");
            auto* edit = dynamic_cast<EditView*>(doc->View());
            edit->moveCursor(QTextCursor::Start);
            edit->insertPlainText(QStringLiteral("x"));
            QVERIFY(Docs()->Save(doc));
            QCOMPARE(dir_->Read("t.txt"), std::string(c.after));
            Docs()->Close(doc);
        }
    }

    // Opens three files through the real File Open dialog. The template follows each file's
    // extension even though the dialog's first filter is the one selected.
    void fileOpenChoosesTheTemplateByTheName() {
        // Opening the image goes through the test interpreter, whose calls
        // NarvTestInterpreterCalls records.
        NarvInstallTestInterpreter(1);
        dir_->Write("demo.mak", "$(FILE) /c a b\n");
        dir_->Write("demo.bin", "\x01\r\x02");
        dir_->Write("a.kas", "nop\n");
        NarvDocument* make = OpenThroughTheDialog("demo.mak");
        QVERIFY(make);
        QCOMPARE(std::string(make->Template().ext), std::string("MAK"));
        QVERIFY(app_->CommandEnabled(kNarvCmMake));
        QVERIFY(!app_->CommandEnabled(kNarvCmCompiler));
        NarvDocument* image = OpenThroughTheDialog("demo.bin");
        QVERIFY(image);
        QVERIFY(dynamic_cast<BinDoc*>(image));
        // The image was handed to the interpreter with the /b switch and its full path.
        QCOMPARE(NarvTestInterpreterCalls().back(), "/b " + (*dir_ / "demo.bin"));
        NarvDocument* source = OpenThroughTheDialog("a.kas");
        QVERIFY(source);
        QCOMPARE(std::string(source->Template().ext), std::string("KAS"));
        NarvRemoveTestInterpreter();
        // Opening the image wrote nothing into it.
        QCOMPARE(dir_->Read("demo.bin"), std::string("\x01\r\x02"));
    }

    // Saving rewrites only what was edited. Undone edits, untouched lines with odd line ends, zero
    // bytes and high bytes all keep their exact bytes, in the edit view and in the hex view.
    void savesKeepTheBytesTheUserDidNotEdit() {
        // The text holds CRLF, LF, a zero byte, bytes above 0x7F, a bare CR, a tab and CR CR LF,
        // and it has no final line end.
        const std::string bytes = Bytes("head\r\nmid\n\x00\x80\xa0\x81\rtab\there\r\r\nlast");
        dir_->Write("t.txt", bytes);
        NarvDocument* doc = Open("t.txt");
        auto* edit = dynamic_cast<EditView*>(doc->View());
        QVERIFY(edit);
        // An edit and its undo: the file stays byte for byte.
        edit->moveCursor(QTextCursor::Start);
        edit->insertPlainText(QStringLiteral("x\n"));
        QVERIFY(doc->IsDirty());
        app_->Command(kCmEditUndo);
        // The document was dirty before the undo, yet the bytes saved equal the original ones.
        QVERIFY(Docs()->Save(doc));
        QCOMPARE(dir_->Read("t.txt"), bytes);
        // An edit of one line rewrites that line's text only.
        edit->SetCaret(2, 3);
        edit->insertPlainText(QStringLiteral("dle"));
        QVERIFY(Docs()->Save(doc));
        QCOMPARE(dir_->Read("t.txt"), Bytes("head\r\nmiddle\n\x00\x80\xa0\x81\rtab\there\r\r\nlast"));
        // A second save compares against what the first wrote.
        edit->SetCaret(1, 0);
        edit->insertPlainText(QStringLiteral(">"));
        QVERIFY(Docs()->Save(doc));
        QCOMPARE(dir_->Read("t.txt"), Bytes(">head\r\nmiddle\n\x00\x80\xa0\x81\rtab\there\r\r\nlast"));
        Docs()->Close(doc);

        // An image in the hex view: an edit undone saves the same bytes.
        const std::string image = Bytes("\x01\r\n\x02\r\x0a\xff\x00");
        dir_->Write("demo.bin", image);
        // The last template is chosen by its index, and it gives the DumpView checked next.
        NarvDocument* hex = Docs()->CreateDoc(kNarvTemplateCount - 1, *dir_ / "demo.bin");
        auto* dump = dynamic_cast<DumpView*>(hex->View());
        QVERIFY(dump);
        dump->setCurrentRow(0);
        app_->Command(kCmDumpEditItem);
        // Typed as hex digits into the current row, so the document is dirty before the undo.
        QTest::keyClicks(dump, QStringLiteral("4142"));
        QVERIFY(hex->IsDirty());
        app_->Command(kCmDumpUndo);
        QVERIFY(Docs()->Save(hex));
        QCOMPARE(dir_->Read("demo.bin"), image);
    }

    // Files with an unknown extension or none open in the hex dump, and message.log opens as a
    // list. None of them enables the build commands.
    void otherFilesOpenInTheDumpOrListView() {
        dir_->Write("a.xyz", "ABC");
        dir_->Write("noext", "x");
        dir_->Write("message.log", "one\ntwo\n");
        QVERIFY(Open("a.xyz"));
        QVERIFY(dynamic_cast<DumpView*>(Active()));
        // A dump view shows no caret position in the status bar.
        QCOMPARE(app_->MainWindow()->StatusText(), QString());
        QVERIFY(!app_->CommandEnabled(104));
        QVERIFY(Open("noext"));
        QVERIFY(dynamic_cast<DumpView*>(Active()));
        QVERIFY(Open("message.log"));
        auto* list = dynamic_cast<KoListView*>(Active());
        QVERIFY(list);
        // Two text lines give three entries, because the last entry is the -EOF- marker.
        QCOMPARE(list->EntryCount(), 3);
        QCOMPARE(list->EntryText(1), QStringLiteral("two"));
        QCOMPARE(list->EntryText(2), QStringLiteral("-EOF-"));
        for (int id : {103, 104, 105, 106, 8})
            QVERIFY(!app_->CommandEnabled(id));
    }

    // A failed preprocessor build opens its log as a list. Double-clicking a message jumps to the
    // file, line and column it names.
    void buildWithAnErrorLeadsToTheSource() {
        const std::string source = dir_->Write("a.kcs", "int x;\n#error stop\nint y;\n");
        QVERIFY(Open("a.kcs"));
        QVERIFY(Build(104));
        auto* list = dynamic_cast<KoListView*>(Active());
        QVERIFY(list);
        QCOMPARE(list->Document()->Path(), *dir_ / "message.log");
        QCOMPARE(list->EntryText(0), NarvFromPath(source) + QStringLiteral("[2,0] stop"));
        DoubleClickEntry(list, 0);
        auto* edit = dynamic_cast<EditView*>(Active());
        QVERIFY(edit);
        QCOMPARE(edit->Document()->Path(), source);
        QCOMPARE(edit->CaretLine(), 2);
        QCOMPARE(edit->CaretColumn(), 0);

        // The second build reads the open log again instead of opening another.
        const size_t documents = Docs()->Documents().size();
        // The source is rewritten and its open document reverted, so the next build reads two
        // #error lines.
        dir_->Write("a.kcs", "#error first\n#error second\n");
        edit->Document()->Revert(false);
        QVERIFY(Build(104));
        QCOMPARE(Docs()->Documents().size(), documents);
        list = dynamic_cast<KoListView*>(Active());
        QVERIFY(list);
        // Two messages plus the -EOF- marker, shown in the same log document.
        QCOMPARE(list->EntryCount(), 3);
    }

    // A make build does not block the window. While its first step waits, timers still fire, the
    // build text names the make file and Make is disabled.
    void makeRunsWhileTheWindowAnswers() {
        dir_->Write("a.kcs", "#error made\n");
        dir_->Write("proj.mak", "$(HDR) x\n$(PRC) a.kcs\n");
        QVERIFY(Open("proj.mak"));
        QVERIFY(app_->CommandEnabled(103));
        QVERIFY(!app_->CommandEnabled(104));
        // Holds the build in its first step until NarvReleaseWaitingStep; NarvRemoveWaitingStep
        // takes it out after the build.
        NarvInstallWaitingStep();
        QSignalSpy done(app_->Runner(), &NarvBuildRunner::finished);
        // Returns while the build is still running, and the spy above catches its end.
        app_->Command(103);
        // The build waits in its first step; the window goes on answering.
        QVERIFY(app_->Runner()->Busy());
        QVERIFY(app_->MainWindow()->BuildText().contains(QStringLiteral("proj.mak")));
        QVERIFY(!app_->CommandEnabled(103));
        bool fired = false;
        // A timer fires only when the event loop turns, so fired becoming true shows that events
        // are handled during the build.
        QTimer::singleShot(10, [&] { fired = true; });
        QTRY_VERIFY(fired);
        QVERIFY(app_->Runner()->Busy());
        NarvReleaseWaitingStep();
        QVERIFY(done.wait(60000));
        // The build text is cleared and the runner is idle once the build has finished.
        NarvRemoveWaitingStep();
        QVERIFY(!app_->Runner()->Busy());
        QVERIFY(app_->MainWindow()->BuildText().isEmpty());
        QVERIFY(app_->CommandEnabled(103) || dynamic_cast<KoListView*>(Active()));
        auto* list = dynamic_cast<KoListView*>(Active());
        QVERIFY(list);
        QVERIFY(list->EntryText(0).endsWith(QStringLiteral("a.kcs[1,0] made")));
    }

    // Starting with the path of a log opens it in a list view, as the only document.
    void startUpOpensTheLastLog() {
        dir_->Write("message.log", "x.kcs[1,0] Error 1: y\n");
        // The app from init is destroyed first, so only the second start's documents are counted.
        app_.reset();
        app_ = std::make_unique<narvApp>();
        app_->Start(*dir_ / "message.log");
        QVERIFY(dynamic_cast<KoListView*>(Active()));
        QCOMPARE(Docs()->Documents().size(), size_t(1));
    }

    // A dirty source is saved before the preprocessor reads it, so the message comes from the text
    // just typed.
    void changedSourceIsSavedBeforeItIsBuilt() {
        dir_->Write("a.kcs", "int x;\n");
        QVERIFY(Open("a.kcs"));
        auto* edit = dynamic_cast<EditView*>(Active());
        edit->moveCursor(QTextCursor::End);
        edit->insertPlainText(QStringLiteral("\n#error late"));
        QVERIFY(edit->IsDirty());
        QVERIFY(Build(106 - 2));  // Preprocessor
        // The saved file ends with a line feed, although the typed text did not.
        QCOMPARE(dir_->Read("a.kcs"), std::string("int x;\n#error late\n"));
        auto* list = dynamic_cast<KoListView*>(Active());
        QVERIFY(list);
        QVERIFY(list->EntryText(0).endsWith(QStringLiteral("[2,0] late")));
    }

    // Make saves the changed open documents in the folders its make file names (here src, through
    // @path_src) and leaves other documents dirty.
    void makeSavesTheChangedDocumentsItReads() {
        std::filesystem::create_directories(*dir_ / "src");
        std::filesystem::create_directories(*dir_ / "other");
        // The make file points the build at src. After the build, src/b.kas holds the same text as
        // the saved a.kas.
        dir_->Write("p.mak", "@path_src=src\n$(FILE) /c a.kas b.kas\n");
        dir_->Write("src/a.kas", "old\n");
        dir_->Write("other/x.kas", "x\n");
        const auto type = [&](const std::string& name, const QString& text) {
            NarvDocument* doc = Open(name);
            auto* edit = dynamic_cast<EditView*>(doc->View());
            edit->moveCursor(QTextCursor::Start);
            edit->insertPlainText(text);
            return doc;
        };
        NarvDocument* source = type("src/a.kas", QStringLiteral("new "));
        NarvDocument* other = type("other/x.kas", QStringLiteral("y"));
        // A changed document's caption is marked.
        MDIChild* child = app_->MainWindow()->ChildOf(source);
        QVERIFY(child->windowTitle().endsWith(QStringLiteral(" *")));
        QVERIFY(Open("p.mak"));
        QVERIFY(Build(kNarvCmMake));
        // "new " was typed before "old". The build read the saved text, so src/b.kas holds it as
        // well.
        QCOMPARE(dir_->Read("src/a.kas"), std::string("new old\n"));
        QCOMPARE(dir_->Read("src/b.kas"), std::string("new old\n"));
        QVERIFY(!source->IsDirty());
        // Saving removes the " *" mark, and the caption returns to the lower-case path.
        QCOMPARE(child->windowTitle(), NarvFromPath(*dir_ / "src/a.kas").toLower());
        // A document outside the build's folders keeps its changes unsaved.
        QVERIFY(other->IsDirty());
        QCOMPARE(dir_->Read("other/x.kas"), std::string("x\n"));
        QVERIFY(app_->MainWindow()->ChildOf(other)->windowTitle().endsWith(QStringLiteral(" *")));
    }

    // Double-clicking a log message opens the source it names, looked up in the log's own folder,
    // and places the caret there. A source that is already open is reused.
    void messageLineLeadsToLineAndColumnInTheLogsDirectory() {
        dir_->Write("b.kcs", "first\nsecond\nthird line\n");
        // The first message names a Windows path in another folder, yet b.kcs beside the log is
        // the file opened. The second message has a line but no column.
        dir_->Write("message.log",
                    "C:\\other\\b.kcs[3,5] Error 4000: Could not allocate memory!\n"
                    "b.kcs[2] Warning 1: x\n"
                    "no position here\n");
        QVERIFY(Open("message.log"));
        auto* list = dynamic_cast<KoListView*>(Active());
        DoubleClickEntry(list, 0);
        auto* edit = dynamic_cast<EditView*>(Active());
        QVERIFY(edit);
        QCOMPARE(edit->Document()->Path(), *dir_ / "b.kcs");
        QCOMPARE(edit->CaretLine(), 3);
        QCOMPARE(edit->CaretColumn(), 5);
        // The same source again: its window is reused.
        const size_t documents = Docs()->Documents().size();
        app_->OpenDocument(*dir_ / "message.log");
        list = dynamic_cast<KoListView*>(Active());
        DoubleClickEntry(list, 1);
        QCOMPARE(Docs()->Documents().size(), documents);
        QCOMPARE(edit->CaretLine(), 2);
        QCOMPARE(edit->CaretColumn(), 0);
        // A line without a file and the marker lead nowhere.
        app_->OpenDocument(*dir_ / "message.log");
        // Entry 2 has no position and entry 3 is the -EOF- marker. Neither opens anything, so the
        // list stays active.
        DoubleClickEntry(list, 2);
        DoubleClickEntry(list, 3);
        QCOMPARE(Active(), static_cast<NarvView*>(list));
        QCOMPARE(Docs()->Documents().size(), documents);
    }

    // The sample project is built with an error put in. Its compiler message names main.kcs
    // without a folder, yet it still leads to src/main.kcs.
    void sampleMessageOpensItsSourceAlongTheMakeFilesPaths() {
        // The sample project, with a syntax error in line 26 of src/main.kcs.
        const std::filesystem::path demo = CopySample();
        const std::string source = (demo / "src/main.kcs").string();
        std::vector<std::string> lines;
        QVERIFY(KoReadTextLines(source, lines));
        QVERIFY(lines.size() > 30);
        lines[25] = "    ticks = ticks + ;";
        QVERIFY(WriteLines(source, lines));
        QVERIFY(Open("demo/demo.mak"));
        QVERIFY(Build(103));
        auto* list = dynamic_cast<KoListView*>(Active());
        QVERIFY(list);
        QCOMPARE(list->Document()->Path(), (demo / "message.log").string());
        // The message names the source without its folder, as the compiler wrote it.
        int entry = -1;
        for (int i = 0; i + 1 < list->EntryCount() && entry < 0; ++i)
            if (list->EntryText(i).startsWith(QStringLiteral("main.kcs[26,"))) entry = i;
        QVERIFY2(entry >= 0, qPrintable(list->EntryText(0)));
        DoubleClickEntry(list, entry);
        QVERIFY(!messages_.Saw(QStringLiteral("Unable to open document.")));
        auto* edit = dynamic_cast<EditView*>(Active());
        QVERIFY(edit);
        QCOMPARE(edit->Document()->Path(), source);
        QCOMPARE(edit->CaretLine(), 26);
        QVERIFY(edit->CaretColumn() > 0);
    }

    // An assembler message from the sample project, which has a space before "[", leads to the
    // right line and column of src/panel.kas.
    void sampleAssemblerMessageOpensItsSource() {
        // The sample project, with an operand in src/panel.kas that names
        // nothing defined.
        const std::filesystem::path demo = CopySample();
        const std::string source = (demo / "src/panel.kas").string();
        std::vector<std::string> lines;
        QVERIFY(KoReadTextLines(source, lines));
        int broken = 0;
        // broken becomes the 1-based number of the first line matching the text, and stays 0 while
        // none matches. That line's operand is then changed.
        for (size_t i = 0; i < lines.size() && !broken; ++i)
            if (lines[i] == "\tmoveDD _value, _@ret") broken = static_cast<int>(i) + 1;
        QVERIFY(broken > 0);
        lines[static_cast<size_t>(broken - 1)] = "\tmoveDD _value, _@none";
        QVERIFY(WriteLines(source, lines));
        QVERIFY(Open("demo/demo.mak"));
        QVERIFY(Build(103));
        auto* list = dynamic_cast<KoListView*>(Active());
        QVERIFY(list);
        // The assembler writes a blank between the file's name and "[".
        const QString prefix = QStringLiteral("src/panel.kas [%1,").arg(broken);
        int entry = -1;
        for (int i = 0; i + 1 < list->EntryCount() && entry < 0; ++i)
            if (list->EntryText(i).startsWith(prefix)) entry = i;
        QVERIFY2(entry >= 0, qPrintable(list->EntryText(0)));
        const QString message = list->EntryText(entry);
        // The column is the number between the prefix and "]". For "src/panel.kas [12,7] ...", the
        // prefix ends after "[12," and mid takes "7".
        const int column = message.mid(prefix.size(), message.indexOf(']') - prefix.size()).toInt();
        QVERIFY(column > 0);
        DoubleClickEntry(list, entry);
        QVERIFY(!messages_.Saw(QStringLiteral("Unable to open document.")));
        auto* edit = dynamic_cast<EditView*>(Active());
        QVERIFY(edit);
        QCOMPARE(edit->Document()->Path(), source);
        QCOMPARE(edit->CaretLine(), broken);
        QCOMPARE(edit->CaretColumn(), column);
    }

    // Tests the list view's cut, paste, insert, save, undo and clear, and the bytes each save
    // writes to the log.
    void listViewEditsAndCommits() {
        dir_->Write("message.log", "one\ntwo\n");
        QVERIFY(Open("message.log"));
        auto* list = dynamic_cast<KoListView*>(Active());
        // Entry 1 ("two") is cut to the clipboard, then pasted with entry 0 selected, which puts
        // it ahead of "one".
        list->Select(1);
        app_->Command(kCmEditCut);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("two"));
        list->Select(0);
        app_->Command(kCmEditPaste);
        list->Select(2);
        // Entry 2 is now the -EOF- marker, so the new line lands before it, after "one".
        list->InsertLine(QStringLiteral("added \u00e4"));
        QVERIFY(app_->CommandEnabled(kCmFileSave));
        app_->Command(kCmFileSave);
        // The ä is written as the single byte 0xE4, not as UTF-8.
        QCOMPARE(dir_->Read("message.log"), std::string("two\none\nadded \xe4\n"));
        app_->Command(kCmEditUndo);
        // The list has no undo; the command only shows a message.
        QVERIFY(messages_.Saw(QStringLiteral("Feature not implemented")));
        app_->Command(kCmEditClear);
        app_->Command(kCmFileSave);
        // Clear followed by save leaves an empty file, with no -EOF- text written.
        QCOMPARE(dir_->Read("message.log"), std::string());
    }

    // An object file opens as a text listing made by the interpreter. Its title is the object's
    // path, but the document reads and writes a.txt beside it.
    void listingsKeepTheirInput() {
        // The test interpreter records its calls in order, and each listing read adds one.
        NarvInstallTestInterpreter(3);
        dir_->Write("a.obj", "\x01\x02");
        dir_->Write("b.bin", "\x03");
        NarvDocument* obj = Open("a.obj");
        QVERIFY(obj);
        auto* edit = dynamic_cast<EditView*>(obj->View());
        QVERIFY(edit);
        QVERIFY(
            edit->toPlainText().contains(QStringLiteral("\nLISTING OF ") + NarvFromPath(*dir_ / "a.obj")));
        QCOMPARE(obj->Title(), NarvFromPath(*dir_ / "a.obj"));
        QCOMPARE(obj->Path(), *dir_ / "a.txt");
        // Reading again lists the object file again, not the listing.
        dir_->Write("a.txt", dir_->Read("a.txt") + "stale\n");
        // Revert runs the interpreter on a.obj again instead of reading a.txt, so the appended
        // "stale" line never shows.
        obj->Revert(false);
        QVERIFY(edit->toPlainText().contains(QStringLiteral("\nLISTING OF ")));
        QVERIFY(!edit->toPlainText().contains(QStringLiteral("stale")));
        QVERIFY(messages_.shown.empty());
        // One call for opening and one for the revert. The second call used the /o switch.
        QCOMPARE(NarvTestInterpreterCalls().size(), size_t(2));
        QCOMPARE(NarvTestInterpreterCalls()[1], "/o " + (*dir_ / "a.obj"));
        // Saving an edited listing writes the listing only.
        edit->moveCursor(QTextCursor::End);
        edit->insertPlainText(QStringLiteral("\nnote"));
        app_->Command(kCmFileSave);
        // The object file keeps its two bytes, and only the listing file gets the note.
        QCOMPARE(dir_->Read("a.obj"), std::string("\x01\x02"));
        QVERIFY(dir_->Read("a.txt").find("note") != std::string::npos);
        QVERIFY(Open("b.bin"));
        QCOMPARE(NarvTestInterpreterCalls().back(), "/b " + (*dir_ / "b.bin"));
        NarvRemoveTestInterpreter();
    }

    // A file of the listing's name that is no listing of the object file (a
    // user's notes) is replaced only when the user says so; No writes nothing
    // and opens nothing. The object file and its listing are the real ones.
    void aListingNeverReplacesAUsersFileWithoutAsking() {
        // This source assembles into pump.obj. The test then puts a user's file under the
        // listing's name.
        dir_->Write("pump.kas",
                    "; One procedure.\nadd PROC NOALLOCP USES a:WORD\nPUBLIC add\n\taddAD #1, a\nadd END\n");
        QVERIFY(Open("pump.kas"));
        QVERIFY(Build(kNarvCmAssembler));
        const std::string obj = *dir_ / "pump.obj";
        QVERIFY(dir_->Exists("pump.obj"));
        const std::string notes = "Pump: check the seal before each test.\n";
        dir_->Write("pump.txt", notes);
        // The message count so far. Each check below counts from it.
        const size_t asked = messages_.shown.size();
        // One No answers the replace question.
        messages_.answers = {QMessageBox::No};
        // With No, OpenFromDialog returns null, writes nothing and opens no document for the
        // object.
        QVERIFY(!app_->OpenFromDialog(obj, NarvMatchTemplate(obj)));
        QCOMPARE(messages_.shown.size(), asked + 1);
        QCOMPARE(messages_.shown.back().text,
                 NarvFromPath(*dir_ / "pump.txt") + QStringLiteral("\n\nThis file is not a listing of ") +
                     NarvFromPath(obj) + QStringLiteral(". Replace it with the listing?"));
        QCOMPARE(dir_->Read("pump.txt"), notes);
        // No file named pump.~xt is left behind either.
        QVERIFY(!dir_->Exists("pump.~xt"));
        QVERIFY(!Docs()->FindDocument(obj));
        // Yes: the listing takes the name.
        messages_.answers = {QMessageBox::Yes};
        // Yes replaces the notes, and the document's path becomes pump.txt.
        NarvDocument* doc = app_->OpenFromDialog(obj, NarvMatchTemplate(obj));
        QVERIFY(doc);
        auto* edit = dynamic_cast<EditView*>(doc->View());
        QVERIFY(edit && edit->toPlainText().contains(QStringLiteral("TOOL      : NARV OBJ-Reader")));
        QCOMPARE(doc->Path(), *dir_ / "pump.txt");
        // Its own listing is made anew without a question.
        QVERIFY(doc->Revert(false));
        // The revert asked nothing, so the count is the same as after the Yes.
        QCOMPARE(messages_.shown.size(), asked + 2);
        // Another program puts its notes there while the listing is open:
        // reading again asks, No keeps the notes and the text shown, and a
        // save asks before it writes over the notes.
        RewriteElsewhere("pump.txt", notes, true);
        // Two No answers: the first for the reload question, the second for the overwrite question
        // of the save.
        messages_.answers = {QMessageBox::No, QMessageBox::No};
        QVERIFY(!doc->Revert(false));
        QCOMPARE(messages_.shown.size(), asked + 3);
        QVERIFY(edit->toPlainText().contains(QStringLiteral("NARV OBJ-Reader")));
        // The save fails, and the notes stay on disk.
        QVERIFY(!Docs()->Save(doc));
        QVERIFY(messages_.shown.back().text.contains(QString::fromLatin1(kOverwrite)));
        QCOMPARE(dir_->Read("pump.txt"), notes);
    }

    // Prints a 130-line listing to PDF and reads it back with pdftotext. The test is skipped when
    // that tool cannot be run.
    void printingAListingGivesItsLinesInAPdf() {
        // QProcess::execute returns a negative value when the program cannot be started.
        if (QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-v")}) < 0)
            QSKIP("pdftotext is not installed");
        NarvInstallTestInterpreter(130);
        dir_->Write("a.lib", "x");
        QVERIFY(Open("a.lib"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = NarvFromPath(*dir_ / "a.pdf");
        printer.setOutputFileName(pdf);
        // PrintView writes the active listing view to the PDF file set on the printer.
        QVERIFY(app_->PrintView(Active(), printer));
        NarvRemoveTestInterpreter();
        const QString text = NarvFromPath(*dir_ / "a.pdf.txt");
        QCOMPARE(QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, text}), 0);
        QFile file(text);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString printed = QString::fromUtf8(file.readAll());
        QVERIFY(printed.contains(QStringLiteral("LISTING OF")));
        for (int i : {1, 60, 130})
            QVERIFY2(printed.contains(QStringLiteral("LINE %1 OF THE LISTING").arg(i)),
                     qPrintable(printed.left(400)));
        // 131 lines need more than one page.
        QVERIFY(APXPrintOut(&printer, Active()).PageCount() > 1);
        // pdftotext separates pages with form feeds, so a form feed in the text confirms that a
        // second page was printed.
        QVERIFY(printed.contains(QLatin1Char('\f')));
    }

    // The print preview of a 400-line text. The test checks the page readout and the enabled
    // buttons as it switches to two pages and moves forward and back.
    void previewShowsPages() {
        std::string text;
        for (int i = 0; i < 400; ++i)
            text += "line " + std::to_string(i) + "\n";
        dir_->Write("long.txt", text);
        QVERIFY(Open("long.txt"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        PreviewWindow preview(&printer, Active(), nullptr, nullptr);
        // On page 1, button 24500 is disabled and 24501 is enabled. 24503 shows two pages, 24501
        // then moves to pages 2 - 3, and 24502 goes back to the single page 2.
        QCOMPARE(preview.PageText(), QStringLiteral("Page 1"));
        QVERIFY(!preview.Button(24500)->isEnabled());
        QVERIFY(preview.Button(24501)->isEnabled());
        preview.Button(24503)->trigger();
        QCOMPARE(preview.PageText(), QStringLiteral("Page 1 - 2"));
        preview.Button(24501)->trigger();
        QCOMPARE(preview.PageText(), QStringLiteral("Page 2 - 3"));
        QVERIFY(preview.Button(24500)->isEnabled());
        preview.Button(24502)->trigger();
        QCOMPARE(preview.PageText(), QStringLiteral("Page 2"));
    }

    // For four window shapes and for one- and two-page display, the preview fits its pages into
    // the visible area when it opens, without shrinking them below half of either side.
    void previewFitsThePageOnOpening() {
        dir_->Write("long.txt", "line\n");
        QVERIFY(Open("long.txt"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QSize sizes[] = {{640, 720}, {1200, 360}, {360, 1200}, {500, 500}};
        for (const QSize& size : sizes) {
            for (bool two : {false, true}) {
                PreviewWindow preview(&printer, Active(), nullptr, nullptr);
                if (two) preview.Button(24503)->trigger();
                preview.resize(size);
                preview.show();
                QCoreApplication::processEvents();
                const QRect area = preview.AreaRect();
                QRect pages = preview.PageRect();
                // PageRect covers the first page only. In two-page mode the test widens it by a
                // 30-unit gap and one more page width to cover both pages.
                if (two) pages.setRight(pages.right() + 30 + pages.width());
                QVERIFY2(area.contains(pages), qPrintable(QStringLiteral("%1x%2 two=%3")
                                                              .arg(size.width())
                                                              .arg(size.height())
                                                              .arg(two)));
                // Fitted, not lost: the page fills one of the area's sides but for its margins.
                QVERIFY(pages.height() >= area.height() / 2 || pages.width() >= area.width() / 2);
            }
        }
    }

    // In a 900 by 640 frame, each of eight new windows opens inside the client area. After Cascade
    // all of them stay inside, at least half the area's width and height.
    void windowsOpenInsideTheClientAndCascadeAtAUsableSize() {
        KoDecoratedMDIFrame* frame = app_->MainWindow();
        frame->resize(900, 640);
        QCoreApplication::processEvents();
        // The viewport rectangle is taken once, after the resize, and bounds every child below.
        const QRect area = frame->Client()->viewport()->rect();
        for (int i = 0; i < 8; ++i) {
            const std::string name = "w" + std::to_string(i) + ".txt";
            dir_->Write(name, "x\n");
            NarvDocument* doc = Open(name);
            QVERIFY(doc);
            QCoreApplication::processEvents();
            QVERIFY2(area.contains(frame->ChildOf(doc)->geometry()), name.c_str());
        }
        app_->Command(kCmCascade);
        QCoreApplication::processEvents();
        for (QMdiSubWindow* w : frame->Client()->subWindowList()) {
            QVERIFY(area.contains(w->geometry()));
            QVERIFY(w->width() >= area.width() / 2);
            QVERIFY(w->height() >= area.height() / 2);
        }
    }

    // Two edits to one hex line, made by double-clicking and typing, are both saved. Escape then
    // restores a line being edited.
    void hexViewSavesTwoEditsOfOneLine() {
        dir_->Write("a.xyz", "0123456789abcdefXYZ");
        NarvDocument* doc = Open("a.xyz");
        auto* dump = dynamic_cast<DumpView*>(Active());
        QVERIFY(dump);
        // 19 bytes give two lines: 16 bytes and 3 bytes.
        QCOMPARE(dump->count(), 2);
        dump->show();
        // A double click on byte 0 of line 0, then 4 and 1: "A".
        const QRect row = dump->visualItemRect(dump->item(0));
        const int w = dump->CharWidth();
        // A line starts with a five-character address such as "0010:", and each byte takes three
        // characters, so byte 0 begins at character 5. The extra w / 2 aims at the middle of that
        // character.
        QTest::mouseDClick(dump->viewport(), Qt::LeftButton, Qt::NoModifier,
                           QPoint(row.left() + dump->TextLeft() + 5 * w + w / 2, row.center().y()));
        QVERIFY(dump->Dump().Editing());
        QTest::keyClick(dump, Qt::Key_4);
        QTest::keyClick(dump, Qt::Key_1);
        QTest::keyClick(dump, Qt::Key_Return);
        QVERIFY(doc->IsDirty());
        // The same line again at byte 5, with lower-case letters: "B".
        QTest::mouseDClick(dump->viewport(), Qt::LeftButton, Qt::NoModifier,
                           QPoint(row.left() + dump->TextLeft() + (5 + 3 * 5) * w + w / 2, row.center().y()));
        // Byte 5 begins at character 5 + 3 * 5 = 20, and the dump reports column 5.
        QCOMPARE(dump->Dump().Column(), 5);
        QTest::keyClicks(dump, QStringLiteral("42"));
        QTest::keyClick(dump, Qt::Key_Return);
        // The text part ends with the bytes shown as characters: 0x41 "A" at byte 0 and 0x42 "B"
        // at byte 5.
        QVERIFY(dump->item(0)->text().endsWith(QStringLiteral("A1234B6789abcdef")));
        app_->Command(kCmFileSave);
        QCOMPARE(dir_->Read("a.xyz"), std::string("A1234B6789abcdefXYZ"));
        QVERIFY(!doc->IsDirty());
        // Escape puts a line back as it was read.
        dump->setCurrentRow(1);
        app_->Command(kCmDumpEditItem);
        QTest::keyClicks(dump, QStringLiteral("ff"));
        QVERIFY(doc->IsDirty());
        QTest::keyClick(dump, Qt::Key_Escape);
        QVERIFY(!doc->IsDirty());
        QVERIFY(dump->item(1)->text().startsWith(QStringLiteral("0010:58 59 5A")));
    }

    // Recent files are kept under MRU in QSettings, newest first. Choosing an entry opens its file
    // without reordering the list, and the File menu lists the entries above Exit.
    void recentFilesKeys() {
        dir_->Write("a.kcs", "a");
        dir_->Write("b.kas", "b");
        NarvInstallTestInterpreter(1);
        dir_->Write("c.obj", "c");
        // The second argument is the template index used to open each file. c.obj opens through
        // the interpreter as a listing.
        QVERIFY(app_->OpenFromDialog(*dir_ / "a.kcs", 0));
        QVERIFY(app_->OpenFromDialog(*dir_ / "b.kas", 3));
        QVERIFY(app_->OpenFromDialog(*dir_ / "c.obj", 7));
        NarvRemoveTestInterpreter();
        QSettings settings;
        // The stored count is 10, although only three files were opened.
        QCOMPARE(settings.value(QStringLiteral("MRU/Count")).toInt(), 10);
        // The listing document records the object file, not its listing.
        QCOMPARE(settings.value(QStringLiteral("MRU/MRU0")).toString(), NarvFromPath(*dir_ / "c.obj"));
        QCOMPARE(settings.value(QStringLiteral("MRU/MRU1")).toString(), NarvFromPath(*dir_ / "b.kas"));
        QCOMPARE(settings.value(QStringLiteral("MRU/MRU2")).toString(), NarvFromPath(*dir_ / "a.kcs"));
        // Choosing an entry opens its file again and leaves the order alone.
        Docs()->CloseAll(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // This command opens a.kcs again, and MRU0 still names c.obj afterwards.
        app_->CmFileSelected(31992);
        QVERIFY(Docs()->FindDocument(*dir_ / "a.kcs"));
        QCOMPARE(settings.value(QStringLiteral("MRU/MRU0")).toString(), NarvFromPath(*dir_ / "c.obj"));
        QVERIFY(QFile::exists(settings.fileName()));
        // The File menu lists them above Exit when it opens.
        QMenu* file = app_->MainWindow()->menuBar()->actions().first()->menu();
        // The menu fills in its recent entries only when it is about to show, so the signal is
        // emitted by hand.
        emit file->aboutToShow();
        QStringList texts;
        for (QAction* a : file->actions())
            texts << a->text();
        const qsizetype exit = texts.indexOf(QStringLiteral("E&xit"));
        QVERIFY(exit >= 4);
        // With three entries, "&1" sits four actions above Exit and "&3" two above it. The action
        // between the last entry and Exit is not checked.
        QCOMPARE(texts[exit - 4], QStringLiteral("&1 ") + NarvFromPath(*dir_ / "c.obj"));
        QCOMPARE(texts[exit - 2], QStringLiteral("&3 ") + NarvFromPath(*dir_ / "a.kcs"));
    }

    // Saving, clearing and restoring the desktop brings back both documents, their view kinds, the
    // current document and the main window's position.
    void desktopComesBack() {
        dir_->Write("a.kcs", "a");
        dir_->Write("message.log", "m\n");
        QVERIFY(Open("a.kcs"));
        QVERIFY(Open("message.log"));
        NarvDocument* first = Docs()->Documents()[0];
        // Raising the first document makes a.kcs current, which the restore must reproduce.
        emit Docs()->raiseRequested(first);
        app_->MainWindow()->move(40, 30);
        app_->CmDeskSave();
        QVERIFY(QFile::exists(app_->DesktopPath()));
        app_->CmDeskClear();
        QVERIFY(Docs()->Documents().empty());
        // Moved away, so that the restore back to 40,30 can be seen.
        app_->MainWindow()->move(200, 200);
        app_->CmDeskRestore();
        QCOMPARE(Docs()->Documents().size(), size_t(2));
        QVERIFY(Docs()->FindDocument(*dir_ / "message.log"));
        QVERIFY(dynamic_cast<KoListView*>(Docs()->FindDocument(*dir_ / "message.log")->View()));
        QCOMPARE(Docs()->Current(), Docs()->FindDocument(*dir_ / "a.kcs"));
        QCOMPARE(app_->MainWindow()->pos(), QPoint(40, 30));
    }

    // A desktop file that is valid only at its start is refused with a message and changes
    // nothing. A missing desktop file gives a different message.
    void desktopWithGarbageIsRefused() {
        dir_->Write("a.kcs", "a");
        dir_->Write("b.kcs", "b");
        QVERIFY(Open("a.kcs"));
        QFile file(app_->DesktopPath());
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A desktop naming b.kcs is written with NarvWriteDesktop, and only its first 40 bytes are
        // kept ahead of the garbage.
        NarvDesktop desktop;
        NarvDesktopChild child;
        child.path = *dir_ / "b.kcs";
        desktop.children.push_back(child);
        // A good beginning, then garbage.
        file.write(QByteArray::fromStdString(NarvWriteDesktop(desktop)).left(40) + "\x01\xfe garbage\n");
        file.close();
        // a.kcs stays open and b.kcs is not opened, so nothing from the broken file was applied.
        app_->CmDeskRestore();
        QVERIFY(messages_.Saw(QStringLiteral("Error reading desktop file.")));
        QCOMPARE(Docs()->Documents().size(), size_t(1));
        QVERIFY(Docs()->FindDocument(*dir_ / "a.kcs"));
        QVERIFY(!Docs()->FindDocument(*dir_ / "b.kcs"));
        // No desktop file at all.
        QFile::remove(app_->DesktopPath());
        app_->CmDeskRestore();
        QVERIFY(messages_.Saw(QStringLiteral("Unable to open desktop file.")));
        QCOMPARE(Docs()->Documents().size(), size_t(1));
    }

    // Desktop Clear asks about unsaved changes. Cancel keeps the document; Yes saves it and then
    // closes it.
    void desktopCommandsAskBeforeDroppingChanges() {
        dir_->Write("a.kcs", "old\n");
        QVERIFY(Open("a.kcs"));
        auto* edit = dynamic_cast<EditView*>(Active());
        // The cursor is at the start of the text, so the saved file reads "new old".
        edit->insertPlainText(QStringLiteral("new "));
        messages_.answers = {QMessageBox::Cancel};
        app_->CmDeskClear();
        QCOMPARE(Docs()->Documents().size(), size_t(1));
        QVERIFY(messages_.Saw(QStringLiteral("Do you want to save the changes?")));
        messages_.answers = {QMessageBox::Yes};
        app_->CmDeskClear();
        QVERIFY(Docs()->Documents().empty());
        QCOMPARE(dir_->Read("a.kcs"), std::string("new old\n"));
    }

    // A new, nameless document cannot be built until Save As gives it a file. A character outside
    // the file's character set is saved only when the user agrees.
    void newDocumentIsBuiltOnceItHasAFile() {
        // Template 0 with an empty path creates an untitled document in an edit view.
        NarvDocument* doc = Docs()->CreateDoc(0, std::string());
        QVERIFY(doc);
        auto* edit = dynamic_cast<EditView*>(Active());
        QVERIFY(edit);
        edit->insertPlainText(QStringLiteral("int \u00fc;"));
        QVERIFY(!app_->CommandEnabled(104));  // no file to build yet
        QVERIFY(Docs()->SaveAs(doc, *dir_ / "new.kcs"));
        // ü is written as the single byte 0xFC, and a final line feed is added.
        QCOMPARE(dir_->Read("new.kcs"), std::string("int \xfc;\n"));
        QCOMPARE(app_->MainWindow()->ChildOf(doc)->windowTitle(), NarvFromPath(*dir_ / "new.kcs").toLower());
        QVERIFY(app_->CommandEnabled(104));
        // A character the terminal's set lacks is saved only when the user agrees.
        edit->insertPlainText(QStringLiteral("\u4e00"));
        messages_.answers = {QMessageBox::No};
        QVERIFY(!Docs()->Save(doc));
        QCOMPARE(dir_->Read("new.kcs"), std::string("int \xfc;\n"));
        messages_.answers = {QMessageBox::Yes};
        QVERIFY(Docs()->Save(doc));
        // The character that cannot be encoded is written as "?".
        QCOMPARE(dir_->Read("new.kcs"), std::string("int \xfc;?\n"));
    }

    // Files dropped on the window open in the order given, each in the view its name selects.
    void droppedFilesOpenInTheirOrder() {
        dir_->Write("x.kas", "x");
        dir_->Write("y.log", "y\n");
        dir_->Write("z.bin2", "z");
        app_->FilesDropped(
            {NarvFromPath(*dir_ / "x.kas"), NarvFromPath(*dir_ / "y.log"), NarvFromPath(*dir_ / "z.bin2")});
        QCOMPARE(Docs()->Documents().size(), size_t(3));
        QCOMPARE(Docs()->Documents()[0]->Path(), *dir_ / "x.kas");
        QCOMPARE(Docs()->Documents()[1]->Template().view, NarvViewKind::kList);
        QCOMPARE(Docs()->Documents()[2]->Template().view, NarvViewKind::kDump);
        QVERIFY(app_->CommandEnabled(kCmFilePrint));
        Docs()->CloseAll(false);
        // Print is enabled only while a document is open.
        QVERIFY(!app_->CommandEnabled(kCmFilePrint));
    }

    // Covers the edit view, the list view and the dump view, each of which can save.
    void noSaveWritesOverAnotherProgramsChangeWithoutAsking() {
        // Each view that saves: an edit, the file rewritten by another program,
        // then Save. No leaves that program's file; Yes writes over it.
        const struct {
            const char* name;
            const char* before;
            const char* other;
            const char* saved;
            bool move;
        } cases[] = {
            {"main.kcs", "int x = ;\n", "int x = 1;\n", "/* */int x = ;\n", false},
            {"message.log", "one\n", "one\ntwo\n", "mine\none\n", true},
            // The dump writes its changed line in place.
            {"data.xyz", "0123", "012345", "A12345", true},
        };
        // Each case clears the recorded messages and closes its document at the end, so the next
        // case starts clean.
        for (const auto& c : cases) {
            messages_.shown.clear();
            dir_->Write(c.name, c.before);
            NarvDocument* doc = Open(c.name);
            QVERIFY(doc);
            if (auto* edit = dynamic_cast<EditView*>(doc->View())) {
                edit->moveCursor(QTextCursor::Start);
                edit->insertPlainText(QStringLiteral("/* */"));
            } else if (auto* list = dynamic_cast<KoListView*>(doc->View())) {
                list->Select(0);
                list->InsertLine(QStringLiteral("mine"));
            } else if (auto* dump = dynamic_cast<DumpView*>(doc->View())) {
                dump->setCurrentRow(0);
                app_->Command(kCmDumpEditItem);
                QTest::keyClicks(dump, QStringLiteral("41"));
                QTest::keyClick(dump, Qt::Key_Return);
            }
            QVERIFY2(doc->IsDirty(), c.name);
            // The file changes on disk behind the open, dirty document.
            RewriteElsewhere(c.name, c.other, c.move);
            messages_.answers = {QMessageBox::No};
            QVERIFY(!Docs()->Save(doc));
            // The question gives the file's path, then "' ", then the overwrite text.
            QVERIFY(messages_.Saw(NarvFromPath(*dir_ / c.name) + QStringLiteral("' ") + kOverwrite));
            QCOMPARE(dir_->Read(c.name), std::string(c.other));
            QVERIFY(doc->IsDirty());
            // Closing needs the save: it stays open.
            messages_.answers = {QMessageBox::Yes, QMessageBox::No};
            // CanClose fails and nothing is written, so the other program's text remains.
            QVERIFY(!Docs()->CanClose(doc));
            QCOMPARE(dir_->Read(c.name), std::string(c.other));
            messages_.answers = {QMessageBox::Yes};
            QVERIFY(Docs()->Save(doc));
            QVERIFY2(dir_->Read(c.name) == c.saved, c.name);
            // The file is the document's own again: the next save asks nothing.
            messages_.shown.clear();
            QVERIFY(Docs()->Save(doc));
            QVERIFY(messages_.shown.empty());
            Docs()->Close(doc);
        }
    }

    // When the main window becomes active again, a source changed on disk is offered for reload.
    // Yes loads it and drops the unsaved edit; No keeps the edit, and the question comes only
    // once.
    void aChangeOnDiskIsOfferedWhenTheWindowBecomesActive() {
        dir_->Write("main.kcs", "int x = ;\n");
        NarvDocument* doc = Open("main.kcs");
        auto* edit = dynamic_cast<EditView*>(doc->View());
        edit->moveCursor(QTextCursor::End);
        edit->insertPlainText(QStringLiteral("int y;"));
        // Another window of the program takes the activation and gives it back.
        QWidget other;
        other.show();
        // Another top-level widget takes the activation, so the main window's later activation is
        // a real change.
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // The file changes while the main window is inactive.
        RewriteElsewhere("main.kcs", "int x = 1;\n", false);
        messages_.answers = {QMessageBox::Yes};
        app_->MainWindow()->activateWindow();
        QApplication::setActiveWindow(app_->MainWindow());
        QVERIFY(QTest::qWaitForWindowActive(app_->MainWindow()));
        // The question comes from the activation, after the event loop has run, so the check
        // retries until it appears.
        QTRY_VERIFY(messages_.Saw(NarvFromPath(*dir_ / "main.kcs") + QStringLiteral("' ") + kReload));
        // The unsaved "int y;" is gone, and the document is clean.
        QCOMPARE(edit->toPlainText(), QStringLiteral("int x = 1;"));
        QVERIFY(!doc->IsDirty());

        // No keeps the shell's text, is asked once, and the save that follows
        // writes without a question.
        edit->moveCursor(QTextCursor::End);
        edit->insertPlainText(QStringLiteral(" // mine"));
        RewriteElsewhere("main.kcs", "int x = 22;\n", true);
        messages_.shown.clear();
        messages_.answers = {QMessageBox::No};
        // Calling the activation handler twice shows that one change on disk is asked about once.
        app_->WindowActivated();
        app_->WindowActivated();
        QCOMPARE(messages_.shown.size(), size_t(1));
        QCOMPARE(edit->toPlainText(), QStringLiteral("int x = 1; // mine"));
        QVERIFY(Docs()->Save(doc));
        QCOMPARE(messages_.shown.size(), size_t(1));
        QCOMPARE(dir_->Read("main.kcs"), std::string("int x = 1; // mine\n"));
        // A file deleted outside asks nothing.
        std::filesystem::remove(*dir_ / "main.kcs");
        // A file deleted on disk raises no question, so the count stays at one.
        app_->WindowActivated();
        QCOMPARE(messages_.shown.size(), size_t(1));
    }

    // A build that writes a file open in the shell updates that document's text without asking.
    void aBuildShowsTheNewTextOfTheFilesItWrote() {
        dir_->Write("a.kas", "made by the build\n");
        dir_->Write("b.kas", "old\n");
        // The steps run /d on b.kas, then /c from a.kas onto b.kas. After the build, the open
        // b.kas shows a.kas's text.
        dir_->Write("p.mak", "$(FILE) /d b.kas\n$(FILE) /c a.kas b.kas\n");
        NarvDocument* output = Open("b.kas");
        QVERIFY(Open("p.mak"));
        QVERIFY(Build(kNarvCmMake));
        QCOMPARE(dynamic_cast<EditView*>(output->View())->toPlainText(), QStringLiteral("made by the build"));
        QVERIFY(messages_.shown.empty());
    }

    // Reopening or jumping into an open document reloads it silently when it is clean. The shell
    // asks only when the document has changes and the file on disk has changed too.
    void refreshingAnOpenDocumentKeepsItsUnsavedChanges() {
        // A build's log: read again when clean; with changes, only on Yes.
        dir_->Write("message.log", "old\n");
        NarvDocument* log = Open("message.log");
        auto* list = dynamic_cast<KoListView*>(log->View());
        RewriteElsewhere("message.log", "new build\n", true);
        // OpenDocument returns the existing document and reads the new text without asking, since
        // there were no edits.
        QVERIFY(app_->OpenDocument(*dir_ / "message.log") == log);
        QCOMPARE(list->EntryText(0), QStringLiteral("new build"));
        QVERIFY(messages_.shown.empty());
        list->Select(0);
        list->InsertLine(QStringLiteral("my note"));
        // Nothing new on disk: the changes stay, nothing is asked.
        app_->OpenDocument(*dir_ / "message.log");
        // The file on disk is unchanged, so the edits stay and nothing is asked.
        QCOMPARE(list->EntryText(0), QStringLiteral("my note"));
        QVERIFY(messages_.shown.empty());
        RewriteElsewhere("message.log", "newer build\n", true);
        messages_.answers = {QMessageBox::No};
        app_->OpenDocument(*dir_ / "message.log");
        // Asked and answered No: the edits stay and the document stays dirty.
        QVERIFY(messages_.Saw(kReload));
        QCOMPARE(list->EntryText(0), QStringLiteral("my note"));
        QVERIFY(log->IsDirty());

        // A message's jump into a source with unsaved changes.
        dir_->Write("b.kcs", "first\nsecond\n");
        NarvDocument* source = Open("b.kcs");
        auto* edit = dynamic_cast<EditView*>(source->View());
        edit->moveCursor(QTextCursor::Start);
        edit->insertPlainText(QStringLiteral("// "));
        RewriteElsewhere("b.kcs", "first\nsecond\nthird\n", false);
        messages_.shown.clear();
        messages_.answers = {QMessageBox::No};
        Docs()->JumpTo(NarvJump{*dir_ / "b.kcs", 2, 1});
        QCOMPARE(messages_.shown.size(), size_t(1));
        QCOMPARE(edit->toPlainText(), QStringLiteral("// first\nsecond"));
        QCOMPARE(edit->CaretLine(), 2);
        messages_.answers = {QMessageBox::Yes};
        RewriteElsewhere("b.kcs", "first\nsecond\nthird\nfourth\n", true);
        Docs()->JumpTo(NarvJump{*dir_ / "b.kcs", 4, 0});
        QCOMPARE(edit->toPlainText(), QStringLiteral("first\nsecond\nthird\nfourth"));
        QCOMPARE(edit->CaretLine(), 4);
        QVERIFY(!source->IsDirty());
    }
};

int main(int argc, char** argv) {
    // A private home, so that settings and the desktop file are this run's own.
    static KoTempDir home;
    // HOME and the XDG folders point at a temporary directory before QApplication is built, so
    // settings and the desktop file stay inside it. The directory is static, so it lasts until the
    // program ends.
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.path().c_str(), 1);
    // Built after the environment is set, so Qt reads the new paths.
    QApplication app(argc, argv);
    NarvSetApplicationNames();
    NarvWindowTest test;
    // Runs every private slot as a test, with the command-line options passed through.
    return QTest::qExec(&test, argc, argv);
}

#include "narvwindow_test.moc"
