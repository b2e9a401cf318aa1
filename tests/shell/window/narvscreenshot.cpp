// Takes a screenshot of the shell on a real X display: a source with an
// error, the message list of its build, and a hex dump, side by side; with a
// second name, also the sample project built with an error typed into its
// main source, its message leading to the source, the windows cascaded.
// Usage: narv32_screenshot OUTPUT.png [SAMPLE.png] (run through scripts/with-xvfb).
#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <cstdio>
#include <filesystem>

#include "shell/window/narvapp.h"
#include "shell/window/narvbuildrunner.h"
#include "shell/window/narvcommands.h"
#include "shell/window/narvdocmanager.h"
#include "shell/window/narvdocument.h"
#include "shell/window/narveditview.h"
#include "shell/window/narvlistview.h"
#include "shell/window/narvmainwindow.h"
#include "shell/window/narvqt.h"
#include "tests/kit/tempdir.h"

extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libX11.so\nleak:libxcb\nleak:libQt6XcbQpa\nleak:libQt6Gui\n"
           "leak:libdbus\nleak:libglib\n";
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: narv32_screenshot OUTPUT.png\n");
        return 2;
    }
    static KoTempDir home;
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.path().c_str(), 1);
    QApplication app(argc, argv);
    NarvSetApplicationNames();
    NarvSetMessageHook([](const QString&, const QString&, QMessageBox::Icon) { return QMessageBox::No; });

    KoTempDir project;
    project.Write("main.kcs",
                  "/* Temperature display of the boiler screen */\n"
                  "#include \"narv.kch\"\n"
                  "\n"
                  "int boilerTemp;\n"
                  "int limit = 85;\n"
                  "\n"
                  "#if limit > 100\n"
                  "#endif\n"
                  "#error the limit table is missing\n"
                  "\n"
                  "void ShowTemp(void)\n"
                  "{\n"
                  "    if (boilerTemp > limit)\n"
                  "        Alarm(3);\n"
                  "}\n");
    project.Write("narv.kch", "#define ALARM_COUNT 4\n");
    project.Write("logo.bmp",
                  std::string("BM\x36\x04\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x10\0\0\0\x10\0\0\0\x01\0\x08\0"
                              "\0\0\0\0\0\x04\0\0\x13\x0b\0\0\x13\x0b\0\0\0\x01\0\0\0\x01\0\0",
                              54) +
                      std::string(64, 'V'));
    narvApp shell;
    shell.Start(std::string());
    KoDecoratedMDIFrame* frame = shell.MainWindow();
    frame->resize(1100, 720);
    frame->move(0, 0);
    shell.OpenDocument(project / "main.kcs");
    QSignalSpy done(shell.Runner(), &NarvBuildRunner::finished);
    shell.Command(104);
    if (done.isEmpty() && !done.wait(60000)) return 1;
    shell.OpenDocument(project / "logo.bmp");
    frame->Client()->tileSubWindows();
    // The message's line chosen in the list: the source shows with the caret there.
    if (NarvDocument* log = shell.DocManager()->FindDocument(project / "message.log")) {
        if (auto* list = dynamic_cast<KoListView*>(log->View())) {
            list->Select(0);
            list->JumpToSource();
        }
    }
    frame->UpdateCommands();
    QTest::qWait(500);
    const QPixmap shot = frame->screen()->grabWindow(frame->winId());
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]))) return 1;
    shell.DocManager()->CloseAll(false);
    if (argc < 3) return 0;

    // The sample: an error typed into src/main.kcs and left unsaved, then Make.
    const std::filesystem::path demo = project / "demo";
    std::filesystem::copy(KO_EXAMPLES "/demo", demo, std::filesystem::copy_options::recursive);
    NarvDocument* source = shell.OpenDocument((demo / "src/main.kcs").string());
    auto* edit = source ? dynamic_cast<EditView*>(source->View()) : nullptr;
    if (!edit) return 1;
    edit->SetCaret(26, 22);
    edit->insertPlainText(QStringLiteral(" +"));
    shell.OpenDocument((demo / "src/demo.kvf").string());
    shell.OpenDocument((demo / "demo.mak").string());
    shell.Command(103);
    if (done.size() < 2 && !done.wait(120000)) return 1;
    if (NarvDocument* log = shell.DocManager()->FindDocument((demo / "message.log").string())) {
        if (auto* list = dynamic_cast<KoListView*>(log->View())) {
            list->Select(0);
            list->JumpToSource();
        }
    }
    shell.Command(kCmCascade);
    frame->UpdateCommands();
    QTest::qWait(500);
    const QPixmap sample = frame->screen()->grabWindow(frame->winId());
    if (sample.isNull() || !sample.save(QString::fromLocal8Bit(argv[2]))) return 1;
    shell.DocManager()->CloseAll(false);
    return 0;
}
