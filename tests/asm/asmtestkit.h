// Runs the assembler on sources written into a fresh folder and keeps what
// the run left: its result, its message lines and the files of the folder.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "support/koerror.h"
#include "tests/kit/fixture.h"
#include "tests/kit/logcapture.h"
#include "tests/kit/tempdir.h"
#include "toolchain/asm/koasm.h"

// Options of one assembler run.
struct KoAsmOptions {
    bool ignoreCase = true;
    bool wide = true;
    bool map = false;
    bool listing = false;
    const char* definition = nullptr;  // a file name in the folder, or none
    const char* list = nullptr;        // an instruction list in the folder; none: the kit's
};

// What one run left.
struct KoAsmResult {
    bool ok = false;
    bool threw = false;                // Compile left by an exception
    std::string exception;             // its text
    std::vector<std::string> log;      // message lines, "@DIR@" for the folder
};

class KoAsmBench {
public:
    // Assembles `name` (written with `source` unless null) into `object`.
    KoAsmResult Run(const char* name, const char* source, const char* object = "prog.obj",
                    const KoAsmOptions& options = KoAsmOptions()) {
        if (source) dir.Write(name, source);
        KoLogCapture capture;
        KoAsmResult result;
        const std::string list = options.list ? dir / options.list : std::string();
        const std::string definition = options.definition ? dir / options.definition : std::string();
        try {
            KoAsm as(options.list ? list.c_str() : nullptr);
            result.ok = as.Compile((dir / name).c_str(), (dir / object).c_str(),
                                   options.definition ? definition.c_str() : nullptr, options.ignoreCase,
                                   options.wide, options.map, options.listing);
        } catch (const KoError& e) {
            result.threw = true;
            result.exception = Local(e.what());
        }
        for (const std::string& line : capture.Lines())
            result.log.push_back(Local(line));
        return result;
    }

    // `text` with the folder written as "@DIR@".
    std::string Local(std::string text) const {
        for (size_t pos; (pos = text.find(dir.path())) != std::string::npos;)
            text.replace(pos, dir.path().size(), "@DIR@");
        return text;
    }

    KoTempDir dir;
};

// Pins the kit's clock while it lives.
class KoPinnedClock {
public:
    explicit KoPinnedClock(const char* epoch = "1700000000") {
        const char* old = std::getenv("SOURCE_DATE_EPOCH");
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv("SOURCE_DATE_EPOCH", epoch, 1);
    }
    ~KoPinnedClock() {
        if (had_)
            setenv("SOURCE_DATE_EPOCH", old_.c_str(), 1);
        else
            unsetenv("SOURCE_DATE_EPOCH");
    }

private:
    bool had_ = false;
    std::string old_;
};
