// The librarian: adds, removes, replaces and extracts the modules of the
// library at a KoObjData's default path. A library is its modules' frames
// back to back; a module runs from its MODBEGIN to the next one. Every file
// the librarian writes is written beside its name and takes it only when
// whole (support/kooutputfile.h).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "support/filenames.h"
#include "support/filestatus.h"
#include "support/koerror.h"
#include "support/kooutputfile.h"
#include "support/messages.h"
#include "support/textfile.h"
#include "toolchain/link/koobjdata.h"
#include "toolchain/link/objframefields.h"

namespace fs = std::filesystem;

namespace {

// The module name a MODBEGIN frame carries.
std::string FrameModuleName(const KoObjData::KoFrame& frame) {
    return KoDecodeFrame(frame).name;
}

bool Exists(const std::string& name) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(name, ec));
}

// The canonical form of a name, for telling whether two names mean one file.
std::string Canonical(const std::string& name) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(KoResolvePath(name), ec);
    return ec ? KoResolvePath(name) : p.string();
}

// Copies the first `size` bytes of `file` to `out`.
bool CopyBytes(const std::string& file, uint64_t size, KoOutputFile& out) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> buffer(65536);
    while (size > 0 && in) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(size, buffer.size()));
        in.read(buffer.data(), static_cast<std::streamsize>(n));
        if (static_cast<size_t>(in.gcount()) != n) return false;
        out.Write(buffer.data(), n);
        size -= n;
    }
    return size == 0 && out.Good();
}

std::vector<std::string> Names(int count, const char** names) {
    std::vector<std::string> out;
    for (int i = 0; names && i < count; ++i)
        out.emplace_back(names[i] ? names[i] : "");
    return out;
}

}  // namespace

void KoObjData::AddObj(int count, const char** names) {
    Close();
    const std::vector<std::string> given = Names(count, names);
    // Appending a library to itself would read what it writes without end.
    const KoSameFileAs library(path_);
    for (const std::string& name : given)
        if (library.Matches(name)) Error(kMsgObjFileAccess, "AddObj", name.c_str());

    std::set<std::string> present;
    uint64_t oldEnd = 0;
    const std::string libFile = KoResolvePath(path_);
    const bool existed = Exists(libFile);
    if (OpenRead()) {
        for (auto frame = ReadFrame(); frame->type != EndOfInput; frame = ReadFrame())
            if (frame->type == ModBegin) present.insert(FrameModuleName(*frame));
        oldEnd = readPos_;
        Close();
    } else if (existed) {
        // An existing library that cannot be read must not be overwritten.
        Error(kMsgObjFileAccess, "AddObj");
    }

    // The new library is written beside the old one: the old frames, then
    // each object file once it was read whole. It takes the library's name
    // at the end, also after a failure once a whole object was added; a cut
    // object never reaches it.
    KoOutputFile out;
    if (!out.Open(libFile)) Error(kMsgObjFileAccess, "AddObj");
    if (oldEnd > 0 && !CopyBytes(libFile, oldEnd, out)) {
        out.Discard();
        Error(kMsgObjFileAccess, "AddObj");
    }
    bool added = false;
    try {
        for (const std::string& name : given) {
            const std::string module = ModulName(name);
            if (present.count(module)) continue;
            KoObjData reader(name.c_str());
            if (!reader.OpenRead()) Error(kMsgObjFileAccess, "AddObj", name.c_str());
            std::ostringstream frames;
            KoObjData copy(path_.c_str());
            copy.OpenWrite(frames);
            bool hasModule = false;
            for (auto frame = reader.ReadFrame(); frame->type != EndOfInput; frame = reader.ReadFrame()) {
                copy.WriteFrame(frame.get());
                if (frame->type == ModBegin) hasModule = true;
            }
            if (!copy.Close()) Error(kMsgObjFileAccess, "AddObj");
            const std::string bytes = frames.str();
            out.Write(bytes.data(), bytes.size());
            if (hasModule) present.insert(module);
            added = true;
        }
    } catch (...) {
        if (added && out.Good() && out.Commit()) throw;
        out.Discard();
        throw;
    }
    if (!out.Good() || !out.Commit()) {
        out.Discard();
        Error(kMsgObjFileAccess, "AddObj");
    }
}

