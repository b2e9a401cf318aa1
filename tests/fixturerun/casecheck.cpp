// The checks of one run.
#include "tests/fixturerun/casecheck.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "support/textfile.h"

namespace fs = std::filesystem;

// Builds the lists the checks share: each regular file under expected/ gives one output, keyed by
// its path relative to expected/. The case.gone names and the non-empty case.made lines are
// collected too.
KoCaseCheck::KoCaseCheck(const KoFixture& fixture, const KoFixtureCase& plan, std::string work)
    : fixture_(fixture), plan_(plan), work_(std::move(work)) {
    const std::string expected = fixture.Path("expected");
    std::error_code ec;
    // An unreadable or missing expected/ folder stops the walk at the first error, leaving no
    // outputs to compare rather than failing.
    for (fs::recursive_directory_iterator it(expected, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().lexically_relative(expected).string();
        // A ".hex" file stands for the output without that suffix, so "sub/data.bin.hex" is
        // compared with work/sub/data.bin; a name that is only ".hex" keeps its name.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".hex") == 0) name.resize(name.size() - 4);
        outputs_[name] = it->path().string();
    }
    for (const std::string& name : fixture.GoneNames())
        gone_.insert(name);
    for (const std::string& name : KoSplitLines(fixture.Read("case.made")))
        if (!name.empty()) made_.insert(name);
}

void KoCaseCheck::Fail(const std::string& what) {
    std::printf("FAIL: %s\n", what.c_str());
    ++failures_;
}

// Matching is left to KoFixtureMatch with the work folder, so expected texts may hold @DIR@ where
// the run writes the work folder's path.
void KoCaseCheck::Compare(const std::string& what, const std::string& expected, const std::string& got) {
    if (KoFixtureMatch(expected, got, work_)) return;
    Fail(what + " differs");
    std::printf("--- expected (@DIR@ is %s) ---\n%s--- got ---\n%s---\n", work_.c_str(), expected.c_str(),
                got.c_str());
}

// A file that cannot be read gives whatever KoReadWholeFile left in the text. A ".hex" file is
// decoded even when it holds something other than digit pairs; that only adds a failure.
std::string KoCaseCheck::Expected(const std::string& path) {
    std::string text;
    if (!KoReadWholeFile(path, text)) return text;
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".hex") == 0) {
        if (!KoHexTextValid(text)) Fail(path + " is not pairs of hex digits");
        return KoDecodeHexText(text);
    }
    return text;
}

void KoCaseCheck::ExitCode(int code) {
    if (code != plan_.status)
        Fail("the program answered " + std::to_string(code) + ", expected " + std::to_string(plan_.status));
}

void KoCaseCheck::Streams(const std::string& outPath, const std::string& errPath) {
    std::string out, err;
    KoReadWholeFile(outPath, out);
    KoReadWholeFile(errPath, err);
    // Both streams go to the runner's standard output, so a make case's failure report still shows
    // them.
    if (!plan_.strict) {
        // A make case's program speaks through its message log; what it
        // printed is shown, not compared.
        std::fputs(out.c_str(), stdout);
        std::fputs(err.c_str(), stdout);
        return;
    }
    Compare("standard output", Expected(fixture_.Path("expected.out")), out);
    Compare("standard error", Expected(fixture_.Path("expected.err")), err);
}

void KoCaseCheck::MessageLog() {
    // Skipped for command cases, and when expected/ holds message.log itself, since Outputs
    // already compares it then. Otherwise a passing make case must leave an empty log and a
    // failing one the fixture's expected log.
    if (!plan_.make || outputs_.count("message.log")) return;
    std::string log;
    if (!KoReadWholeFile(work_ + "/message.log", log)) {
        Fail("no message.log");
        return;
    }
    Compare("message.log", fixture_.MustFail() ? fixture_.ExpectedLog() : std::string(), log);
}

void KoCaseCheck::Outputs() {
    for (const auto& [name, path] : outputs_) {
        std::string got;
        if (!KoReadWholeFile(work_ + "/" + name, got))
            Fail("no output " + name);
        else
            Compare(name, Expected(path), got);
    }
}

// lstat does not follow links, so a dangling symlink still counts as present for gone names and as
// made for made names.
void KoCaseCheck::GoneAndMade() {
    for (const std::string& name : gone_) {
        struct stat st {};
        if (lstat((work_ + "/" + name).c_str(), &st) == 0) Fail(name + " is still there");
    }
    for (const std::string& name : made_) {
        struct stat st {};
        if (lstat((work_ + "/" + name).c_str(), &st) != 0) Fail("no output " + name);
    }
}

// Every input that is not an expected output or a gone name must keep its kind and bytes. Command
// cases also check backups. Any non-folder entry left that is neither an input, an expected
// output, a made name nor a checked backup counts as unexpected.
void KoCaseCheck::Inputs(const KoTree& before) {
    const KoTree after = KoReadTree(work_);
    std::set<std::string> accounted;
    for (const auto& [name, path] : outputs_)
        accounted.insert(name);
    accounted.insert(made_.begin(), made_.end());
    for (const auto& [name, entry] : before) {
        accounted.insert(name);
        if (outputs_.count(name) || gone_.count(name)) continue;
        const auto now = after.find(name);
        if (now == after.end())
            Fail("input " + name + " is gone");
        else if (now->second.kind != entry.kind || now->second.content != entry.content)
            Fail("input " + name + " was changed");
    }
    if (!plan_.strict) return;
    // A rewritten input keeps its old bytes under its backup name.
    for (const auto& [name, entry] : before) {
        if (entry.kind != KoTreeEntry::kFile) continue;
        const std::string backup = KoBackupName(name);
        const auto saved = after.find(backup);
        if (saved == after.end()) {
            if (outputs_.count(name) && plan_.backups)
                Fail("no backup " + backup + " of the rewritten " + name);
        } else if (!outputs_.count(backup) && !before.count(backup)) {
            accounted.insert(backup);
            if (saved->second.content != entry.content)
                Fail("backup " + backup + " does not hold the old " + name);
        }
    }
    // Folders are never reported, so a run may leave empty folders behind.
    for (const auto& [name, entry] : after)
        if (entry.kind != KoTreeEntry::kFolder && !accounted.count(name)) Fail("unexpected file " + name);
}
