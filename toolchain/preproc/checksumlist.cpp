// The checksum list: every file read and the definitions of a run.
#include <algorithm>

#include "support/kooutputfile.h"
#include "support/messages.h"
#include "toolchain/preproc/kofileinfo.h"
#include "toolchain/preproc/kopreprocessor.h"
#include "toolchain/preproc/koreplace.h"

void KoPreprocessor::CsmAddFile(std::unique_ptr<KoFileInfo> info) {
    if (!buildCsm || !info) return;
    std::string key = info->Key();
    // An equal record (same name, size and time) is kept once.
    csmFiles.emplace(std::move(key), std::move(info));
}

namespace {

void AddEntry(std::string& out, const KoReplace& e) {
    if (e.identifier.empty()) return;
    out += e.identifier;
    out += '=';
    if (e.tokenlist) {
        out += '"';
        out += *e.tokenlist;
        out += '"';
    }
    out += '\n';
}

}  // namespace

void KoPreprocessor::CsmWriteFile(const char* file) {
    if (!buildCsm || !file || !*file) return;
    std::string out = "[Files]\n";
    for (const auto& f : csmFiles) {
        out += f.second->CsmLine();
        out += '\n';
    }
    out += "[Replace]\n";
    replace->ForEach([&](const KoReplace& e) { AddEntry(out, e); });
    out += "[Test]\n";
    std::vector<const KoReplace*> visited(test.begin(), test.end());
    std::stable_sort(visited.begin(), visited.end(), [](const KoReplace* a, const KoReplace* b) {
        if (a->hash != b->hash) return a->hash < b->hash;
        return a->identifier < b->identifier;
    });
    for (const KoReplace* e : visited)
        AddEntry(out, *e);
    out += "[Message]\n";
    message->ForEach([&](const KoReplace& e) { AddEntry(out, e); });
    out += "[EOF]\n";
    // The user asked for the list: one that cannot be written is a warning,
    // and the preprocessed output stays good.
    KoOutputFile list;
    if (!list.Open(file, KoDurability::kIntermediate)) {
        WarningOut(kMsgPrcCannotOpen, -1, file);
        return;
    }
    list.Write(out);
    if (!list.Commit()) {
        list.Discard();
        WarningOut(kMsgPrcFileAccess, -1, file);
    }
}
