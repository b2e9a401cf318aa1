// A parameter set whose choices cannot be read has no parameters; out of
// memory and faults of the editor while reading them are never taken for
// that, they reach the operation's guard.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "editors/variables/model/koparams.h"
#include "editors/variables/model/kovartypes.h"

namespace {

using namespace Kovra;
using namespace KoVarEdt;

// A variable whose project cannot be asked: each question throws `fault`.
class FailingOwner : public KoParamsOwner {
public:
    explicit FailingOwner(std::function<void()> fault) : fault_(std::move(fault)) {}
    int GetTerminalClass() const override { return 16; }
    std::string GetDefFileName() const override {
        fault_();
        return {};
    }
    int GetTextListNames(KoStringList*) override {
        fault_();
        return 0;
    }

private:
    std::function<void()> fault_;
};

TEST(SevereFailure, NeverTakenForNoParameters) {
    struct Fault {
        const char* what;
        std::function<void()> raise;
        bool severe;
    };
    const Fault faults[] = {
        {"unreadable file", [] { throw std::runtime_error("Unable to read 'p.def'"); }, false},
        {"out of memory", [] { throw std::bad_alloc(); }, true},
        {"fault of the editor", [] { throw std::out_of_range("index"); }, true},
    };
    // A kind whose choices come from the text lists, one from the definition file.
    for (const KOVARTYPE kind : {KOVARTYPE(0x8), KOVARTYPE(0x1901F)}) {
        for (const Fault& f : faults) {
            FailingOwner owner(f.raise);
            std::unique_ptr<KoParams> params = CreateParams(&owner, kind);
            ASSERT_NE(params, nullptr) << kind;
            if (f.severe) {
                EXPECT_ANY_THROW(params->CreateDefaults()) << kind << " " << f.what;
            } else {
                bool made = true;
                EXPECT_NO_THROW(made = params->CreateDefaults()) << kind << " " << f.what;
                EXPECT_FALSE(made) << kind << " " << f.what;
            }
        }
    }
}

}  // namespace
