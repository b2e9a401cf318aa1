// kosrc-cli's commands over the project trees.
//
//   tree DEF              "[Screens]", "[Tasks]" and "[Modules]", each followed
//                         by its nodes in tree order, one a line: two blanks
//                         per level below the root, the image, a blank, the text
//   nodename IMAGE TEXT   NodeName, IsAutoTaskNode (1 or 0) and ModuleFileName
//                         of such a node, joined by "|"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editors/source/model/kosrcprojecttree.h"
#include "tests/tools/kosrccli.h"

namespace KoSrcCli {

using namespace KoSrcEdt;

namespace {

void PrintNode(const Kovra::KoProjectItem& node, int level) {
    std::printf("%s%d %s\n", std::string(static_cast<size_t>(level) * 2, ' ').c_str(), node.image,
                node.text.c_str());
    for (const Kovra::KoProjectItem& child : node.children)
        PrintNode(child, level + 1);
}

}  // namespace

int TreeCmd(const Args& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: kosrc-cli tree DEF\n");
        return 2;
    }
    // The editor passes a full path; a bare name would lie in the kit's folder.
    const Kovra::KoTaskTrees trees = BuildProjectTrees(std::filesystem::absolute(args[0]).string());
    std::printf("[Screens]\n");
    PrintNode(trees.screens, 0);
    std::printf("[Tasks]\n");
    PrintNode(trees.tasks, 0);
    std::printf("[Modules]\n");
    PrintNode(trees.modules, 0);
    return 0;
}

int NodeNameCmd(const Args& args) {
    char* end = nullptr;
    const long image = args.size() == 2 ? std::strtol(args[0].c_str(), &end, 10) : 0;
    if (args.size() != 2 || args[0].empty() || *end != '\0' || image < -1 || image > 4) {
        std::fprintf(stderr, "usage: kosrc-cli nodename IMAGE TEXT (IMAGE -1 to 4)\n");
        return 2;
    }
    const int kind = static_cast<int>(image);
    std::printf("%s|%d|%s\n", NodeName(kind, args[1]).c_str(), IsAutoTaskNode(kind, args[1]) ? 1 : 0,
                ModuleFileName(kind, args[1]).c_str());
    return 0;
}

}  // namespace KoSrcCli
