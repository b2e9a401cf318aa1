// Runs the preprocessor on sources written into a fresh folder and collects
// its output, its message log and its checksum list.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "support/textfile.h"
#include "support/xlog.h"
#include "tests/kit/tempdir.h"
#include "toolchain/preproc/kopreprocessor.h"

struct PrcResult {
    bool ok = false;
    std::string out;  // the output file, or its backup after a failed run
    std::string log;  // message lines, each ended by "\n"
};

class PrcFolder {
public:
    // Writes `text` as the file `name` of the folder.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream f(dir / name, std::ios::binary);
        f << text;
    }
    std::string Path(const std::string& name) const { return dir / name; }
    std::string Read(const std::string& name) const {
        std::string s;
        KoReadWholeFile(dir / name, s);
        return s;
    }

    // Preprocesses main.kcs into main.tmp.
    PrcResult Run(bool listing = false, const char* def = nullptr, bool readDefines = false, bool csm = false,
                  KoPreprocessor* prc = nullptr) const {
        auto* stream = new std::ostringstream;
        XLog::OpenStream(stream);
        KoPreprocessor own;
        KoPreprocessor& p = prc ? *prc : own;
        p.SetPath(dir.path().c_str());
        const std::string src = dir / "main.kcs";
        const std::string dst = dir / "main.tmp";
        const std::string list = dir / "main.csm";
        PrcResult r;
        r.ok = p.Compile(src.c_str(), dst.c_str(), def, list.c_str(), listing, readDefines, csm);
        r.log = stream->str();
        XLog::CloseStream();
        if (!KoReadWholeFile(dst, r.out)) KoReadWholeFile(dir / "main.~mp", r.out);
        return r;
    }

    // The log with the folder's path taken out of the file names.
    std::string Plain(const std::string& log) const {
        std::string s = log;
        const std::string prefix = dir.path() + "/";
        for (size_t pos; (pos = s.find(prefix)) != std::string::npos;)
            s.erase(pos, prefix.size());
        return s;
    }

    KoTempDir dir;
};

// Preprocesses one source text; the log is given without the folder's path.
inline PrcResult RunSource(const std::string& text, bool listing = false) {
    PrcFolder f;
    f.Write("main.kcs", text);
    PrcResult r = f.Run(listing);
    r.log = f.Plain(r.log);
    return r;
}
