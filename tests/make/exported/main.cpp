// A program outside the kit: linked only against libkomake32.so, it runs
// make files through the library's plain functions and reads the log they
// write.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "toolchain/make/narv32make.h"

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
    if (ok) return;
    std::printf("FAILED: %s\n", what);
    ++failures;
}

void Write(const char* name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

std::string Read(const char* name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs one make file with its own message log; answers Narv32Make's result.
bool Build(const char* makeFile) {
    Narv32OpenLogFile("message.log");
    const bool ok = Narv32Make(makeFile);
    Narv32CloseLogFile();
    return ok;
}

}  // namespace

int main() {
    char dir[] = "/tmp/koexportedXXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) return 2;

    Write("a.kas", "A");
    Write("build.mak", "# copy a source\n$(FILE) /c a.kas b.kas\n");
    Check(Build("build.mak"), "a build that succeeds answers true");
    Check(Read("b.kas") == "A", "the make file's step ran");
    Check(Read("message.log").empty(), "the log of a good build is empty");

    Write("bad.mak", "$(FILE) /c none.kas c.kas\n");
    Check(!Build("bad.mak"), "a failed step answers false");
    Check(Read("message.log") == "bad.mak Error 7005: Write error on file!($(FILE) /c src dst)\n",
          "the failed step is in the log");

    // A make file that cannot be read is an error of the build like any other.
    Check(!Build("missing.mak"), "a missing make file answers false");
    Check(Read("message.log") == "missing.mak Error 7001: Unable to read the file!(missing.mak)\n",
          "a missing make file is in the log");

    Check(!Narv32Make(nullptr), "no name answers false");
    Narv32OpenLogFile(nullptr);
    Narv32CloseLogFile();

    for (const char* name : {"a.kas", "b.kas", "build.mak", "bad.mak", "message.log"})
        unlink(name);
    if (chdir("/") != 0 || rmdir(dir) != 0) std::printf("could not remove %s\n", dir);
    std::printf("%d checks failed\n", failures);
    return failures == 0 ? 0 : 1;
}
