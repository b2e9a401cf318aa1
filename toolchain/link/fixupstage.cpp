/*
 * Writes the linked image and the reference tree. Run opens the outputs, writes the image
 * prologue, walks the item table twice through Pass, adds global initial data, start-up code and
 * configuration blocks, then patches the finished image and writes the cross reference, committing
 * both outputs only at the end. Pass chooses the top items per kind and pass; WalkTop walks each
 * through Fixup, which follows every fixup to its target, patches the item's data read from the
 * temp file, numbers programs and variables on demand, writes pending items and sums stack,
 * character and tree figures into a Reach. reached_ keeps each item's Reach for the current pass,
 * path_ holds the items on the walk to catch recursion, and treeRepeat_ with replaying_ bounds how
 * many lines repeated subtrees add to the tree. The image is gathered in the string stream image_
 * and written to its file in one piece.
 */
#include "toolchain/link/fixupstage.h"

#include <algorithm>
#include <exception>
#include <new>
#include <stdexcept>

#include "support/filenames.h"
#include "support/filestatus.h"
#include "support/koclock.h"
#include "support/koerror.h"
#include "support/koformat.h"
#include "support/kooutputfile.h"
#include "support/messages.h"
#include "toolchain/link/crossreference.h"
#include "toolchain/link/datalayout.h"
#include "toolchain/link/imageblocks.h"
#include "toolchain/link/imagewriter.h"
#include "toolchain/link/linkerror.h"
#include "toolchain/link/linkoutput.h"
#include "toolchain/link/linkrun.h"
#include "toolchain/link/parseridtraits.h"
#include "toolchain/link/reportheader.h"
#include "toolchain/link/startupcode.h"

namespace {

constexpr char kOperation[] = "FixupTask";
constexpr uint16_t kUnnumbered = 0xFFFF;  // a module's variable before the link numbers it

bool Defined(const KoLinkItem& item) {
    return item.Has(KoLinkItem::kDefined);
}

}  // namespace

KoFixupStage::KoFixupStage(KoLinkRun& run) : run_(run) {}

KoFixupStage::~KoFixupStage() = default;

void KoFixupStage::FixupItems() {
    // Any failure, the link's own or another exception, marks the outputs failed and removes the
    // temp file before it is rethrown unchanged to the caller.
    try {
        Run();
    } catch (...) {
        FailOutputs();
        run_.temp.Remove();
        // The keys the walk wrote stay, as those of a finished link do.
        run_.definitionFile.FlushWrites();
        throw;
    }
}

void KoFixupStage::FailOutputs() {
    // What was written so far is handed to the image file before it is marked failed; an output
    // that was never opened is left alone.
    if (imageFile_ && imageFile_->IsOpen()) {
        const std::string bytes = image_.str();
        imageFile_->Write(bytes.data(), bytes.size());
        imageFile_->Fail();
    }
    if (crossReference_ && crossReference_->IsOpen()) crossReference_->Fail();
}

void KoFixupStage::InitVarFileTable() {
    // Without a variable file the table stays empty and NumberVariable writes no index.
    if (run_.definitionFile.VarFileName().empty()) return;
    for (const auto& [key, value] : run_.definitionFile.VariableKeys()) {
        auto entry = std::make_unique<KoVarFileItem>();
        // Entries are keyed by the variable's name with the "@00" suffix items carry; section is
        // the key its index is written under.
        entry->name = Blank2Underscore(value) + "@00";
        entry->section = key;
        // The name is copied first because the entry is moved into the table by the same call.
        const std::string name = entry->name;
        run_.varFileTable.Insert(name, std::move(entry));
    }
}

