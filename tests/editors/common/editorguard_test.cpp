/*
 * KoEditorGuard runs a change. On an exception it runs the restore step first, then reports a
 * single message, which also joins in any restore failure, and returns false. KoRethrowSevere,
 * called inside a catch, passes severe failures on and returns for the others.
 */
#include "editors/common/koeditorguard.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/koerror.h"

namespace {

// One kind of failure: the fault that throws it, the message the guard shows, and whether
// KoRethrowSevere passes it on.
struct Case {
    const char* what;
    std::function<void()> fault;
    const char* message;  // what the user reads
    bool severe;          // never taken for "none"
};

// Built once as a function-local static and shared by both loops.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"out of memory", [] { throw std::bad_alloc(); }, "Not enough memory to complete the operation.", true},
        {"too long", [] { std::string().reserve(std::string().max_size() + 1); },
         "Not enough memory to complete the operation.", true},
        {"logic error", [] { throw std::out_of_range("index 7 of 3"); }, "Internal error: index 7 of 3", true},
        {"file error", [] { throw std::runtime_error("Unable to read 'x.kpf'"); }, "Unable to read 'x.kpf'", false},
        {"kit error", [] { throw KoError("Damaged palette block"); }, "Damaged palette block", false},
        {"anything else", [] { throw 42; }, "Unknown error", false},
    };
    return cases;
}

// The report checks that the document is already back to 1, which proves the restore ran before
// the message was shown.
TEST(EditorGuard, AFailureIsOneMessageAndFalse) {
    for (const Case& c : Cases()) {
        std::vector<std::string> shown;
        int document = 1;
        const bool ok = KoEditorGuard(
            [&](const std::string& text) {
                EXPECT_EQ(document, 1) << c.what << ": reported before the document was restored";
                shown.push_back(text);
            },
            [&] {
                document = 2;
                c.fault();
            },
            [&] { document = 1; });
        EXPECT_FALSE(ok) << c.what;
        EXPECT_EQ(document, 1) << c.what;
        EXPECT_EQ(shown, std::vector<std::string>{c.message}) << c.what;
    }
}

// On success the restore step is skipped, so the change stays at 2.
TEST(EditorGuard, SuccessReportsNothingAndKeepsTheChange) {
    int document = 1, shown = 0;
    EXPECT_TRUE(KoEditorGuard([&](const std::string&) { ++shown; }, [&] { document = 2; }, [&] { document = 1; }));
    EXPECT_EQ(document, 2);
    EXPECT_EQ(shown, 0);
}

// Both messages are joined by a newline, the change's failure first.
TEST(EditorGuard, ARestoreThatFailsIsReportedToo) {
    std::string shown;
    EXPECT_FALSE(KoEditorGuard([&](const std::string& text) { shown = text; },
                               [] { throw std::runtime_error("first"); },
                               [] { throw std::bad_alloc(); }));
    EXPECT_EQ(shown, "first\nNot enough memory to complete the operation.");
    // Without a report port the answer is still false.
    EXPECT_FALSE(KoEditorGuard(KoEditorReport(), [] { throw std::runtime_error("x"); }));
}

// Out of memory, a length error and a logic error are passed on; runtime errors, KoError and any
// other thrown value are swallowed.
TEST(EditorGuard, SevereFailuresAreNeverTakenForNone) {
    for (const Case& c : Cases()) {
        bool none = false, passedOn = false;
        try {
            try {
                c.fault();
            } catch (...) {
                KoRethrowSevere();
                none = true;
            }
        } catch (...) {
            passedOn = true;
        }
        EXPECT_EQ(passedOn, c.severe) << c.what;
        EXPECT_EQ(none, !c.severe) << c.what;
    }
}

}  // namespace
