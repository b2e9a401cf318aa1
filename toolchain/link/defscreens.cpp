/*
 * Turns each [UseTask] key of the definition file into a placeholder screen named with the "@00"
 * suffix, numbered from the file, defined and exported by the definition module. Its fixups point
 * at new imported Task items, one per listed task that has a [Task] key. Reference numbers count
 * from 1 across all screens of one call, so each reference number is used once within the
 * definition module. Each task reference is added to the table before its placeholder, and
 * definition-file or allocation failures are reported with the screen and, once reached, the task.
 */
#include "toolchain/link/defscreens.h"

#include <exception>
#include <memory>
#include <string>

#include "support/koerror.h"
#include "support/messages.h"
#include "toolchain/link/koparserid.h"
#include "toolchain/link/linkerror.h"
#include "toolchain/link/linkrun.h"

namespace {

constexpr int32_t kNoTask = 0x7FFFFFFF;  // [Task] has no key of the name

// A name without the blanks around it.
std::string Trimmed(const std::string& text) {
    // Blanks and tabs on both sides go: " Alarm\t" gives "Alarm"; text of only blanks gives "".
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

void KoAddDefScreens(KoLinkRun& run) {
    const std::string& file = run.definitionFile.Name();
    uint32_t refNo = 0;
    for (const std::string& screen : run.definitionFile.UseTaskScreens()) {
        std::string task;
        // Set by the first non-empty entry and kept for the rest of the screen's list.
        bool inTask = false;
        // What the line of a failure says about where it happened.
        const auto where = [&] {
            std::string text = "AddDefScreens: Screen=" + screen;
            if (inTask) text += " Task=" + task;
            return text;
        };
        try {
            const std::string list = run.definitionFile.UseTaskList(screen);
            auto placeholder = std::make_unique<KoLinkItem>();
            placeholder->module = run.definitionModule;
            // The fixups name their targets by module and reference number, so each item of the
            // definition module needs its own number.
            placeholder->refNo = ++refNo;
            placeholder->kind = KoParserIds::Screen;
            // The "@00" suffix matches the 3 characters the data layout strips for definition-file
            // lookups.
            placeholder->name = screen + "@00";
            placeholder->id = run.definitionFile.ScreenNumber(screen);
            // Defined and exported, the data layout neither resolves it from the file nor reports
            // it undefined.
            placeholder->flags = KoLinkItem::kDefined | KoLinkItem::kExported;

            size_t start = 0;
            // The loop runs to size inclusive so the text after the last comma is taken: "A, B"
            // yields "A" and " B", "A," yields "A" and an empty entry, an empty list yields only
            // an empty entry.
            while (start <= list.size()) {
                size_t comma = list.find(',', start);
                if (comma == std::string::npos) comma = list.size();
                const std::string entry = list.substr(start, comma - start);
                start = comma + 1;
                if (entry.empty()) continue;
                // The message shows the entry as written, blanks included.
                task = entry;
                inTask = true;
                const std::string name = Trimmed(entry);
                // A task without a [Task] key is left out without a message.
                if (run.definitionFile.TaskNumber(name) == kNoTask) continue;
                auto reference = std::make_unique<KoLinkItem>();
                reference->module = run.definitionModule;
                reference->refNo = ++refNo;
                reference->kind = KoParserIds::Task;
                // The task reference gets its name with "()" appended.
                reference->name = name + "()";
                reference->Set(KoLinkItem::kImported);
                // A Dummy fixup patches no bytes, but as it is not RefId the walk follows it,
                // marks the task used and walks it under the screen.
                placeholder->fixups.push_back(KoFixupItem{run.definitionModule, reference->refNo, 0,
                                                          KoObjData::Dummy, KoObjData::RefNone, 0});
                run.table.Add(std::move(reference), run.currentModuleFile);
            }
            run.table.Add(std::move(placeholder), run.currentModuleFile);
        } catch (const KoError& e) {
            // A definition-file error carries its own text and so no message number.
            KoLinkFail(0, where() + " " + e.what(), file);
        } catch (const std::exception&) {
            KoLinkFail(kMsgLinkNoMemory, where(), file);
        }
    }
}