void KoFixupStage::OpenFiles() {
    // No output of the link takes the place of a file the link reads.
    for (const std::string& output : {run_.imageFile, run_.crossReferenceFile}) {
        if (output.empty()) continue;
        // The output is looked up once: a link of many modules whose output
        // does not exist yet would otherwise list its folder per module.
        const KoSameFileAs same(output);
        bool input =
            same.Matches(run_.definitionFile.Name()) || same.Matches(run_.definitionFile.VarFileName());
        for (const std::string& module : run_.modulesRead)
            input = input || same.Matches(module);
        if (input) KoLinkFail(kMsgLinkCannotOpen, kOperation, output);
    }
    // The image name is required; the failure points at the module file currently read.
    if (run_.imageFile.empty()) KoLinkFail(kMsgLinkNoBinFile, kOperation, run_.currentModuleFile);

    // The tree and the tables share one output, so the tree comes first in the file and the tables
    // follow after the walk.
    if (run_.crossReference || run_.referenceTree) {
        crossReference_ = KoOpenLinkOutput(run_.crossReferenceFile, KoDurability::kIntermediate);
        if (!crossReference_) KoLinkFail(kMsgLinkCannotOpen, kOperation, run_.crossReferenceFile);
        std::ostream& out = crossReference_->Stream();
        // Left adjustment is set once for the whole report.
        out << std::left;
        WriteReportHeader(out, "NARV Linker", run_.imageFile.c_str());
    }
    // The variable file table must be filled before the walk, as NumberVariable looks entries up
    // in it.
    InitVarFileTable();
    if (run_.referenceTree) {
        tree_ = &crossReference_->Stream();
        WriteReportRule(*tree_);
        *tree_ << "*** REFERENCE TREE ***" << '\n';
        WriteReportRule(*tree_);
        *tree_ << '\n';
    }
    // The items' data is read back from the temp file during the walk, so it must be open.
    if (!run_.temp.IsOpen() && !run_.temp.Create())
        KoLinkFail(kMsgLinkCannotOpen, kOperation, run_.temp.Name());
    imageFile_ = KoOpenLinkOutput(run_.imageFile);
    if (!imageFile_) KoLinkFail(kMsgLinkCannotOpen, kOperation, run_.imageFile);
    // The writer fills the string stream image_, not the file, so nothing reaches the file before
    // the end.
    writer_ = std::make_unique<KoImageWriter>(run_, image_);
}

void KoFixupStage::Run() {
    // The count is taken once so both passes walk the same items.
    const size_t count = run_.table.Size();
    OpenFiles();

    // On the 16-bit target the project start here and the stop block at the end form a pair.
    if (run_.target16) writer_->WriteProjectStart(nullptr, 0);
    const uint16_t project =
        run_.useDefinitionFile && run_.definitionFile.Named() ? run_.definitionFile.ProjectNumber() : 1;
    writer_->WriteComment(nullptr, project, "NARV");
    writer_->WriteToolInfo();

    // The first pass counts character signs and frames, writes most items and collects the global
    // data list; the second writes the character sets.
    Pass(false, count);
    // The character-set writer counts down what is still to be written.
    run_.charsets.singleSignFrames = run_.statistics.singleSignFrames;
    run_.charsets.signs = run_.statistics.signs;
    Pass(true, count);
    if (tree_) *tree_ << "L: Local Data (allocl) P: Parameter Data (allocp)" << '\n' << '\n';

    // The list was filled during the first pass, so these blocks follow all walked items.
    if (!run_.table.GlobalData().empty()) KoInitGlobalData(run_, *writer_);
    if (!run_.table.StartupList().empty()) KoInitStartupCode(run_, *writer_);

    const KoLinkStatistics& s = run_.statistics;
    // The stack size given is the largest local data plus the largest parameter data of any top
    // item.
    writer_->WriteMemConfig(run_.data.globalInit, run_.data.globalNoInit,
                            s.maxLocalData + s.maxParameterData);
    writer_->WriteTaskConfig(s.maxFixups, s.maxNesting);
    writer_->WriteInfo(nullptr, "", KoNow());
    if (run_.target16) writer_->WriteStop();
    // A failed string stream means the image is incomplete.
    if (!image_) KoLinkFail(kMsgLinkFileAccess, kOperation, run_.imageFile);
    run_.temp.Remove();

    std::string image = image_.str();
    // The sum or block patches go into the copy taken here, before it is written.
    FinishImage(image);
    if (run_.useDefinitionFile) WriteInfoKeys();
    // Task numbers and variable indexes written during the walk are flushed even without the
    // definition file's info keys.
    if (!run_.definitionFile.FlushWrites())
        KoLinkFail(kMsgLinkFileAccess, kOperation, run_.definitionFile.Name());

    if (crossReference_) {
        std::ostream& out = crossReference_->Stream();
        // The tables only when asked for; the report end follows the tree in either case.
        if (run_.crossReference) KoBuildCrossReference(run_, out);
        WriteReportEnd(out);
        if (!out || !crossReference_->Good())
            KoLinkFail(kMsgLinkCannotOpen, kOperation, run_.crossReferenceFile);
    }

    // Both outputs take their names only now that the link is complete.
    image_.str(std::string());
    // The string stream is emptied first, then the whole image goes to the file in one write.
    imageFile_->Write(image.data(), image.size());
    if (!imageFile_->Commit()) KoLinkFail(kMsgLinkFileAccess, kOperation, run_.imageFile);
    if (crossReference_ && !crossReference_->Commit())
        KoLinkFail(kMsgLinkCannotOpen, kOperation, run_.crossReferenceFile);
}

