// A window for the variable model's tests: the tree page shown, the selected
// node and the active page are plain fields; message boxes are recorded and
// answered from a queue (Cancel when it is empty), and so are the file
// dialogs (cancelled when their queue is empty); the clipboard and the
// messages pane are plain fields.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "editors/variables/model/kovarclip.h"
#include "editors/variables/model/kovardocument.h"
#include "editors/variables/model/kovarstrings.h"
#include "editors/variables/model/kovarview.h"

namespace kotest {

class TestEditorPage : public KoVarEdt::KoVarEditorPage {
public:
    bool listFocused = false;
    KoVarEdt::KoVarNode* selected = nullptr;
    KoVarEdt::KoUndoStamp state{-1, -1, 7, 2, 1};

    bool IsListFocused() override { return listFocused; }
    KoVarEdt::KoVarNode* GetSelectedNode() override { return selected; }
    bool SaveUndoState(KoVarEdt::KoUndoStamp& stamp) override {
        stamp.pageRow = state.pageRow;
        stamp.pageSortColumn = state.pageSortColumn;
        stamp.pageSortOrder = state.pageSortOrder;
        return true;
    }
};

class TestVarView : public KoVarEdt::KoVarView {
public:
    int view = static_cast<int>(KoVarEdt::KoTreeView::Groups);
    KoVarEdt::KoVarNode* selected = nullptr;
    KoVarEdt::KoVarEditorPage* page = nullptr;
    std::vector<std::string> boxes;
    std::deque<int> answers;
    int actionUpdates = 0;

    int ShowMessageBox(const std::string& text, unsigned /*flags*/) override {
        boxes.push_back(text);
        if (answers.empty()) return Kovra::kIdCancel;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void UpdateActionStates() override { ++actionUpdates; }
    int CurrentView() const override { return view; }
    void SetCurrentView(int v) override { view = v; }
    KoVarEdt::KoVarNode* CurrentTreeNode() const override { return selected; }
    void SelectTreeNode(KoVarEdt::KoVarNode* node) override { selected = node; }
    KoVarEdt::KoVarEditorPage* ActiveEditor() const override { return page; }

    // File dialogs: the names to answer, and what was asked.
    std::deque<std::string> openNames;
    std::deque<std::string> saveNames;
    std::vector<std::string> dialogs;  // "open <filter>" or "save <ext> <filter>"
    int fronts = 0;
    bool shown = true;
    std::optional<std::string> ChooseOpenName(const std::string& filter) override {
        dialogs.push_back("open " + filter);
        return Answer(openNames);
    }
    std::optional<std::string> ChooseSaveName(const std::string& ext, const std::string& filter,
                                              const std::string& /*current*/) override {
        dialogs.push_back("save " + ext + " " + filter);
        return Answer(saveNames);
    }
    void BringToFront() override { ++fronts; }
    bool IsShown() const override { return shown; }

    // The messages pane and the clipboard.
    std::vector<std::string> paneLines;
    int currentMessage = -1;
    std::vector<int> selectedMessages;
    std::string clipboard;
    void MessageAdded(const KoVarEdt::KoMsgLine& line) override { paneLines.push_back(line.text); }
    void MessagesCleared() override { paneLines.clear(); }
    int CurrentMessage() const override { return currentMessage; }
    std::vector<int> SelectedMessages() const override { return selectedMessages; }
    bool SetClipboardText(const std::string& text) override {
        clipboard = text;
        return true;
    }
    // The clipboard of Copy and Paste, in memory.
    mutable KoVarEdt::KoMemClipboard clipboardPort;
    KoVarEdt::KoClipboardPort* Clipboard() const override { return &clipboardPort; }

private:
    static std::optional<std::string> Answer(std::deque<std::string>& names) {
        if (names.empty()) return std::nullopt;
        std::string name = names.front();
        names.pop_front();
        return name;
    }
};

// The texts of a list's lines.
inline std::vector<std::string> Lines(const Kovra::KoStringList& list) {
    std::vector<std::string> out;
    for (const auto& line : list)
        out.push_back(line.text);
    return out;
}

// Installs the model's string table for every test of the program.
class VarStringsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { KoVarEdt::KoInstallVarModelStrings(); }
};

}  // namespace kotest
