// Test helpers for the linker: object files and libraries written frame by
// frame through KoObjData as the assembler writes them, a definition file,
// the working folder of a test and the error line an operation throws.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/koerror.h"
#include "tests/kit/tempdir.h"
#include "toolchain/link/koobjdata.h"
#include "toolchain/link/koparserid.h"

namespace kotest {

using ModuleBody = std::function<void(KoObjData&)>;

// One module: the source name its MODBEGIN names and the frames of its blocks.
struct TestModule {
    std::string source;
    ModuleBody body;
};

// Writes the modules back to back into `path` (one module: an object file,
// several: a library), each as the assembler writes it: VERSIONINFO 2.7.0.0,
// MODBEGIN, the blocks, MODEND.
inline void WriteModules(const std::string& path, const std::vector<TestModule>& modules) {
    KoObjData out(path.c_str());
    if (!out.OpenWrite()) throw KoError("cannot write " + path);
    for (const TestModule& module : modules) {
        out.WriteVersionInfo(2, 7, 0, 0);
        out.WriteModBegin(module.source.c_str());
        if (module.body) module.body(out);
        out.WriteModEnd();
    }
    out.Close();
}

inline void WriteObject(const std::string& path, const std::string& source, const ModuleBody& body) {
    WriteModules(path, {{source, body}});
}

inline const unsigned char* Bytes(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// A task with its code; the assembler exports every task.
inline void Task(KoObjData& o, uint32_t refNo, const char* name, const std::string& code = "\x01\x02") {
    o.WriteTaskBegin(refNo, name);
    o.WriteExport();
    o.WriteCode(Bytes(code), static_cast<uint32_t>(code.size()));
    o.WriteMemInfo(0, 0);
    o.WriteTaskEnd();
}

inline void Proc(KoObjData& o, uint32_t refNo, const char* name, bool exported,
                 const std::string& code = "\x05\x06\x07") {
    o.WriteProcBegin(refNo, name);
    if (exported) o.WriteExport();
    o.WriteCode(Bytes(code), static_cast<uint32_t>(code.size()));
    o.WriteProcEnd();
}

// A data item of `area` with `len` words, NoInit when `noInit`.
inline void Data(KoObjData& o, uint32_t refNo, const char* name, KoParserIds::ID area, uint32_t len,
                 bool exported = false, bool noInit = false) {
    o.WriteDataBegin(refNo, name, area, len);
    if (exported) o.WriteExport();
    if (noInit) o.WriteExtTyp(KoParserIds::NoInit, 0);
    o.WriteDataEnd();
}

inline void Screen(KoObjData& o, uint32_t refNo, uint16_t id, const char* name, bool exported = true) {
    o.WriteScrBegin(refNo, id, name);
    if (exported) o.WriteExport();
    o.WriteScrEnd();
}

inline void Message(KoObjData& o, uint32_t refNo, uint16_t id, const char* name) {
    o.WriteMsgBegin(refNo, id, 1, name);
    o.WriteExport();
    o.WriteMsgEnd();
}

// The working folder of one test (each test runs as a process of its own).
class ScopedWorkDir {
public:
    explicit ScopedWorkDir(const std::string& dir) {
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer)) old_ = buffer;
        if (chdir(dir.c_str()) != 0) old_.clear();
    }
    ~ScopedWorkDir() {
        if (!old_.empty() && chdir(old_.c_str()) != 0) old_.clear();
    }
    ScopedWorkDir(const ScopedWorkDir&) = delete;
    ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;

private:
    std::string old_;
};

// The error line that `action` throws; empty when it throws none.
inline std::string ErrorLine(const std::function<void()>& action) {
    try {
        action();
    } catch (const KoError& e) {
        return e.what();
    }
    return std::string();
}

}  // namespace kotest
