// Helpers of the variable editor's window tests: a copy of the fixture
// project, private settings, the program's string table, captured message
// boxes, the main window offscreen and runs of the program. Include it in
// one source file of a program (it brings tests/components/qt/qtapp.h).
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "components/koresource.h"
#include "editors/common/qt/kosettings.h"
#include "editors/variables/qt/kovareditorform.h"
#include "editors/variables/qt/kovaredtstrings.h"
#include "editors/variables/qt/kovarmainform.h"
#include "tests/components/qt/qtapp.h"
#include "tests/editors/common/qt/spawnprogram.h"
#include "tests/kit/tempdir.h"

namespace varedtest {

using namespace std::chrono_literals;

// The fixture project plant.kvf with its .def and .ktf in a fresh folder.
class ProjectCopy {
public:
    ProjectCopy() {
        for (const char* name : {"plant.kvf", "plant.def", "plant.ktf"})
            std::filesystem::copy_file(std::string(KO_FIXTURES) + "/variables/project8/input/" + name,
                                       dir / name);
    }
    std::string Kvf() const { return dir / "plant.kvf"; }
    KoTempDir dir;
};

// Settings in the test folder, and the program's string table.
inline void PrepareApplication() {
    QStandardPaths::setTestModeEnabled(true);
    Kovra::ResSetStringTable(KoVarEdt::VarEditorStringTable());
}

// The variable editor's settings (in the test folder once prepared).
inline std::unique_ptr<QSettings> Settings() {
    return Kovra::KoOpenSettings(KoEditorKind::Variables);
}

// Records every box shown while it lives, answering from `answers` in turn
// (`last` once they are used up).
class BoxCapture {
public:
    explicit BoxCapture(int last, std::vector<int> answers = {}) : answers_(std::move(answers)) {
        old_ = Kovra::ResSetMessageHandler([this, last](const std::string& text, unsigned) {
            texts.push_back(text);
            if (next_ < answers_.size()) return answers_[next_++];
            return last;
        });
    }
    ~BoxCapture() { Kovra::ResSetMessageHandler(old_); }
    BoxCapture(const BoxCapture&) = delete;
    BoxCapture& operator=(const BoxCapture&) = delete;
    std::vector<std::string> texts;

private:
    std::vector<int> answers_;
    size_t next_ = 0;
    Kovra::KoMessageHandler old_;
};

inline Kovra::KoStringList Args(const std::vector<std::string>& args) {
    Kovra::KoStringList lines;
    for (const std::string& a : args)
        lines.Add(a);
    return lines;
}

// Runs the event loop until `done` holds or `timeout` passed; whether it holds.
inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = 20s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// A page that shows any node and records what it was asked; its
// CloseEditor removes it unless told to stay.
class TestPage : public KoVarEdt::TEditorForm {
public:
    bool LoadSettings() override { return true; }
    bool ShowNode(KoVarEdt::KoVarNode* node) override {
        shown = node;
        return true;
    }
    void SetEditable(bool on) override { editable = on; }
    int CloseEditor() override {
        ++closes;
        if (stays) return 0;
        return GetMainForm() && GetMainForm()->RemoveEditor(this) ? 1 : 0;
    }
    KoVarEdt::KoVarNode* shown = nullptr;
    bool editable = false;
    bool stays = false;
    int closes = 0;
};

// The main window on an offscreen display with private settings, and the
// fixture project.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        kotest::QtApp();
        PrepareApplication();
        Settings()->clear();
        window = std::make_unique<KoVarEdt::TMainForm>();
        window->resize(900, 600);
        window->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        Kovra::ResSetMessageHandler(nullptr);
        // Nothing asks on the way out.
        window->Document().ClearUndo(false);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bool Process(const std::vector<std::string>& args, int source = 1) {
        const Kovra::KoStringList lines = Args(args);
        const bool answer = window->ProcessCmdLine(source, &lines);
        QCoreApplication::processEvents();
        return answer;
    }
    // A change on the undo stack: the project is modified.
    void Modify() { window->Document().PushUndo(window->Document().NewUndoItem(4)); }

    ProjectCopy project;
    std::unique_ptr<KoVarEdt::TMainForm> window;
};

using Program = kotest::EditorProgram;

}  // namespace varedtest
