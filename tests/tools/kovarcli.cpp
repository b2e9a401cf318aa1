// kovar-cli: a command-line driver over the variable editor's document, for
// the tests. The commands run in the order given; the first that fails ends
// the run with exit code 1. Message boxes go to standard error and answer
// Cancel.
//
//   kovar-cli types [CLASS]   the types offered to a terminal class (8, 16)
//   kovar-cli kinds           every kind: code, name, classes, data words,
//                             directions
//   kovar-cli open FILE ...   opens a variable file (with its .ktf and .def)
//             show [TREE]     prints a tree (groups, screens, variables,
//                             texts), all four without a name
//             place NAME      places the variable automatically anew
//             check           runs the data-block test and prints its lines
//             resave          saves the document under its own name
//             add GROUP NAME TYPE WORD
//                             adds a variable of a type (its name) at a data
//                             word to a group, its parameters listed as the
//                             variable page lists them
//             copy TREE NAME  Edit Copy of the first node of that text
//             paste TREE NAME Edit Paste at the first node of that text
//             clip FORMAT     prints the clipboard's text of a format
//                             (variable, text, csv, plain), one line a line
//   kovar-cli actions [SYMBOL...]
//                             the window's enable rules for the conditions
//                             named (L, Pr, U, GT, N, E, C, R, A, P, S, M,
//                             Env; the others false): each action and its
//                             state (1 enabled), then the menus' and the
//                             File items' visible states
// The clipboard lives in memory for the run, across documents.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "components/koresource.h"
#include "editors/common/kobackup.h"
#include "editors/variables/model/kovaractions.h"
#include "editors/variables/model/kovarclip.h"
#include "editors/variables/model/kovardocument.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovarkinds.h"
#include "editors/variables/model/kovarstrings.h"
#include "editors/variables/model/kovartreerules.h"

