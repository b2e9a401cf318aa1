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
#include <QTest>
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
#include "editors/common/qt/kosettings.h"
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
        Kovra::KoOpenSettings(KoEditorKind::Palette)->clear();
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

    // An unsaved change: the first colour of "Warm" becomes 0xABCDEF through
    // its colour dialog.
    void ChangeFirstColourOfWarm() {
        window->Dialogs().chooseColor = [](QWidget*, uint32_t) { return std::optional<uint32_t>(0xABCDEFu); };
        KoPalEdt::TEditorForm* editor = Select("Warm");
        QTest::mouseDClick(editor->ColorGrid(), Qt::LeftButton, Qt::NoModifier,
                           Centre(editor->ColorGrid(), 0));
    }

    ProjectCopy project;
    std::unique_ptr<KoPalEdt::TMainForm> window;
};

using Program = kotest::EditorProgram;

}  // namespace paledtest