void KoFixupStage::Pass(bool secondPass, size_t count) {
    KoItemTable& table = run_.table;
    // Character sets are walked differently in the two passes.
    reached_.clear();
    for (size_t i = 0; i < count; ++i) {
        KoLinkItem& item = *table.At(i);
        bool walk = false;
        // Items with initial values get them from the start-up task.
        if (item.kind == KoParserIds::Global && !secondPass && item.dataLength > item.headerLength)
            table.GlobalData().push_back(&item);
        switch (KoParserIdTraitsOf(item.kind).image) {
            case KoIdImage::Screen:
            case KoIdImage::Message:
                if (!secondPass) {
                    // The largest number of fixups of any one screen or message becomes the task
                    // configuration's simultaneous count.
                    const uint32_t fixups =
                        static_cast<uint32_t>(std::min<size_t>(item.fixups.size(), UINT32_MAX));
                    run_.statistics.maxFixups = std::max(run_.statistics.maxFixups, fixups);
                    walk = true;
                }
                break;
            case KoIdImage::Variable:
            case KoIdImage::Palette:
                walk = !secondPass;
                break;
            case KoIdImage::Text:
                // Texts are walked only for the 16-bit target.
                walk = !secondPass && run_.target16;
                break;
            case KoIdImage::Charset:
                // Character sets are walked in both passes: counted in the first, written in the
                // second.
                walk = true;
                break;
            case KoIdImage::Program:
                // In the second pass kUsed is final for every item of the first pass, so a task
                // still unused here was never referenced.
                if (item.kind == KoParserIds::Task && secondPass && !item.Has(KoLinkItem::kUsed)) {
                    run_.reporter.SetDisplayName(KoModuleNameOf(item.module));
                    run_.reporter.Warning(-1, -1, kMsgLinkTaskNotLinked, item.name.c_str());
                }
                break;
            case KoIdImage::None:
                break;
        }
        if (walk) WalkTop(item, secondPass);
    }
}

namespace {

uint64_t Plus(uint64_t a, uint64_t b) {
    // Saturating sum: Plus(UINT64_MAX - 1, 5) gives UINT64_MAX instead of wrapping.
    return b > UINT64_MAX - a ? UINT64_MAX : a + b;
}

uint64_t Times(uint64_t a, uint64_t b) {
    // Saturating product; a zero factor gives 0.
    return a != 0 && b > UINT64_MAX / a ? UINT64_MAX : a * b;
}

uint32_t Cut32(uint64_t value) {
    // Caps a 64-bit figure at UINT32_MAX for the 32-bit statistics.
    return static_cast<uint32_t>(std::min<uint64_t>(value, UINT32_MAX));
}

int32_t CutSigned(int64_t base, uint64_t more) {
    // A negative base counts as 0 and the result is capped: base -3 with 10 more gives 10.
    return static_cast<int32_t>(
        std::min<uint64_t>(static_cast<uint64_t>(std::max<int64_t>(base, 0)) + more, INT32_MAX));
}

}  // namespace

void KoFixupStage::Reach::Add(const Reach& below, uint32_t levels) {
    // Each figure of the subtree adds to this one, with saturation.
    localData = Plus(localData, below.localData);
    parameterData = Plus(parameterData, below.parameterData);
    signs = Plus(signs, below.signs);
    singleSignFrames = Plus(singleSignFrames, below.singleSignFrames);
    treeLines = Plus(treeLines, below.treeLines);
    // Every line of the subtree moves `levels` deeper: 3 lines with depth sum 5, added at 1 level,
    // add 3 lines and 8 to the depth sum.
    treeDepths = Plus(treeDepths, Plus(below.treeDepths, Times(below.treeLines, levels)));
    // Depth takes the maximum, and only when the subtree contributed anything.
    if (below.treeLines > 0 || below.depth > 0) depth = std::max(depth, below.depth + levels);
}

