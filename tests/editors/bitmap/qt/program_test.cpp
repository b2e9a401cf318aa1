// The program kobmpedt offscreen as the integrated environment starts it:
// CREATE writes the bitmap and the program ends once the environment's
// frame is gone; a second start for the same project hands its file over.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "components/koresource.h"
#include "editors/bitmap/model/kobmpstrings.h"
#include "editors/bitmap/qt/kobmpmainwindow.h"
#include "editors/bitmap/qt/kobmppaintwindow.h"
#include "editors/common/koeditorstart.h"
#include "editors/common/qt/koeditormsgbox.h"
#include "editors/common/qt/koenvironment.h"
#include "editors/common/qt/toneinstance.h"
#include "tests/components/qt/qtapp.h"
#include "tests/editors/common/qt/fakeenvironment.h"
#include "tests/editors/common/qt/spawnprogram.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace std::chrono_literals;

// Runs the kobmpedt program as a child process on the offscreen platform and checks what it leaves
// behind: the bytes of a bitmap made by CREATE, the backup of a file it replaced, and exactly one
// error line with exit status 1 when a save or a command fails. ExitedNormally and U32 read exit
// statuses and little-endian header fields, and ProgramTest gives each test a fresh temporary
// directory. The last two tests make the test process itself the running editor: a TOneInstance
// guard's handler passes forwarded command lines to a TMainWindow, and WaitFor keeps the event
// loop turning while a second program waits for its answer.
bool ExitedNormally(const std::optional<int>& status) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

// Reads four bytes at `at` as a little-endian unsigned 32-bit value, each byte first cast to
// unsigned char so bytes above 0x7f don't sign-extend; bytes 0x10 0x02 0x00 0x00 give 0x210 = 528.
// It does no bounds check, so callers first assert that the string holds at least at + 4 bytes.
uint32_t U32(const std::string& bytes, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
           (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8) |
           (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24);
}

class ProgramTest : public ::testing::Test {
protected:
    // Starts kobmpedt on the offscreen platform with the test's temporary directory, and the
    // checks on relative names such as logo.bmp read their files there.
    kotest::EditorProgram Start(const std::vector<std::string>& args) {
        return kotest::EditorProgram(KO_KOBMPEDT, args, dir.path(), "offscreen");
    }
    // Fresh for each test; each test writes its .def and bitmap files here.
    KoTempDir dir;
};

TEST_F(ProgramTest, CreateForAMonochromeTerminalWritesTheBitmapAndEnds) {
    // A .def with __TERMINAL__=300 selects the monochrome case whose header and rows are checked
    // below.
    dir.Write("proj.def", "[Define]\n__TERMINAL__=300\n");
    // An existing logo.bmp, so CREATE must set its old content aside as logo.~mp instead of losing
    // it.
    dir.Write("logo.bmp", "older");
    kotest::EditorProgram program =
        Start({"-kovra", "-command=create", "-def=" + dir / "proj.def", "-file=logo.bmp"});
    // No environment: the close watch ends the program after its first period.
    EXPECT_TRUE(ExitedNormally(program.WaitExit(60s)));
    const std::string bmp = dir.Read("logo.bmp");
    ASSERT_GE(bmp.size(), 62u);
    // The twelve bytes from offset 18 are the info header's width, height, planes and bit-count
    // fields, compared as one block.
    EXPECT_EQ(bmp.substr(18, 12), std::string("\xf0\0\0\0\x7e\0\0\0\x01\0\x01\0", 12));
    const uint32_t offset = U32(bmp, 10);
    // Pixel data runs from the stored offset to the end of the file with nothing after it: 126
    // rows of 32 bytes each.
    ASSERT_EQ(bmp.size(), offset + 126u * 32u);
    for (uint32_t row = 0; row < 126; ++row)
        ASSERT_EQ(bmp.substr(offset + row * 32, 32), std::string(30, '\xff') + std::string(2, '\0')) << row;
    EXPECT_EQ(dir.Read("logo.~mp"), "older");
}

