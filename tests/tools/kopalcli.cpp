// kopal-cli: a command-line driver over the palette editor's project, for
// the tests and the editors' benchmark. The commands run in the order given;
// the first that fails ends the run with exit code 1. Message boxes go to
// standard error.
//
//   kopal-cli open FILE     opens a palette file
//             load          reads the colours of every palette
//             show          prints the Groups tree, a palette with its id,
//                           flags and number of colours
//             entry ID INDEX VALUE
//                           sets a colour of a loaded palette, VALUE as the
//                           palette file writes it (decimal, 0x00BBGGRR)
//             resave        saves the project under its own name
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "components/koresource.h"
#include "editors/palette/model/kopaletteproject.h"
#include "editors/palette/model/kopalstrings.h"

namespace {

using namespace KoPalEdt;

void Print(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

class Driver {
public:
    explicit Driver(std::vector<std::string> args) : args_(std::move(args)) {}

    int Run() {
        if (args_.empty()) return Usage();
        for (size_t at = 0; at < args_.size(); ++at) {
            const std::string& command = args_[at];
            bool ok = false;
            if (command == "open" && at + 1 < args_.size())
                ok = project_.OpenFile(args_[++at], false);
            else if (command == "load")
                ok = NeedFile() && Load();
            else if (command == "show")
                ok = NeedFile() && Show();
            else if (command == "entry" && at + 3 < args_.size()) {
                ok = NeedFile() && SetEntry(args_[at + 1], args_[at + 2], args_[at + 3]);
                at += 3;
            } else if (command == "resave")
                ok = NeedFile() && project_.SaveFile(project_.CurrentFile(), false);
            else
                return Usage();
            if (!ok) return 1;
        }
        return 0;
    }

private:
    static int Usage() {
        std::fputs("usage: kopal-cli COMMAND...\n  open FILE  load  show  entry ID INDEX VALUE  resave\n",
                   stderr);
        return 2;
    }
    bool NeedFile() {
        if (project_.HasFile()) return true;
        std::fputs("kopal-cli: no palette file is open\n", stderr);
        return false;
    }
    bool Load() {
        for (const auto& [id, palette] : project_.Table().Palettes()) {
            if (!palette->LoadEntries()) {
                std::fprintf(stderr, "kopal-cli: the colours of palette %d cannot be read\n", id);
                return false;
            }
        }
        return true;
    }
    bool SetEntry(const std::string& id, const std::string& index, const std::string& value) {
        KoPaletteData* palette = project_.Table().Find(std::atoi(id.c_str()));
        const int at = std::atoi(index.c_str());
        if (!palette || !palette->HasEntries() || at < 0 || at >= palette->Count()) {
            std::fprintf(stderr, "kopal-cli: palette %s has no loaded colour %s\n", id.c_str(),
                         index.c_str());
            return false;
        }
        palette->SetEntry(at, Kovra::KoPaletteEntry::FromValue(
                                  static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10))));
        return true;
    }
    bool Show() {
        project_.Groups().ForEach([](const KoPalNode* node) {
            std::string line;
            for (const KoPalNode* p = node->Parent(); p; p = p->Parent())
                line += "  ";
            line += node->Text();
            if (const KoPaletteData* palette = node->Data()) {
                line += " #" + std::to_string(palette->Id()) + " flags=" + std::to_string(palette->Flags()) +
                        " colours=" + std::to_string(palette->Count());
            }
            Print(line);
        });
        return true;
    }

    std::vector<std::string> args_;
    KoPaletteProject project_;
};

}  // namespace

int main(int argc, char** argv) {
    Kovra::ResSetStringTable(PaletteStringTable());
    Driver driver(std::vector<std::string>(argv + 1, argv + argc));
    const int status = driver.Run();
    std::fflush(stdout);
    return status;
}