void KoFixupStage::WalkTop(KoLinkItem& item, bool secondPass) {
    KoLinkStatistics& s = run_.statistics;
    // Each top item starts at nesting 0; its references are written at depth 1 and deeper.
    run_.nesting = 0;
    if (tree_) KoWriteTreeItem(*tree_, item);
    const Reach reach = Fixup(&item, secondPass);
    // The top item's own allocations plus those its references reach give its stack figures for
    // this walk.
    s.localData = Cut32(Plus(item.allocL, reach.localData));
    s.parameterData = Cut32(Plus(item.allocP, reach.parameterData));
    // Signs and single-sign frames accumulate over all top items of the pass, while the stack
    // figures are per item.
    s.signs = CutSigned(s.signs, reach.signs);
    s.singleSignFrames = CutSigned(s.singleSignFrames, reach.singleSignFrames);
    s.maxNesting = std::max(s.maxNesting, reach.depth);
    if (tree_) KoWriteTreeEnd(*tree_, s.localData, s.parameterData);
    // The maxima over all top items become the memory configuration and the INFO figures.
    s.maxLocalData = std::max(s.maxLocalData, s.localData);
    s.maxParameterData = std::max(s.maxParameterData, s.parameterData);
}

const KoFixupStage::Reach* KoFixupStage::Known(const KoLinkItem& target, bool& repeat) const {
    repeat = false;
    // Only items already walked in this pass have a Reach.
    const auto found = reached_.find(&target);
    if (found == reached_.end()) return nullptr;
    const Reach& reach = found->second;
    // A walk that would go too deep is walked again to fail where it does.
    if (uint64_t{run_.nesting} + reach.depth > kMaxNesting) return nullptr;
    // Listing a known subtree again costs its lines at the new depth plus its own depth sum; while
    // that stays within kMaxTreeRepeat it is walked again and listed in full, above it the tree
    // says "(see above)". Inside a replay a known item is taken as it is.
    if (tree_ && reach.treeLines > 0 && replaying_ == 0) {
        const uint64_t cost = Plus(Times(reach.treeLines, uint64_t{run_.nesting} + 1), reach.treeDepths);
        if (Plus(treeRepeat_, cost) <= kMaxTreeRepeat) return nullptr;
        repeat = true;
    }
    return &reach;
}

