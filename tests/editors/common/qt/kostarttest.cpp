// A small editor on the shared start-up, for the start-up tests. It appends
// what happens to the file named by $KOSTART_LOG, one line each:
//   <pid> run                 this process got its main window
//   <pid> own|handed <args>   its handler ran for its own or a handed-over command line
//   <pid> closed              its main window closed
// The handler answers true, except for a command line holding "-refuse";
// "-command=quit" closes the window; "-sleep" makes a handed-over command
// line hang in the handler; "-title=T" (own command line) replaces the title.
#include <fcntl.h>
#include <unistd.h>

#include <QCloseEvent>
#include <QMetaObject>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "components/kocmdline.h"
#include "editors/common/koeditorstart.h"
#include "editors/common/qt/koeditormain.h"
#include "editors/common/qt/koenvironment.h"

// Qt's font set-up keeps fontconfig caches for the life of the process.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

void Log(const std::string& what) {
    const char* path = std::getenv("KOSTART_LOG");
    if (!path) return;
    const std::string line = std::to_string(getpid()) + " " + what + "\n";
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t written = write(fd, line.data(), line.size());
    close(fd);
}

bool Holds(const Kovra::KoStringList& lines, const char* word) {
    for (const Kovra::KoStringList::Item& line : lines)
        if (line.text == word) return true;
    return false;
}

class TestWindow : public QWidget {
public:
    explicit TestWindow(const KoEditorProfile& profile) : watch_(this, profile.watchMs) {
        watch_.SetCondition([this] { return projectMode_; });
    }

    bool ProcessCmdLine(int source, const Kovra::KoStringList& lines) {
        Log(std::string(source == 1 ? "own " : "handed ") + lines.Text("|"));
        if (source == 0 && Holds(lines, "-sleep")) std::this_thread::sleep_for(std::chrono::seconds(60));
        const KoCommonSwitches switches = KoReadCommonSwitches(lines);
        projectMode_ = switches.kovra;
        if (projectMode_) watch_.Start();
        if (switches.command == "QUIT") QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return !Holds(lines, "-refuse");
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        watch_.Stop();
        Log("closed");
        event->accept();
    }

private:
    KoFrameWatch watch_;
    bool projectMode_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    KoEditorProfile profile{"kostarttest", "KoStartTest", "KOVRA Start Test", 300};
    const std::string title = Kovra::GetCmdLineValue("title", Kovra::KoEditorSwitches());
    if (!title.empty()) profile.title = title.c_str();
    return KoRunEditor(argc, argv, profile, [&profile](TOneInstance& guard) {
        Log("run");
        auto window = std::make_unique<TestWindow>(profile);
        TestWindow* w = window.get();
        guard.SetCmdLineHandler([w](int source, const Kovra::KoStringList& lines) {
            return w->ProcessCmdLine(source, lines);
        });
        w->ProcessCmdLine(1, guard.Arguments());
        return std::unique_ptr<QWidget>(std::move(window));
    });
}
