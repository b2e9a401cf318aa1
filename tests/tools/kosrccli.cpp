// kosrc-cli: a command-line driver over the source editor's model, for the
// tests. The first argument names the command; the rest are its arguments.
//
//   kosrc-cli tree DEF               the three project trees of a definition file
//   kosrc-cli nodename IMAGE TEXT    NodeName|IsAutoTaskNode|ModuleFileName of a node
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int KoSrcCliTree(const std::vector<std::string>& args);
int KoSrcCliNodeName(const std::vector<std::string>& args);

namespace {

struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>& args);
};

const Command kCommands[] = {
    {"tree", KoSrcCliTree},
    {"nodename", KoSrcCliNodeName},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2) {
        const std::vector<std::string> args(argv + 2, argv + argc);
        for (const Command& command : kCommands) {
            if (std::strcmp(argv[1], command.name) == 0) return command.run(args);
        }
    }
    std::fprintf(stderr, "usage: kosrc-cli COMMAND ARGS...\ncommands:");
    for (const Command& command : kCommands)
        std::fprintf(stderr, " %s", command.name);
    std::fprintf(stderr, "\n");
    return 2;
}