KoFixupStage::Reach KoFixupStage::Fixup(KoLinkItem* item, bool secondPass) {
    Reach reach;
    if (!item) return reach;
    ++run_.fixupVisits;
    // In the first pass a character set only counts its signs and neither enters path_ nor is
    // memoised.
    if (!secondPass && item->kind == KoParserIds::Charset) {
        // Character sets are counted in the first pass and written in the second.
        if (item->Has(KoLinkItem::kWriteWanted) && item->beginFrame) {
            // The sign count comes from the head of the set's first frame; a frame with one sign
            // also counts as a single-sign frame.
            const uint16_t signs = KoReadCharFrameHead(*item->beginFrame).num;
            reach.signs = signs;
            if (signs == 1) reach.singleSignFrames = 1;
        }
        for (const auto& child : item->children)
            reach.Add(Fixup(child.get(), false), 0);
        return reach;
    }

    // path_ holds every item on the way from the top item to here, to detect a reference back to
    // any of them.
    path_.insert(item);
    // Only a defined item not yet written has data to read, patch and write; other items are
    // walked for their figures alone.
    const bool pending = Defined(*item) && !item->Has(KoLinkItem::kWritten);
    std::vector<uint8_t> data;
    if (pending && item->dataLength > 0) {
        try {
            data.resize(item->dataLength);
        } catch (const std::bad_alloc&) {
            KoLinkFail(kMsgLinkNoMemory, "Fixup", run_.currentModuleFile);
        }
        // The item's data is read back from the temp file at the position the reading stage
        // recorded.
        if (!run_.temp.Read(item->dataPosition, item->dataLength, data.data()))
            KoLinkFail(kMsgLinkFileAccess, kOperation, run_.temp.Name());
        // A program or variable is numbered when its data is first read, if no reference has
        // numbered it already.
        if ((item->kind == KoParserIds::Task || item->kind == KoParserIds::Proc) && item->number < 0)
            NumberProgram(*item);
        else if (item->kind == KoParserIds::Variable && item->id == kUnnumbered)
            NumberVariable(*item);
    }

    for (const KoFixupItem& fixup : item->fixups) {
        KoLinkItem* target = run_.table.FindFixup(fixup.module, fixup.refNo);
        if (!target) KoLinkFail(kMsgLinkFixup, item->name, run_.currentModuleFile);
        // A RefId reference only puts an Id into the data; its target is not walked.
        const bool walk = fixup.referenceKind != KoObjData::RefId;
        // The nesting is restored after each fixup, so siblings start at the same depth.
        const uint32_t noted = run_.nesting;
        // Every reference marks its target used, RefId ones included.
        target->Set(KoLinkItem::kUsed);
        ++run_.nesting;
        bool repeat = false;
        const Reach* known = walk ? Known(*target, repeat) : nullptr;
        if (tree_) KoWriteTreeReference(*tree_, *target, run_.nesting, repeat);
        // One tree line at depth 1 plus the target's own allocations; the target's subtree adds to
        // this.
        Reach here;
        here.localData = target->allocL;
        here.parameterData = target->allocP;
        here.treeLines = 1;
        here.treeDepths = 1;
        here.depth = 1;
        // The patch is made whether or not the target is walked.
        if (pending) Patch(data, *item, fixup, *target);
        if (walk) {
            // A target already on the path means a reference cycle, which fails the link.
            if (path_.count(target))
                KoLinkFail(kMsgLinkFixup, target->name + " (recursive reference)", run_.currentModuleFile);
            if (run_.nesting > kMaxNesting)
                KoLinkFail(kMsgLinkFixup, target->name + " (nesting too deep)", run_.currentModuleFile);
            if (!known) {
                const auto before = reached_.find(target);
                // A target that was walked before in this pass but refused by Known is listed
                // again in full.
                const bool again = tree_ && before != reached_.end();
                // Its cost counts against the repeat budget only outside another replay, so nested
                // replays are not counted twice.
                if (again && replaying_ == 0) {
                    // The tree lists this item's references once more.
                    treeRepeat_ =
                        Plus(treeRepeat_, Plus(Times(before->second.treeLines, uint64_t{run_.nesting} + 1),
                                               before->second.treeDepths));
                }
                if (again) ++replaying_;
                here.Add(Fixup(target, secondPass), 1);
                if (again) --replaying_;
            } else {
                // The lines count as listed in full, also where the tree left
                // them out, so that a later repeat is costed in full.
                here.Add(*known, 1);
            }
        }
        // Levels 0: the item's figures are the sum over all its fixups, so stack needs add up
        // along references, while depth is the maximum.
        reach.Add(here, 0);
        run_.nesting = noted;
    }

    // Written after all fixups are patched, so the image gets the final bytes.
    if (pending && item->Has(KoLinkItem::kWriteWanted)) WriteItem(*item, data);

    for (const auto& child : item->children) {
        if (!item->Has(KoLinkItem::kWritten) && !child->Has(KoLinkItem::kWritten) && Defined(*child) &&
            child->Has(KoLinkItem::kWriteWanted)) {
            // A character set's comment goes before its first character frame.
            item->Set(KoLinkItem::kWritten);
            if (item->headerLength > 0 && data.size() >= item->headerLength)
                writer_->AddComment8(reinterpret_cast<const char*>(data.data()), item->headerLength);
        }
        // Children are walked at the item's own level and add to its figures.
        reach.Add(Fixup(child.get(), secondPass), 0);
    }
    path_.erase(item);
    // The Reach is memoised once the whole subtree is done, so Known sees only complete figures.
    reached_.emplace(item, reach);
    return reach;
}

