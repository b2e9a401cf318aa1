// Compares what a run answered and left with what its case expects, and
// reports each difference.
#pragma once

#include <set>
#include <string>

#include "tests/fixturerun/casefolder.h"
#include "tests/fixturerun/workfolder.h"

class KoCaseCheck {
public:
    KoCaseCheck(const KoFixture& fixture, const KoFixtureCase& plan, std::string work);

    void Fail(const std::string& what);
    int Failures() const { return failures_; }

    // The exit code, -1 for a run that ended abnormally.
    void ExitCode(int code);
    // A command case's standard output and error (empty when the case names none).
    void Streams(const std::string& outPath, const std::string& errPath);
    // A make case's message log: empty, or expected.log for a case that fails.
    void MessageLog();
    // Every file under expected/, compared whole.
    void Outputs();
    // The names of case.gone are absent, those of case.made there.
    void GoneAndMade();
    // Every input the case does not expect to change still holds its bytes;
    // a command case's rewritten inputs have their backups and it leaves
    // nothing unaccounted for.
    void Inputs(const KoTree& before);

private:
    // Shows both texts when they differ.
    void Compare(const std::string& what, const std::string& expected, const std::string& got);
    std::string Expected(const std::string& path);

    const KoFixture& fixture_;
    const KoFixtureCase& plan_;
    std::string work_;
    std::map<std::string, std::string> outputs_;  // output name: its expected file
    std::set<std::string> gone_;
    std::set<std::string> made_;
    int failures_ = 0;
};