namespace {

using namespace Kovra;
using namespace KoVarEdt;

const char* const kUsage =
    "usage: kovar-cli COMMAND...\n"
    "  types [CLASS]  kinds  open FILE  show [groups|screens|variables|texts]\n"
    "  place NAME  check  resave  add GROUP NAME TYPE WORD\n"
    "  copy TREE NAME  paste TREE NAME  clip variable|text|csv|plain\n"
    "  actions [SYMBOL...]\n";

// The window as the commands need it: the tree shown, its selected node and
// the clipboard.
class CliView : public KoVarView {
public:
    int view = static_cast<int>(KoTreeView::Groups);
    KoVarNode* selected = nullptr;
    mutable KoMemClipboard clipboard;
    int CurrentView() const override { return view; }
    void SetCurrentView(int v) override { view = v; }
    KoVarNode* CurrentTreeNode() const override { return selected; }
    void SelectTreeNode(KoVarNode* node) override { selected = node; }
    KoClipboardPort* Clipboard() const override { return &clipboard; }
};

void Print(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

// The directions of a mask joined by ","; "-" for none.
std::string DirectionsText(uint8_t mask) {
    KoStringList list;
    GetDirectionList(&list, mask);
    std::string text;
    for (const KoStringList::Item& item : list)
        text += (text.empty() ? "" : ",") + item.text;
    return text.empty() ? "-" : text;
}

// A node as `show` prints it: indented by its depth, a variable of the
// Groups tree with its type, data word and direction, a text list with its id.
std::string NodeLine(const KoVarNode* node, bool details) {
    std::string line;
    for (const KoVarNode* p = node->Parent(); p; p = p->Parent())
        line += "  ";
    line += node->Text();
    const KoVariable* variable = node->Variable();
    if (details && node->Kind() == kNodeVariable && variable) {
        line += " [" + variable->GetTypeName() + " " + std::to_string(variable->GetDataWord()) + " " +
                variable->GetDirectionName() + "]";
    } else if (node->Kind() == kNodeTextList) {
        line += " #" + std::to_string(node->ListId());
    }
    return line;
}

struct TreeName {
    const char* name;
    KoTreeView view;
};
constexpr TreeName kTrees[] = {{"groups", KoTreeView::Groups},
                               {"screens", KoTreeView::Screens},
                               {"variables", KoTreeView::Variables},
                               {"texts", KoTreeView::Texts}};

void ShowTree(KoVarDocument& doc, const TreeName& tree) {
    Print(std::string("[") + tree.name + "]");
    doc.Tree(tree.view).ForEach(
        [&](KoVarNode* n) { Print(NodeLine(n, tree.view == KoTreeView::Groups)); });
}

class Driver {
public:
    explicit Driver(std::vector<std::string> args) : args_(std::move(args)) {}

    int Run() {
        if (args_.empty()) return Usage();
        while (at_ < args_.size()) {
            const std::string command = args_[at_++];
            bool ok = false;
            if (command == "types")
                ok = Types();
            else if (command == "kinds")
                ok = Kinds();
            else if (command == "open")
                ok = Open();
            else if (command == "show")
                ok = Show();
            else if (command == "place")
                ok = Place();
            else if (command == "check")
                ok = Check();
            else if (command == "resave")
                ok = Resave();
            else if (command == "add")
                ok = AddVariable();
            else if (command == "copy")
                ok = Focus() && doc_.EditCopy();
            else if (command == "paste")
                ok = Focus() && doc_.EditPaste();
            else if (command == "clip")
                ok = Clip();
            else if (command == "actions")
                ok = Actions();
            else
                return Usage();
            if (!ok) return 1;
        }
        return 0;
    }

private:
    static int Usage() {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The next argument when it is no command; empty otherwise.
    std::string Operand() {
        static const std::vector<std::string> commands = {"types", "kinds", "open",   "show",
                                                          "place", "check", "resave", "add",
                                                          "copy",  "paste", "clip",   "actions"};
        if (at_ >= args_.size()) return {};
        for (const std::string& c : commands) {
            if (args_[at_] == c) return {};
        }
        return args_[at_++];
    }
    bool NeedDocument() {
        if (doc_.HasDocument()) return true;
        std::fputs("kovar-cli: no document is open\n", stderr);
        return false;
    }

    bool Types() {
        const std::string operand = Operand();
        const int terminalClass = operand.empty() ? kClass16 : std::atoi(operand.c_str());
        KoStringList list;
        GetTypeList(&list, terminalClass);
        for (const KoStringList::Item& item : list)
            Print(item.text + " " + std::to_string(item.object));
        return true;
    }

    bool Kinds() {
        for (const KoKindDef& kind : KindTable()) {
            auto set = CreateParams(nullptr, kind.code);
            std::string line = std::to_string(kind.code) + " " + kind.name + " ";
            line += kind.offered8 ? "8" : "-";
            line += kind.offered16 ? "16" : "-";
            line += " words=" + std::to_string(set ? set->GetDataWordCount() : 0);
            line += " directions=" + DirectionsText(set ? set->GetDirections() : 0);
            line += kind.create ? "" : " (not built)";
            Print(line);
        }
        return true;
    }

    bool Open() {
        const std::string file = Operand();
        if (file.empty()) {
            std::fputs("kovar-cli: open needs a file\n", stderr);
            return false;
        }
        return doc_.OpenFile(file, false);
    }

    bool Show() {
        if (!NeedDocument()) return false;
        const std::string which = Operand();
        bool shown = false;
        for (const TreeName& tree : kTrees) {
            if (!which.empty() && which != tree.name) continue;
            ShowTree(doc_, tree);
            shown = true;
        }
        if (!shown) std::fprintf(stderr, "kovar-cli: no tree '%s'\n", which.c_str());
        return shown;
    }

    bool Place() {
        if (!NeedDocument()) return false;
        const std::string name = Operand();
        const KoVarNode* node = FindVariableNode(&doc_.Groups(), name);
        KoVariable* variable = node ? node->Variable() : nullptr;
        if (!variable) {
            std::fprintf(stderr, "kovar-cli: no variable '%s'\n", name.c_str());
            return false;
        }
        variable->SetDataWord(-1, true);
        if (!doc_.PlaceVariable(variable)) return false;
        Print(name + "=" + std::to_string(variable->GetDataWord()));
        return true;
    }

    bool Check() {
        if (!NeedDocument()) return false;
        doc_.CheckDataBlock();
        for (const KoMsgLine& line : doc_.Messages())
            Print(line.text);
        return true;
    }

    bool Resave() {
        if (!NeedDocument()) return false;
        return doc_.SaveFile(doc_.GetVarFileName(), false);
    }

    // Shows the tree named by the next operand and selects the first node
    // whose text is the one after it.
    bool Focus() {
        if (!NeedDocument()) return false;
        const std::string which = Operand();
        const std::string name = Operand();
        for (const TreeName& tree : kTrees) {
            if (which != tree.name) continue;
            view_.view = static_cast<int>(tree.view);
            view_.selected =
                doc_.Tree(tree.view).FindFirst([&](const KoVarNode* n) { return n->Text() == name; });
            if (view_.selected) return true;
            std::fprintf(stderr, "kovar-cli: no node '%s'\n", name.c_str());
            return false;
        }
        std::fprintf(stderr, "kovar-cli: no tree '%s'\n", which.c_str());
        return false;
    }

    bool AddVariable() {
        if (!NeedDocument()) return false;
        const std::string group = Operand();
        const std::string name = Operand();
        const std::string type = Operand();
        const std::string word = Operand();
        KoVarNode* target = doc_.Groups().FindFirst(
            [&](const KoVarNode* n) { return n->Kind() == kNodeGroup && n->Text() == group; });
        KOVARTYPE code = -1;
        for (const KoKindDef& kind : KindTable()) {
            if (type == kind.name) code = kind.code;
        }
        if (!target || code == -1 || word.empty()) {
            std::fputs("kovar-cli: add needs a group, a name, a type and a data word\n", stderr);
            return false;
        }
        auto variable = std::make_unique<KoVariable>();
        variable->SetType(code);
        variable->SetDataWord(std::atoi(word.c_str()), false);
        KoVariable* added = doc_.GetVariableTable().AddVariable(std::move(variable));
        KoVarNode* node = added ? InsertTreeNode(kNodeVariable, target) : nullptr;
        if (!node) return false;
        added->SetName(doc_.MakeIdentifier(kNodeVariable, name));
        node->SetText(added->GetName());
        node->SetVariable(added);
        // The variable page lists the new variable's parameters.
        if (KoParams* params = added->GetParams()) {
            for (int i = 0; !params->GetParamLine(i, "|").empty(); ++i) {
            }
        }
        auto item = doc_.NewUndoItem(kUndoInsert);
        item->nodeIndex = doc_.Groups().AbsoluteIndex(node);
        doc_.PushUndo(std::move(item));
        return true;
    }

    bool Clip() {
        const std::string which = Operand();
        const int format = which == "variable" ? kCfVariable
                           : which == "text"   ? kCfTextList
                           : which == "csv"    ? kCfCsv
                           : which == "plain"  ? kCfText
                                               : 0;
        if (format == 0) {
            std::fprintf(stderr, "kovar-cli: no clipboard format '%s'\n", which.c_str());
            return false;
        }
        const std::optional<std::string> text = view_.clipboard.GetText(format);
        Print("[" + which + "]");
        if (!text) return true;
        for (const KoStringList::Item& line : GlobalToStringList(*text))
            Print(line.text);
        return true;
    }

    bool Actions() {
        KoVarActionInput in;
        for (std::string symbol = Operand(); !symbol.empty(); symbol = Operand()) {
            if (!SetVarActionSymbol(in, symbol)) {
                std::fprintf(stderr, "kovar-cli: no condition '%s'\n", symbol.c_str());
                return false;
            }
        }
        const KoVarActionStates s = VarActionStates(in);
        for (int a = 0; a < kActionCount; ++a)
            Print(VarActionName(a) + (s.enabled[static_cast<size_t>(a)] ? " 1" : " 0"));
        Print(std::string("MenuEdit ") + (s.menuEdit ? "1" : "0"));
        Print(std::string("MenuSearch ") + (s.menuSearch ? "1" : "0"));
        Print(std::string("MenuExtra ") + (s.menuExtra ? "1" : "0"));
        Print(std::string("FileItems ") + (s.fileItems ? "1" : "0"));
        return true;
    }

    std::vector<std::string> args_;
    size_t at_ = 0;
    CliView view_;
    KoVarDocument doc_{&view_};
};

}  // namespace

int main(int argc, char** argv) {
    KoVarEdt::KoInstallVarModelStrings();
    Driver driver(std::vector<std::string>(argv + 1, argv + argc));
    const int status = driver.Run();
    std::fflush(stdout);
    return status;
}