void KoFixupStage::Patch(std::vector<uint8_t>& data, const KoLinkItem& item, const KoFixupItem& fixup,
                         KoLinkItem& target) {
    // Fixup positions count from the end of the item's header: header 10, position 4 gives byte
    // 14.
    const uint64_t at = uint64_t{item.headerLength} + fixup.position;
    // The field must lie inside the item's data.
    const auto field = [&](uint64_t width) -> uint8_t* {
        // A field reaching past the data fails the link instead of writing outside it.
        if (at + width > data.size()) KoLinkFail(kMsgLinkFixup, item.name, run_.currentModuleFile);
        return data.data() + at;
    };
    // The target's address plus the fixup's offset, cut to 16 bits: address 0xE010 with offset 2
    // gives 0xE012.
    const uint16_t address = static_cast<uint16_t>(target.address + fixup.off);
    switch (fixup.location) {
        case KoObjData::Const16:
        case KoObjData::Const8: {
            // A module's variable is numbered at its first reference.
            if (target.kind == KoParserIds::Variable && target.id == kUnnumbered && Defined(target))
                NumberVariable(target);
            if (fixup.location == KoObjData::Const8) {
                field(1)[0] = static_cast<uint8_t>(target.id >> 8);
            } else {
                // Ids are stored high byte first: Id 258 gives the bytes 1 and 2.
                uint8_t* p = field(2);
                p[0] = static_cast<uint8_t>(target.id >> 8);
                p[1] = static_cast<uint8_t>(target.id & 0xFF);
            }
            break;
        }
        case KoObjData::Data16:
        case KoObjData::Data32: {
            // The address is stored high byte first, e.g. 0xE012 as 0xE0 0x12.
            uint8_t* p = field(2);
            p[0] = static_cast<uint8_t>(address >> 8);
            p[1] = static_cast<uint8_t>(address & 0xFF);
            break;
        }
        case KoObjData::Data8:
            field(1)[0] = static_cast<uint8_t>(address >> 8);
            break;
        case KoObjData::Proc16: {
            uint8_t* p = field(2);
            // A program is numbered at its first reference if its own data has not been read yet.
            if (target.number < 0) NumberProgram(target);
            p[0] = static_cast<uint8_t>((target.number >> 8) & 0xFF);
            p[1] = static_cast<uint8_t>(target.number & 0xFF);
            break;
        }
        // Dummy fixups, such as those of the [UseTask] screens, only link the target.
        case KoObjData::Dummy:
            break;
        default:
            // Any other location fails the link.
            KoLinkFail(kMsgLinkFixup, target.name, run_.currentModuleFile);
    }
}

void KoFixupStage::NumberProgram(KoLinkItem& item) {
    // Programs are numbered in the order the walk reaches them; the counter holds the next free
    // number.
    item.number = static_cast<int32_t>(run_.code.taskNumber++);
    // Every task that gets its number has its [Task] key, however it got it.
    if (item.kind == KoParserIds::Task && run_.definitionFile.Named() &&
        !run_.definitionFile.WriteTaskNumber(KoTaskKey(item.name), static_cast<uint32_t>(item.number)))
        KoLinkFail(kMsgLinkFileAccess, item.name, run_.definitionFile.Name());
}

void KoFixupStage::NumberVariable(KoLinkItem& item) {
    // Numbering continues after the highest variable Id the data layout saw, and the new Id is
    // registered like any other.
    item.id = ++run_.code.highestVariable;
    KoDataLayout(run_).CheckItemId(item);
    const std::string& varFile = run_.definitionFile.VarFileName();
    if (varFile.empty()) return;
    const KoVarFileItem* entry = run_.varFileTable.Find(item.name);
    // With a variable file, every numbered variable needs an entry there, otherwise the link
    // fails.
    if (!entry || !run_.definitionFile.WriteVariableIndex(entry->section, item.id))
        KoLinkFail(kMsgLinkFileAccess, item.name, varFile);
}