// CREATE whose save fails says so in one line on standard error and ends
// with status 1, without a box to wait on.
TEST_F(ProgramTest, CreateWhoseSaveFailsSaysSoAndEndsWithOne) {
    dir.Write("proj.def", "[Define]\n__TERMINAL__=750\n");
    dir.Write("plain.txt", "a file, not a folder");
    // Mode 0444 makes protected.bmp read-only for the save attempt; its content is checked again
    // after the loop.
    chmod(dir.Write("protected.bmp", "keep").c_str(), 0444);
    // A FIFO that carries a bitmap name; the assert stops the test if mkfifo fails.
    ASSERT_EQ(mkfifo((dir / "fifo.bmp").c_str(), 0600), 0);
    // zero.bmp is a symbolic link to /dev/zero, a device and not a regular file.
    ASSERT_EQ(symlink("/dev/zero", (dir / "zero.bmp").c_str()), 0);
    struct Case {
        const char* what;
        std::string file;
        long fileSizeLimit;  // -1: none
    };
    const Case cases[] = {
        // 640 x 480 at 8 bits do not fit in 1000 bytes.
        {"full disk", dir / "full.bmp", 1000},
        {"new file in a missing folder", dir / "missing/new.bmp", -1},
        {"new file below a plain file", dir / "plain.txt/new.bmp", -1},
        {"write-protected file", dir / "protected.bmp", -1},
        // Refused before anything opens it: a FIFO would hold the program
        // in open(), the device would take the bitmap.
        {"FIFO", dir / "fifo.bmp", -1},
        {"link to the zero device", dir / "zero.bmp", -1},
    };
    for (const Case& c : cases) {
        kotest::EditorProgram program(
            KO_KOBMPEDT, {"-kovra", "-command=create", "-def=" + dir / "proj.def", "-file=" + c.file},
            dir.path(), "offscreen", dir / "stderr.txt", c.fileSizeLimit);
        // A run still alive after 60 seconds fails its case instead of hanging the test, which
        // matters most for the FIFO case.
        const std::optional<int> status = program.WaitExit(60s);
        ASSERT_TRUE(status) << c.what << ": still running";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << c.what << " " << *status;
        std::vector<std::string> own;
        std::istringstream errors(dir.Read("stderr.txt"));
        // Only lines that start with the program's own prefix count, so other messages written to
        // the same stream don't change the tally.
        for (std::string line; std::getline(errors, line);)
            if (line.rfind("kobmpedt: ", 0) == 0) own.push_back(line);
        ASSERT_EQ(own.size(), 1u) << c.what << "\n" << dir.Read("stderr.txt");
        EXPECT_NE(own[0].find("Unable to save file"), std::string::npos) << own[0];
    }
    // After all cases nothing on disk has changed: the read-only file keeps its content, the
    // missing folder was not created, the FIFO is still a FIFO, and neither the FIFO nor the link
    // got a .~mp backup.
    EXPECT_EQ(dir.Read("protected.bmp"), "keep");
    EXPECT_FALSE(dir.Exists("missing"));
    struct stat st {};
    ASSERT_EQ(lstat((dir / "fifo.bmp").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_FALSE(dir.Exists("fifo.~mp"));
    EXPECT_FALSE(dir.Exists("zero.~mp"));
}

// A command the bitmap editor does not have fails the run: one line on
// standard error, status 1, nothing made.
TEST_F(ProgramTest, AnUnknownCommandSaysSoAndEndsWithOne) {
    // An environment is running here, so the status-1 end comes from the unknown command itself
    // and not from a missing environment frame.
    kotest::FakeEnvironment environment;
    ASSERT_TRUE(environment.Start());
    dir.Write("proj.def", "[Define]\n__TERMINAL__=300\n");
    kotest::EditorProgram program(KO_KOBMPEDT,
                                  {"-kovra", "-command=bogus", "-def=" + dir / "proj.def", "-file=x.bmp"},
                                  dir.path(), "offscreen", dir / "stderr.txt");
    const std::optional<int> status = program.WaitExit(60s);
    ASSERT_TRUE(status) << "still running";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
    std::vector<std::string> own;
    std::istringstream errors(dir.Read("stderr.txt"));
    for (std::string line; std::getline(errors, line);)
        if (line.rfind("kobmpedt: ", 0) == 0) own.push_back(line);
    ASSERT_EQ(own.size(), 1u) << dir.Read("stderr.txt");
    // The command name is reported upper-cased: -command=bogus appears as BOGUS.
    EXPECT_EQ(own[0], "kobmpedt: Cannot execute the command! (BOGUS)");
    EXPECT_FALSE(dir.Exists("x.bmp"));
}

// Expected result of one CREATE run: the .def used, the extra switches to append, the header
// values read back, and the byte every pixel must hold when bits is 8.
struct CreateCase {
    const char* def;
    std::vector<std::string> extra;
    uint32_t width, height, bits, colors;
    unsigned char pixel;
};

TEST_F(ProgramTest, CreateDefaultsAndSwitches) {
    dir.Write("none.def", "[Define]\nX=1\n");
    dir.Write("small.def", "[Define]\n__TERMINAL__=300\n");
    dir.Write("big.def", "[Define]\n__TERMINAL__=750\n");
    // none.def has no __TERMINAL__, and its case expects 640 x 480 at 8 bits with 222 colors; the
    // switches override small.def's size and depth, and -colors=16 sets big.def's colour count.
    const CreateCase cases[] = {
        {"none.def", {}, 640, 480, 8, 222, 0xDD},
        {"small.def", {"-width=100", "-height=50", "-bitspixel=1"}, 100, 50, 1, 2, 0},
        {"big.def", {"-colors=16"}, 640, 480, 8, 16, 0x01},
    };
    for (const CreateCase& c : cases) {
        std::vector<std::string> args{"-kovra", "-command=create", "-def=" + dir / c.def, "-file=x.bmp"};
        // The case's own switches are appended after -file to the common command line.
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        kotest::EditorProgram program = Start(args);
        ASSERT_TRUE(ExitedNormally(program.WaitExit(60s))) << c.def;
        const std::string bmp = dir.Read("x.bmp");
        ASSERT_GE(bmp.size(), 54u) << c.def;
        // Offsets 18, 22, 28 and 46 are the BMP info header's width, height, bit-count and
        // colours-used fields.
        EXPECT_EQ(U32(bmp, 18), c.width) << c.def;
        EXPECT_EQ(U32(bmp, 22), c.height) << c.def;
        EXPECT_EQ(bmp[28], static_cast<char>(c.bits)) << c.def;
        EXPECT_EQ(U32(bmp, 46), c.colors) << c.def;
        // The uniform-byte check runs only at 8 bits, where one byte is one pixel; at 640 wide
        // each row is 640 bytes, a multiple of four, so no row padding sits among the pixel bytes.
        if (c.bits == 8) {
            const std::string pixels = bmp.substr(U32(bmp, 10));
            EXPECT_EQ(pixels, std::string(pixels.size(), static_cast<char>(c.pixel))) << c.def;
        }
    }
}

// Runs the event loop until `done` answers true or `timeout` passes.
template <class Done>
bool WaitFor(Done done, std::chrono::milliseconds timeout = 30s) {
    // done is tested before the deadline, so a condition that is already true succeeds even with a
    // zero timeout; each pass handles events for up to 20 ms and then sleeps 5 ms, and false means
    // the deadline came first.
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

TEST_F(ProgramTest, ASecondStartOfTheSameProjectOpensItsFileInTheFirst) {
    kotest::FakeEnvironment environment;
    ASSERT_TRUE(environment.Start());
    kotest::QtApp();
    // Qt's test mode keeps QStandardPaths lookups away from the user's real locations while this
    // process acts as the editor.
    QStandardPaths::setTestModeEnabled(true);
    Kovra::ResSetStringTable(KoBmpEdt::BitmapStringTable());
    dir.Write("proj.def", "[Define]\n__TERMINAL__=300\n");
    {
        // A 5 x 5 bitmap saved as a.bmp is the file that the second start hands over.
        KoBmpEdt::KoBmpDocument doc;
        ASSERT_TRUE(KoBmpEdt::CreateSheet(doc, 5, 5, 0xFFFFFF, 1));
        ASSERT_TRUE(KoBmpEdt::SaveSheet(doc, dir / "a.bmp", KoBmpEdt::kBitmapFormat, 1));
    }
    const KoEditorProfile& profile = KoEditorProfileOf(KoEditorKind::Bitmap);
    // This process is the running editor: its guard takes the second start's line.
    QGuiApplication::setApplicationDisplayName(QString::fromLatin1(profile.title));
    Kovra::KoStringList own;
    own.Add("-kovra");
    own.Add("-def=" + dir / "proj.def");
    // Built with the profile prefix, "def" and this process's own line; the second start below
    // passes the same -def and so finds this guard as the first instance.
    TOneInstance guard(profile.prefix, "def", QCoreApplication::instance(), own);
    ASSERT_TRUE(guard.IsFirstInstance());
    KoBmpEdt::TMainWindow window;
    // The window runs its own start-up line before the handler is set, so only the second start's
    // lines arrive through the guard.
    window.ExecuteCommand(1, &own);
    guard.SetCmdLineHandler([&window](int source, const Kovra::KoStringList& lines) {
        return window.ExecuteCommand(source, &lines);
    });
    kotest::EditorProgram second(KO_KOBMPEDT, {"-kovra", "-def=" + dir / "proj.def", "-file=a.bmp"},
                                 dir.path(), "offscreen");
    std::optional<int> status;
    // WaitExit(0ms) only polls, so WaitFor keeps this process's event loop running; the guard
    // needs that loop to take the second start's line, and the second start ends only after it
    // gets its answer.
    EXPECT_TRUE(WaitFor([&] { return (status = second.WaitExit(0ms)).has_value(); }));
    EXPECT_TRUE(ExitedNormally(status));
    // The command runs from the event loop after the answer.
    EXPECT_TRUE(WaitFor([&] { return window.PaintWindowCount() > 0; }));
    ASSERT_EQ(window.PaintWindowCount(), 1);
    EXPECT_EQ(window.PaintWindow(0)->FileName(), dir / "a.bmp");
    // The close watch is running in the receiving window; stopping it keeps it from acting after
    // the checks.
    EXPECT_TRUE(window.TimerClose()->IsActive());
    window.TimerClose()->Stop();
}

TEST_F(ProgramTest, TwoStartsWhileABoxIsOpenLeaveOneInstanceThatOpensTheFileOnce) {
    kotest::QtApp();
    QStandardPaths::setTestModeEnabled(true);
    Kovra::ResSetStringTable(KoBmpEdt::BitmapStringTable());
    {
        KoBmpEdt::KoBmpDocument doc;
        ASSERT_TRUE(KoBmpEdt::CreateSheet(doc, 5, 5, 0xFFFFFF, 1));
        ASSERT_TRUE(KoBmpEdt::SaveSheet(doc, dir / "a.bmp", KoBmpEdt::kBitmapFormat, 1));
    }
    const KoEditorProfile& profile = KoEditorProfileOf(KoEditorKind::Bitmap);
    // This process is the running editor, started without "-kovra".
    TOneInstance guard(profile.prefix, "def", QCoreApplication::instance(),
                       Kovra::KoStringList{"-def=" + dir / "proj.def"});
    // Without -kovra the title is set on the guard directly, where the previous test set the
    // application display name.
    guard.SetTitle(QString::fromLatin1(profile.title));
    ASSERT_TRUE(guard.IsFirstInstance());
    KoBmpEdt::TMainWindow window;
    window.show();
    // Routes ResMessageBox through the window, so the box below is a QMessageBox that
    // AnswerNextBox can reach.
    KoInstallEditorMessageBox(&window);
    guard.SetCmdLineHandler([&window](int source, const Kovra::KoStringList& lines) {
        return window.ExecuteCommand(source, &lines);
    });
    // Two starts of the same file from the project folder, by relative name,
    // while the running editor shows a box: both end at once.
    std::vector<std::optional<int>> ended;
    bool openedWhileBoxOpen = true;
    // The callback runs while the box is open: it starts the second program twice, waits for each
    // to end with the event loop running, records whether a paint window appeared, and then clicks
    // Ok.
    kotest::AnswerNextBox([&](QMessageBox* box) {
        for (int i = 0; i < 2; ++i) {
            // {} leaves standard error unredirected and -1 sets no file size limit, in the same
            // positions the save-failure test uses for its stderr file and limit.
            kotest::EditorProgram second(KO_KOBMPEDT, {"-def=proj.def", "a.bmp"}, dir.path(), "offscreen", {},
                                         -1, dir.path());
            std::optional<int> status;
            WaitFor([&] { return (status = second.WaitExit(0ms)).has_value(); });
            ended.push_back(status);
        }
        // False is expected: a start that arrives while the box is open is held until the box
        // closes.
        openedWhileBoxOpen = window.PaintWindowCount() != 0;
        box->button(QMessageBox::Ok)->click();
    });
    // Blocks in the box until the callback above clicks Ok.
    Kovra::ResMessageBox("A box of the running editor", Kovra::kMbOk);
    ASSERT_EQ(ended.size(), 2u);
    for (const std::optional<int>& status : ended)
        EXPECT_TRUE(ExitedNormally(status));
    EXPECT_FALSE(openedWhileBoxOpen);
    // Once the box is closed the file is opened in the running editor, once.
    EXPECT_TRUE(WaitFor([&] { return window.PaintWindowCount() >= 1 && guard.Listening(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(window.PaintWindowCount(), 1);
    EXPECT_EQ(window.PaintWindow(0)->FileName(), dir / "a.bmp");
    // Removes the handler installed for this window before the window is destroyed.
    Kovra::ResSetMessageHandler(nullptr);
}

}  // namespace
