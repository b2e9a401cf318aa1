// The build driver's headers come before Qt's, whose "slots" is a macro.
#include "toolchain/make/maketools.h"
// clang-format off
#include "tests/shell/window/windowtest.h"
// clang-format on

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "shell/window/narvqt.h"
#include "support/filenames.h"
#include "toolchain/link/reportheader.h"

// Qt's font set-up keeps fontconfig caches for the life of the process.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

int listingLines = 0;
// The tool registered before the first install. It is fetched only while still null, so a second
// install cannot save TestInterpreter in its place.
KoMakeTool builtInterpreter = nullptr;
// Every text TestInterpreter received, with null kept as an empty string; cleared by each install.
std::vector<std::string> calls;

void TestInterpreter(KoMake& make, const char* text) {
    calls.emplace_back(text ? text : "");
    KoMakeCommand cmd;
    KoMakeRunStep(
        make, text, "ob", 2, cmd,
        [&] {
            const char* source = cmd.Arg(0);
            // With no first argument the call is still recorded but no listing is written.
            if (!source) return;
            // The listing goes beside the source with its extension swapped to .txt; trunc
            // replaces a listing left by an earlier run.
            std::ofstream out(SetExt(source, ".txt"), std::ios::binary | std::ios::trunc);
            // The header the real dumps write, so that the shell knows it for a listing.
            WriteReportHeader(out, cmd.Has('b') ? "NARV BIN-Reader" : "NARV OBJ-Reader", source);
            out << "LISTING OF " << source << "\n";
            for (int i = 1; i <= listingLines; ++i)
                out << "LINE " << i << " OF THE LISTING\n";
        },
        [] {});
}

KoMakeTool builtHeader = nullptr;
// WaitingStep blocks the thread it runs on, so the release has to come from another thread; atomic
// keeps that write visible to the polling loop.
std::atomic<bool> released{false};

void WaitingStep(KoMake&, const char*) {
    // The 60 s deadline keeps the build from hanging when a test never releases; the loop polls
    // every 2 ms.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!released && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

}  // namespace

void NarvInstallWaitingStep() {
    builtHeader = KoMakeFindTool("$(HDR)");
    // Cleared so a release left over from an earlier test does not let this step through at once.
    released = false;
    KoMakeRegisterTool("$(HDR)", WaitingStep);
}

void NarvReleaseWaitingStep() {
    released = true;
}

void NarvRemoveWaitingStep() {
    KoMakeRegisterTool("$(HDR)", builtHeader);
}

void NarvTestMessages::Install() {
    // Boxes are answered in queue order and each is recorded, so Saw can check it afterwards.
    NarvSetMessageHook([this](const QString& text, const QString& caption, QMessageBox::Icon) {
        shown.push_back({text, caption});
        if (answers.empty()) return QMessageBox::No;
        const QMessageBox::StandardButton answer = answers.front();
        answers.pop_front();
        return answer;
    });
}

bool NarvTestMessages::Saw(const QString& text) const {
    // Matches a substring of the text of any box shown since Install.
    for (const Box& box : shown)
        if (box.text.contains(text)) return true;
    return false;
}

void NarvInstallTestInterpreter(int lines) {
    if (!builtInterpreter) builtInterpreter = KoMakeFindTool("$(INTERPRET)");
    listingLines = lines;
    calls.clear();
    KoMakeRegisterTool("$(INTERPRET)", TestInterpreter);
}

void NarvRemoveTestInterpreter() {
    KoMakeRegisterTool("$(INTERPRET)", builtInterpreter);
}

const std::vector<std::string>& NarvTestInterpreterCalls() {
    return calls;
}
