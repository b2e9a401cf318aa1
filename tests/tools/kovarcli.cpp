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
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "components/koresource.h"
#include "editors/variables/model/kovardocument.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovarkinds.h"
#include "editors/variables/model/kovarstrings.h"
#include "editors/variables/model/kovartreerules.h"

namespace {

using namespace Kovra;

const char* const kUsage =
    "usage: kovar-cli COMMAND...\n"
    "  types [CLASS]  kinds  open FILE  show [groups|screens|variables|texts]\n"
    "  place NAME  check  resave\n";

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
    for (const KoVarNode* p = node->GetParent(); p; p = p->GetParent())
        line += "  ";
    line += node->GetText();
    const KoVariable* variable = node->GetVariable();
    if (details && node->GetKind() == kNodeVariable && variable) {
        line += " [" + variable->GetTypeName() + " " + std::to_string(variable->GetDataWord()) + " " +
                variable->GetDirectionName() + "]";
    } else if (node->GetKind() == kNodeTextList) {
        line += " #" + std::to_string(node->GetListId());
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
        static const std::vector<std::string> commands = {"types", "kinds", "open",  "show",
                                                          "place", "check", "resave"};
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
        KoVariable* variable = node ? node->GetVariable() : nullptr;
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

    std::vector<std::string> args_;
    size_t at_ = 0;
    KoVarDocument doc_;
};

}  // namespace

int main(int argc, char** argv) {
    Kovra::KoInstallVarModelStrings();
    Driver driver(std::vector<std::string>(argv + 1, argv + argc));
    const int status = driver.Run();
    std::fflush(stdout);
    return status;
}
