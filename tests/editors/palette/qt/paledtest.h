// Helpers of the palette editor's window tests: a copy of the fixture
// project, private settings, the editor's string table, captured message
// boxes and errors, nodes by label, the main window over the fixture
// project, and runs of the program. Include it in one source file of a
// program (it brings tests/components/qt/qtapp.h).
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTreeView>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "components/koresource.h"
#include "components/qt/kopalette.h"
#include "editors/palette/model/kopalettetree.h"
#include "editors/palette/model/kopalstrings.h"
#include "editors/palette/qt/kopaleditorform.h"
#include "editors/palette/qt/kopalmainform.h"
#include "tests/components/qt/qtapp.h"
#include "tests/editors/common/qt/spawnprogram.h"
#include "tests/editors/palette/paltest.h"
#include "tests/kit/tempdir.h"

namespace paledtest {

// The fixture project (demo.kpf, demo.def, demo.kft) in a fresh folder.
class ProjectCopy {
public:
    ProjectCopy() {
        for (const char* name : {"demo.kpf", "demo.def", "demo.kft"})
            std::filesystem::copy_file(paltest::Fixture(std::string("project/") + name), dir / name);
    }
    std::string Kpf() const { return dir / "demo.kpf"; }
    KoTempDir dir;
};

// Settings in the test folder, and the editor's string table.
inline void PrepareApplication() {
    QStandardPaths::setTestModeEnabled(true);
    Kovra::ResSetStringTable(KoPalEdt::PaletteStringTable());
}

// Records every box shown while it lives, answering `answer`.
class BoxCapture {
public:
    explicit BoxCapture(int answer) {
        old_ = Kovra::ResSetMessageHandler([this, answer](const std::string& text, unsigned) {
            texts.push_back(text);
            return answer;
        });
    }
    ~BoxCapture() { Kovra::ResSetMessageHandler(old_); }
    BoxCapture(const BoxCapture&) = delete;
    BoxCapture& operator=(const BoxCapture&) = delete;
    std::vector<std::string> texts;

private:
    Kovra::KoMessageHandler old_;
};

// The first node of a tree with a label.
inline KoPalEdt::KoPalNode* NodeOf(const KoPalEdt::KoPalTree& tree, const std::string& label) {
    KoPalEdt::KoPalNode* found = nullptr;
    tree.ForEach([&](KoPalEdt::KoPalNode* n) {
        if (!found && n->Text() == label) found = n;
    });
    return found;
}

// Records the errors shown while it lives (their boxes answer `answer`).
class ErrorCapture : public Kovra::KoAppUi {
public:
    explicit ErrorCapture(int answer = Kovra::kIdOk) : answer_(answer) { old_ = Kovra::KoSetAppUi(this); }
    ~ErrorCapture() override { Kovra::KoSetAppUi(old_); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;
    int MessageBox(const std::string& text, unsigned) override {
        boxes.push_back(text);
        return answer_;
    }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    std::vector<std::string> errors;
    std::vector<std::string> boxes;

private:
    int answer_;
    Kovra::KoAppUi* old_ = nullptr;
};

inline std::string TreeText(const KoPalEdt::KoPalTree& tree) {
    return paltest::IndentedTree(tree);
}

// The rows a tree view shows, expanded levels included, as label lines.
inline std::string ViewText(QTreeView* view, const QModelIndex& parent = {}, int depth = 0) {
    std::string out;
    QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        out +=
            std::string(static_cast<size_t>(depth) * 2, ' ') + index.data().toString().toStdString() + "\n";
        if (view->isExpanded(index)) out += ViewText(view, index, depth + 1);
    }
    return out;
}

// The centre of a palette grid's entry.
inline QPoint Centre(Kovra::KoPalette* grid, int index) {
    const Kovra::KoGridRect r = grid->Grid().SquareRect(index, false);
    return QPoint(r.left + r.width / 2, r.top + r.height / 2);
}

// The main window on an offscreen display with private settings, and the
// fixture project.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        kotest::QtApp();
        PrepareApplication();
        QSettings(KoPalEdt::kSettingsOrganization, KoPalEdt::kPaletteEditorProduct).clear();
        window = std::make_unique<KoPalEdt::TMainForm>();
        window->resize(900, 600);
        window->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        Kovra::ResSetMessageHandler(nullptr);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the fixture project as the program's command line does.
    void OpenProject(std::vector<std::string> extra = {}) {
        Kovra::KoStringList args;
        for (const std::string& e : extra)
            args.Add(e);
        args.Add(project.Kpf());
        window->ProcessCmdLine(1, &args);
        window->BuildCrossReference();
        QCoreApplication::processEvents();
    }

    // Selects a node of Groups (opening a palette's window) and answers the
    // active window.
    KoPalEdt::TEditorForm* Select(const std::string& label) {
        window->ShowPage(KoPalEdt::kPageGroups);
        window->SelectNode(window->GroupsView(), NodeOf(window->Project().Groups(), label));
        QCoreApplication::processEvents();
        return window->ActiveEditor();
    }

    ProjectCopy project;
    std::unique_ptr<KoPalEdt::TMainForm> window;
};

// A run of a program with a private runtime folder and settings in `home`
// on the Qt platform `platform` (none: no platform and no display at all);
// its standard error goes to `errorFile` when given. Ended when the object
// goes.
class Program {
public:
    // With `fileSizeLimit` no file the program writes grows beyond that many
    // bytes: a write past it fails as on a full disk.
    Program(const std::string& program, const std::vector<std::string>& args, const std::string& home,
            const char* platform, const std::string& errorFile = {}, long fileSizeLimit = -1) {
        mkdir((home + "/runtime").c_str(), 0700);
        std::vector<std::string> settings{"XDG_RUNTIME_DIR=" + home + "/runtime", "XDG_CONFIG_HOME=" + home + "/config"};
        if (platform) {
            settings.push_back(std::string("QT_QPA_PLATFORM=") + platform);
        } else {
            settings.insert(settings.end(), {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"});
        }
        // The child inherits the limit and the ignored signal of an
        // oversized write, so such a write answers an error instead.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        struct sigaction ignore{}, previous{};
        ignore.sa_handler = SIG_IGN;
        if (fileSizeLimit >= 0) {
            rlimit limit = saved;
            limit.rlim_cur = static_cast<rlim_t>(fileSizeLimit);
            setrlimit(RLIMIT_FSIZE, &limit);
            sigaction(SIGXFSZ, &ignore, &previous);
        }
        pid_ = kotest::SpawnProgram(program, args, settings, errorFile);
        if (fileSizeLimit >= 0) {
            setrlimit(RLIMIT_FSIZE, &saved);
            sigaction(SIGXFSZ, &previous, nullptr);
        }
    }
    ~Program() {
        if (Running()) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t Pid() const { return pid_; }
    bool Running() { return pid_ > 0 && !WaitExit(std::chrono::milliseconds(0)); }
    // The exit status once the program ended within `timeout`; none while it runs.
    std::optional<int> WaitExit(std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!status_ && pid_ > 0) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = status;
                break;
            }
            if (std::chrono::steady_clock::now() >= end) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

}  // namespace paledtest
