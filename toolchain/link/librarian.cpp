// The librarian: adds, removes, replaces and extracts the modules of the
// library at a KoObjData's default path. A library is its modules' frames
// back to back; a module runs from its MODBEGIN to the next one.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "support/filenames.h"
#include "support/filestatus.h"
#include "support/koerror.h"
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
    for (const std::string& name : given)
        if (KoSameFile(name, path_)) Error(kMsgObjFileAccess, "AddObj", name.c_str());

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

    file_.clear();
    file_.open(libFile,
               existed ? std::ios::in | std::ios::out | std::ios::binary : std::ios::out | std::ios::binary);
    if (!file_.is_open()) {
        file_.clear();
        Error(kMsgObjFileAccess, "AddObj");
    }
    mode_ = Mode::Write;
    openName_ = path_;
    file_.seekp(static_cast<std::streamoff>(oldEnd));
    if (file_.rdstate() != std::ios::goodbit) Error(kMsgObjFileAccess, "AddObj");

    // The end of the last object file copied whole; what follows it after a
    // failure is a cut module and is taken off again.
    uint64_t goodEnd = oldEnd;
    try {
        for (const std::string& name : given) {
            const std::string module = ModulName(name);
            if (present.count(module)) continue;
            KoObjData reader(name.c_str());
            if (!reader.OpenRead()) Error(kMsgObjFileAccess, "AddObj", name.c_str());
            for (auto frame = reader.ReadFrame(); frame->type != EndOfInput; frame = reader.ReadFrame()) {
                WriteFrame(frame.get());
                if (frame->type == ModBegin) present.insert(module);
            }
            file_.flush();
            const std::streamoff end = file_.tellp();
            if (end < 0 || file_.rdstate() != std::ios::goodbit) Error(kMsgObjFileAccess, "AddObj");
            goodEnd = static_cast<uint64_t>(end);
        }
        if (!Close()) Error(kMsgObjFileAccess, "AddObj");
    } catch (const KoError&) {
        Close();
        std::error_code ec;
        if (!existed && goodEnd == 0)
            fs::remove(libFile, ec);
        else
            fs::resize_file(libFile, goodEnd, ec);
        throw;
    }
}

void KoObjData::RemoveObj(int count, const char** names) {
    if (!Close()) Error(kMsgObjFileAccess, "RemoveObj");
    const std::string backup = SetExt(path_.c_str(), ".bak");
    const std::string libFile = KoResolvePath(path_);
    const std::string bakFile = SetExt(libFile.c_str(), ".bak");

    // The library is only moved aside once the old backup is gone; a library
    // that is its own backup name would be lost.
    if (KoSameFile(libFile, bakFile)) Error(kMsgObjFileAccess, "RemoveObj");
    std::error_code ec;
    if (Exists(bakFile) && !fs::remove(bakFile, ec)) Error(kMsgObjFileAccess, "RemoveObj", backup.c_str());
    if (!Exists(libFile)) Error(kMsgObjFileAccess, "RemoveObj", backup.c_str());
    fs::rename(libFile, bakFile, ec);
    if (ec) Error(kMsgObjFileAccess, "RemoveObj");

    if (!OpenRead(bakFile.c_str())) Error(kMsgObjFileAccess, "RemoveObj", backup.c_str());
    KoObjData writer(path_.c_str());
    if (!writer.OpenWrite()) Error(kMsgObjFileAccess, "RemoveObj");

    std::set<std::string> drop;
    for (const std::string& name : Names(count, names))
        drop.insert(ModulName(name));

    bool keep = true;
    for (auto frame = ReadFrame(); frame->type != EndOfInput; frame = ReadFrame()) {
        if (frame->type == ModBegin) keep = drop.count(FrameModuleName(*frame)) == 0;
        if (keep) writer.WriteFrame(frame.get());
    }
    if (!Close()) Error(kMsgObjFileAccess, "RemoveObj");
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
    for (const std::string& name : given) {
        // Writing a module over the library being read would destroy it.
        if (KoSameFile(name, path_)) Error(kMsgObjFileAccess, "ExtractObj", name.c_str());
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