void KoObjData::RemoveObj(int count, const char** names) {
    if (!Close()) Error(kMsgObjFileAccess, "RemoveObj");
    const std::string backup = SetExt(path_.c_str(), ".bak");
    const std::string libFile = KoResolvePath(path_);
    const std::string bakFile = SetExt(libFile.c_str(), ".bak");

    // A library that is its own backup name would be lost.
    if (KoSameFile(libFile, bakFile)) Error(kMsgObjFileAccess, "RemoveObj");
    std::error_code ec;
    if (Exists(bakFile) && !fs::remove(bakFile, ec)) Error(kMsgObjFileAccess, "RemoveObj", backup.c_str());
    if (!Exists(libFile) || !OpenRead(libFile.c_str())) Error(kMsgObjFileAccess, "RemoveObj", backup.c_str());

    // The backup gets every frame of the library, the new library the frames
    // kept; both are written beside their names and take them only when the
    // library was read whole, so a failure leaves the old library in place.
    KoObjData saved(bakFile.c_str());
    if (!saved.OpenWrite()) Error(kMsgObjFileAccess, "RemoveObj", backup.c_str());
    KoObjData writer(path_.c_str());
    if (!writer.OpenWrite()) Error(kMsgObjFileAccess, "RemoveObj");

    std::set<std::string> drop;
    for (const std::string& name : Names(count, names))
        drop.insert(ModulName(name));

    bool keep = true;
    for (auto frame = ReadFrame(); frame->type != EndOfInput; frame = ReadFrame()) {
        saved.WriteFrame(frame.get());
        if (frame->type == ModBegin) keep = drop.count(FrameModuleName(*frame)) == 0;
        if (keep) writer.WriteFrame(frame.get());
    }
    if (!Close()) Error(kMsgObjFileAccess, "RemoveObj");
    if (!saved.Close()) Error(kMsgObjFileAccess, "RemoveObj", backup.c_str());
    if (!writer.Close()) Error(kMsgObjFileAccess, "RemoveObj");
}

void KoObjData::ReplaceObj(int count, const char** names) {
    RemoveObj(count, names);
    AddObj(count, names);
}

void KoObjData::ExtractObj(int count, const char** names) {
    Close();
    const std::vector<std::string> given = Names(count, names);
    std::set<std::string> wanted;
    const KoSameFileAs library(path_);
    for (const std::string& name : given) {
        // Writing a module over the library being read would destroy it.
        if (library.Matches(name)) Error(kMsgObjFileAccess, "ExtractObj", name.c_str());
        wanted.insert(ModulName(name));
    }

    if (!OpenRead()) Error(kMsgObjFileAccess, "ExtractObj");

    // Every given name of the current module receives its frames.
    struct Output {
        std::string name;
        std::unique_ptr<KoObjData> file;
    };
    std::vector<Output> outputs;
    auto closeOutputs = [&]() {
        std::vector<Output> done;
        done.swap(outputs);
        for (Output& out : done)
            if (!out.file->Close()) Error(kMsgObjFileAccess, "ExtractObj", out.name.c_str());
    };

    for (;;) {
        auto frame = ReadFrame();
        if (frame->type == EndOfInput) {
            closeOutputs();
            break;
        }
        if (frame->type == ModBegin) {
            closeOutputs();
            const std::string module = FrameModuleName(*frame);
            if (wanted.count(module)) {
                std::set<std::string> opened;
                for (const std::string& name : given) {
                    if (ModulName(name) != module || !opened.insert(Canonical(name)).second) continue;
                    Output out{name, std::make_unique<KoObjData>(name.c_str())};
                    if (!out.file->OpenWrite()) Error(kMsgObjFileAccess, "ExtractObj", name.c_str());
                    outputs.push_back(std::move(out));
                }
            }
        }
        for (Output& out : outputs)
            out.file->WriteFrame(frame.get());
    }
    if (!Close()) Error(kMsgObjFileAccess, "ExtractObj");
}
