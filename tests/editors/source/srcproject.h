// The small project the source editor's tests share: three screens, two
// tasks on Main of which one is listed, an auto task and its module.
#pragma once

#include <string>

#include "tests/kit/tempdir.h"

namespace srctest {

inline constexpr const char* kDemoDef =
    "[Screen]\nMain=1\nAlarm=12\nX=a\n\n"
    "[UseTask]\nMain=_t1, _t2\n\n"
    "[Task]\n_t1=-1\n\n"
    "[TaskComment]\n_t1=blink\n\n"
    "[DefineTask]\n@main_kcs=_t1\n";
inline constexpr const char* kDemoKft = "[Files]\nmain.KCS=@main_kcs\n";

// demo.def and demo.kft in a fresh folder.
struct DemoProject {
    DemoProject() {
        dir.Write("demo.def", kDemoDef);
        dir.Write("demo.kft", kDemoKft);
    }
    std::string Def() const { return dir / "demo.def"; }
    KoTempDir dir;
};

}  // namespace srctest
