/*
 * Generates the linker's own start-up code with KoCode. KoInitGlobalData builds a task of moveAD
 * commands that copy each used global item's initial values to its address, ending in ret.
 * KoInitStartupCode builds a screen with one stask per written task in the start-up list. The task
 * is always added to the item table, but it is numbered, counted, recorded in a named definition
 * file and written only when it has at least one move. KoInitStartupCode skips tasks without
 * kWritten, so it must run after the tasks have been written.
 */
#include "toolchain/link/startupcode.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "support/messages.h"
#include "toolchain/link/imagewriter.h"
#include "toolchain/link/kocode.h"
#include "toolchain/link/koparserid.h"
#include "toolchain/link/linkerror.h"
#include "toolchain/link/linkrun.h"
#include "toolchain/link/parseridnames.h"

namespace {

constexpr char kStartupTask[] = "___startup_000()";
constexpr char kOperation[] = "InitGlobalData";

const uint8_t* BytesOf(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

}  // namespace

void KoInitGlobalData(KoLinkRun& run, KoImageWriter& writer) {
    KoCode code(run.assemblerList.c_str());
    uint32_t moves = 0;
    for (KoLinkItem* item : run.table.GlobalData()) {
        // Unused items and items with no value bytes beyond their header add no moves.
        if (!item->Has(KoLinkItem::kUsed) || item->dataLength <= item->headerLength) continue;
        std::vector<uint8_t> values;
        try {
            values.resize(item->dataLength - item->headerLength);
        } catch (const std::bad_alloc&) {
            KoLinkFail(kMsgLinkNoMemory, kOperation, item->name);
        }
        // The values come from the temporary file, starting just past the item's header.
        if (!run.temp.Read(item->dataPosition + item->headerLength, values.size(), values.data()))
            KoLinkFail(kMsgLinkFileAccess, kOperation, run.temp.Name());
        // One word per command, most significant byte first; word k goes to
        // the item's address plus k.
        for (size_t k = 0; k + 1 < values.size(); k += 2) {
            // Example: values 12 34 56 78 (hex) at address 100 give moveAD 0x1234,100 and moveAD
            // 0x5678,101.
            const uint32_t move[2] = {static_cast<uint32_t>((values[k] << 8) | values[k + 1]),
                                      item->address + static_cast<uint32_t>(k / 2)};
            code.EncodeLongs("moveAD", 1, 2, move, KoImageWriter::kUntagged);
            ++moves;
        }
    }
    code.EncodeLongs("ret", 0, 0, nullptr, KoImageWriter::kUntagged);

    auto task = std::make_unique<KoLinkItem>();
    task->name = kStartupTask;
    task->kind = KoParserIds::Task;
    // The length counts every encoded byte, ret included, so the code totals grow even when the
    // task has no moves.
    task->dataLength = static_cast<uint32_t>(code.Count());
    task->flags = KoLinkItem::kDefined;
    if (moves > 0) task->Set(KoLinkItem::kWriteWanted);
    // The reference is taken before the unique_ptr is moved into the table at the Add call, after
    // which task itself is empty.
    KoLinkItem& item = *task;
    if (moves > 0) {
        // A task number is consumed only by a task that will be written.
        item.number = static_cast<int32_t>(run.code.taskNumber++);
        ++run.statistics.tasksWritten;
        if (run.definitionFile.Named() &&
            !run.definitionFile.WriteTaskNumber(KoTaskKey(item.name), static_cast<uint32_t>(item.number)))
            KoLinkFail(kMsgLinkFileAccess, item.name, run.definitionFile.Name());
    }
    run.code.codeTotal += item.dataLength;
    run.code.codeUsed += item.dataLength;
    run.table.Add(std::move(task), run.currentModuleFile);

    if (moves > 0) {
        writer.AddComment8((ParserIdName(KoParserIds::Task) + ": " + kStartupTask).c_str(), 0);
        // The item number is cut to 16 bits for the program block.
        writer.WriteProgram(&item, static_cast<uint16_t>(item.number), BytesOf(code.Output()),
                            static_cast<uint32_t>(code.Count()));
        item.Set(KoLinkItem::kWritten);
    }
}

void KoInitStartupCode(KoLinkRun& run, KoImageWriter& writer) {
    KoCode code(run.assemblerList.c_str());
    uint32_t starts = 0;
    for (const auto& [name, index] : run.table.StartupList()) {
        const KoLinkItem* task = run.table.At(static_cast<size_t>(index));
        // An index with no item, or a task that was never written, starts nothing.
        if (!task || !task->Has(KoLinkItem::kWritten)) continue;
        const uint32_t number[1] = {static_cast<uint32_t>(task->number)};
        code.EncodeLongs("stask", 1, 1, number, KoImageWriter::kUntagged);
        ++starts;
    }
    // Without any stask command no start-up screen is written at all.
    if (starts == 0) return;
    writer.AddComment8((ParserIdName(KoParserIds::Screen) + ": Startup").c_str(), 0);
    // The start-up screen has no item and takes screen number 0.
    writer.WriteScreen(nullptr, 0, BytesOf(code.Output()), static_cast<uint32_t>(code.Count()));
}
