// Linked against the static make archive with no further linker switches:
// every command word named on the command line must have its build step, and
// every other word must answer 7008, also when a line runs it.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "toolchain/make/komake.h"
#include "toolchain/make/maketools.h"

int main(int argc, char** argv) {
    const std::set<std::string> built(argv + 1, argv + argc);
    const char* const words[] = {"$(PRC)", "$(HDR)",  "$(CMP)", "$(ASM)",       "$(VTC)",  "$(TTC)",
                                 "$(PTC)", "$(LINK)", "$(LIB)", "$(INTERPRET)", "$(FILE)", "$(FIRMWARE)"};
    char dir[] = "/tmp/kotableXXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) return 2;
    int failures = 0;
    for (const char* word : words) {
        const bool expected = built.count(word) != 0;
        if ((KoMakeFindTool(word) != nullptr) != expected) {
            std::printf("%s: build step %s\n", word, expected ? "missing" : "present but not listed");
            ++failures;
        }
        // A line of the word alone: a built step may fail on the missing
        // names, but never with 7008.
        auto* log = new std::ostringstream;
        KoMake::OpenStream(log);
        KoMake make(nullptr);
        make.Make(word, nullptr, false);
        const bool unknown = log->str().find(" Error 7008: ") != std::string::npos;
        KoMake::CloseStream();
        if (unknown == expected) {
            std::printf("%s: line %s 7008\n", word, expected ? "gave" : "did not give");
            ++failures;
        }
    }
    if (chdir("/") != 0 || rmdir(dir) != 0) std::printf("could not remove %s\n", dir);
    std::printf("%d of %zu command words checked wrongly\n", failures, std::size(words));
    return failures == 0 ? 0 : 1;
}
