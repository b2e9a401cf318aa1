// Extra > Test Data Block and the messages pane it fills. The test makes
// three passes:
//   1 "Test defined variables" over the Groups tree: each variable's own
//     errors, variables sharing data words, internal variables defined
//     twice (class 8), and the NARV variables for pass 3;
//   2 "Test screens" (class 8) over the Screens tree: screens whose
//     variables span more data words than the serial protocols reach;
//   3 "Test inserted variables" over the Variables tree: variables used on
//     no screen, NARV variables placed before SET or ACT variables.
#include <set>
#include <string>
#include <vector>

#include "components/koresource.h"
#include "components/kowaitcursor.h"
#include "editors/variables/model/kovardocument.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovarstrings.h"
#include "editors/variables/model/kovartreerules.h"
#include "support/textfile.h"

namespace KoVarEdt {

namespace {

// The names joined by commas, without double quotes.
std::string NameList(const Kovra::KoStringList& names) {
    std::string text;
    for (const Kovra::KoStringList::Item& name : names) {
        if (!text.empty()) text += ',';
        for (char c : name.text) {
            if (c != '"') text += c;
        }
    }
    return text;
}

}  // namespace

void KoVarDocument::CheckDataBlock() {
    ClearMessages();
    Kovra::KoWaitCursor wait;
    const std::string noExtra;

    // Pass 1: the variables as defined.
    std::vector<KoVarNode*> narv;
    std::set<KOVARTYPE> internals;
    Kovra::KoStringList lines;
    Kovra::KoStringList names;
    Groups().ForEach([&](KoVarNode* node) {
        KoVariable* variable = node->Kind() == kNodeVariable ? node->Variable() : nullptr;
        if (!variable) return;
        lines.Clear();
        variable->Check(&lines);
        for (const Kovra::KoStringList::Item& line : lines)
            AddMessage(BuildMessageLine(kSeverityError, variable, Kovra::ResLoadStr(kMsgInvalidParameter),
                                        line.text),
                       node);
        if (variable->GetDataWordCount() > 0 &&
            variableTable_.GetOverlapping(KoDbItem(*variable), &names, variable) > 0)
            AddMessage(BuildMessageLine(kSeverityWarning, variable, Kovra::ResLoadStr(kMsgWordTwice),
                                        NameList(names)),
                       node);
        if (terminalClass_ == kClass8 && variable->IsSpecial() &&
            !internals.insert(variable->GetType()).second)
            AddMessage(BuildMessageLine(kSeverityError, variable, Kovra::ResLoadStr(kMsgInternalTwice),
                                        variable->GetTypeName()),
                       node);
        if (variable->GetDirection() == kDirNarv) narv.push_back(node);
    });

    // Pass 2: the screens of the 8-bit terminals.
    if (terminalClass_ == kClass8) {
        Screens().ForEach([&](KoVarNode* screen) {
            if (screen->Kind() != kNodeScreen) return;
            std::vector<KoVariable*> variables;
            for (KoVarNode* child = screen->FirstChild(); child; child = child->NextSibling()) {
                if (child->Kind() == kNodeVariable && child->Variable())
                    variables.push_back(child->Variable());
            }
            if (ScreenSpan(variables) > kMaxScreenSpan)
                AddMessage(BuildMessageLine(kSeverityWarning, nullptr, Kovra::ResLoadStr(kMsgScreenSpan),
                                            screen->Text()),
                           screen);
        });
    }

    // Pass 3: the variables as the screens use them.
    Variables().ForEach([&](KoVarNode* node) {
        KoVariable* variable = node->Kind() == kNodeVariable ? node->Variable() : nullptr;
        if (!variable) return;
        if (node->Count() == 0)
            AddMessage(
                BuildMessageLine(kSeverityWarning, variable, Kovra::ResLoadStr(kMsgNotOnScreen), noExtra),
                node);
        if (narv.empty() || variable->GetDirection() == kDirNarv) return;
        const KoDbItem place(*variable);
        // Each NARV variable is reported once, at the first variable behind it.
        for (auto it = narv.begin(); it != narv.end();) {
            KoVariable* early = (*it)->Variable();
            if (early && KoDbItem(*early) < place) {
                AddMessage(BuildMessageLine(kSeverityError, early, Kovra::ResLoadStr(kMsgNarvOrder), noExtra),
                           *it);
                it = narv.erase(it);
            } else {
                ++it;
            }
        }
    });

    if (messages_.empty())
        AddMessage(BuildMessageLine(kSeverityHint, nullptr, Kovra::ResLoadStr(kMsgNoErrors), noExtra),
                   nullptr);
}

// --- The messages pane ---

int KoVarDocument::ViewOf(const KoVarTree* tree) const {
    for (int i = 0; i < kTreeViewCount; ++i) {
        if (&trees_[static_cast<size_t>(i)] == tree) return i;
    }
    return -1;
}

bool KoVarDocument::AddMessage(const std::string& text, const KoVarNode* node) {
    KoMsgLine line;
    line.text = text;
    if (node) {
        line.item.view = ViewOf(node->Tree());
        line.item.kind = static_cast<uint8_t>(node->Kind());
        line.item.name = node->Text();
    }
    // A message the pane cannot hold (out of memory) goes on as the failure
    // of the operation that wrote it, never as a message left out.
    messages_.push_back(std::move(line));
    view_->MessageAdded(messages_.back());
    return true;
}

void KoVarDocument::ClearMessages() {
    messages_.clear();
    view_->MessagesCleared();
}

bool KoVarDocument::SaveMessages() {
    const std::optional<std::string> chosen = view_->ChooseSaveName(
        Kovra::ResLoadStr(kStrMessagesExt), Kovra::ResLoadStr(kStrMessagesFilter), std::string());
    if (!chosen) return false;
    if (!chosen->empty() && KoWriteFileAtomic(KoSlashes(*chosen), MessagesText(messages_))) return true;
    ReportFile(kMsgWriteFile, *chosen);
    return false;
}

bool KoVarDocument::CopyMessages() {
    const std::string text = view_->CurrentMessage() < 0
                                 ? MessagesText(messages_)
                                 : SelectedMessagesText(messages_, view_->SelectedMessages());
    return !text.empty() && view_->SetClipboardText(text);
}

bool KoVarDocument::MessageDblClick(int line) {
    if (line < 0 || static_cast<size_t>(line) >= messages_.size()) return false;
    const KoMsgListItem& item = messages_[static_cast<size_t>(line)].item;
    if (item.view == static_cast<int>(KoTreeView::Groups) ||
        item.view == static_cast<int>(KoTreeView::Screens) ||
        item.view == static_cast<int>(KoTreeView::Variables))
        view_->SetCurrentView(item.view);
    KoVarNode* node = nullptr;
    if (item.kind == kNodeVariable)
        node = FindVariableNode(CurrentTreeView(), item.name);
    else if (item.kind == kNodeScreen)
        node = FindScreenNode(CurrentTreeView(), item.name);
    if (!node) return false;
    view_->SelectTreeNode(node);
    view_->FocusCurrentTree();
    return true;
}

}  // namespace KoVarEdt
