// Helpers of the palette editor's window tests: a copy of the fixture
// project, private settings, the editor's string table, captured message
// boxes, and nodes by label.
#pragma once

#include <QCoreApplication>
#include <QStandardPaths>
#include <filesystem>
#include <string>
#include <vector>

#include "components/koresource.h"
#include "editors/palette/kopalettetree.h"
#include "editors/palette/kopalstrings.h"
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

}  // namespace paledtest