void KoFixupStage::WriteItem(KoLinkItem& item, std::vector<uint8_t>& data) {
    // Marked written first, so a later visit of the item in this link finds nothing pending.
    item.Set(KoLinkItem::kWritten);
    const uint32_t header = std::min<uint32_t>(item.headerLength, static_cast<uint32_t>(data.size()));
    // The item's header goes out as a comment before its body.
    if (header > 0) writer_->AddComment8(reinterpret_cast<const char*>(data.data()), header);
    const uint8_t* bytes = data.data() + header;
    const uint32_t length = static_cast<uint32_t>(data.size()) - header;
    try {
        switch (KoParserIdTraitsOf(item.kind).image) {
            case KoIdImage::Program:
                writer_->WriteProgram(&item, static_cast<uint16_t>(item.number), bytes, length);
                // Only programs actually written count as used code and as tasks used.
                run_.code.codeUsed += item.dataLength;
                ++run_.statistics.tasksWritten;
                break;
            case KoIdImage::Screen:
                writer_->WriteScreen(&item, item.id, bytes, length);
                break;
            case KoIdImage::Message:
                writer_->WriteMessage(&item, item.id, bytes, length);
                break;
            case KoIdImage::Text:
                writer_->WriteText(&item, item.id, bytes, length);
                break;
            case KoIdImage::Variable:
                writer_->WriteVariable(&item, item.id, bytes, length);
                break;
            case KoIdImage::Charset:
                writer_->WriteCharset(&item, item.id, bytes, length);
                break;
            case KoIdImage::Palette:
                writer_->WritePalette(&item, item.id, bytes, length);
                break;
            case KoIdImage::None:
                // Texts and data items go out with others, or not at all.
                break;
        }
    } catch (const KoError& e) {
        // A writer error is reported with the item's name added.
        KoLinkFail(0, std::string(e.what()) + ", Item: " + item.name, run_.currentModuleFile);
    }
}

void KoFixupStage::FinishImage(std::string& image) {
    if (!run_.target16) {
        // The image sum, high byte first, five bytes before the end.
        if (image.size() < kImage8SumTail) KoLinkFail(kMsgLinkFileAccess, kOperation, run_.imageFile);
        image[image.size() - kImage8SumTail] = static_cast<char>(run_.imageSum >> 8);
        image[image.size() - kImage8SumTail + 1] = static_cast<char>(run_.imageSum & 0xFF);
        return;
    }
    KoCode& encoder = *run_.blockEncoder;
    // The comment block gets the number of blocks used and the start block the image size; the &&
    // stops at the first patch that fails or at a size that does not fit 32 bits.
    const bool patched =
        KoPatchImage(image, encoder, kBlock16Comment, 'c', "CommentLH", 3,
                     static_cast<uint32_t>(run_.statistics.blocksUsed)) &&
        image.size() <= UINT32_MAX &&
        KoPatchImage(image, encoder, kBlock16Start, 'd', "StartLH", 4, static_cast<uint32_t>(image.size()));
    if (!patched) KoLinkFail(kMsgLinkFileAccess, kOperation, run_.imageFile);
}

void KoFixupStage::WriteInfoKeys() {
    const KoLinkCodeCounters& code = run_.code;
    const KoLinkStatistics& s = run_.statistics;
    const KoLinkCharsetCounters& sets = run_.charsets;
    // The values are 64-bit so the sums of two 32-bit figures cannot wrap.
    const struct {
        const char* key;
        int64_t value;
    } keys[] = {
        {"Code.Used", code.codeUsed},
        {"Code.Total", code.codeTotal},
        {"Task.Used", s.tasksWritten},
        {"Task.MaxSimultaneous", s.maxFixups},
        {"Task.MaxNesting", s.maxNesting},
        {"Global.UsedInit", run_.data.globalInit},
        {"Global.UsedNoInit", run_.data.globalNoInit},
        {"Global.UsedTotal", int64_t{run_.data.globalInit} + run_.data.globalNoInit},
        {"Stack.MaxLocalData", s.maxLocalData},
        {"Stack.MaxParameterData", s.maxParameterData},
        {"Stack.MaxUsedTotal", int64_t{s.maxLocalData} + s.maxParameterData},
        {"Charset.Available", sets.available},
        {"Charset.Used", sets.used},
        {"Charset.Free", sets.free},
        {"Charset.SingleSings", s.singleSignFrames},
        {"Charset.TotalSigns", s.signs},
        {"Blocks.Available", s.blocksAvailable},
        {"Blocks.Free", s.blocksFree},
        {"Blocks.Used", s.blocksUsed},
    };
    // Each value is written as decimal under its key; the first write that fails stops the link.
    for (const auto& key : keys)
        if (!run_.definitionFile.WriteInfo(key.key, KoDec(key.value)))
            KoLinkFail(kMsgLinkFileAccess, kOperation, run_.definitionFile.Name());
}
