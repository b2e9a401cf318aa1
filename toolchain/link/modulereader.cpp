/*
 * Turns one object file or library into link items, frame by frame. Read resets the per-file
 * state, and ReadFrames passes each frame to Handle. Begin frames push an open block onto stack_.
 * Code, data and text bytes go to the run's scratch file, and fixups, exports and memory info
 * attach to the block on top. End frames pop the block, and Finish hands it to the link table. A
 * library's modules and their items instead wait in pending_ until the whole file is read;
 * TakeNeeded then moves into the table only the modules that satisfy open imports.
 */
#include "toolchain/link/modulereader.h"

#include <sys/stat.h>

#include <exception>
#include <new>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include "support/filenames.h"
#include "support/messages.h"
#include "support/symbolmap.h"
#include "support/textfile.h"
#include "toolchain/link/koparserid.h"
#include "toolchain/link/linkerror.h"
#include "toolchain/link/linkrun.h"

namespace {

// Operation name passed with every failure raised while reading a module.
constexpr char kOperation[] = "ReadModul";
constexpr uint16_t kVariableId = 0xFFFF;  // a variable without its number yet

// What a begin frame opens: the item's kind, and whether the item keeps the
// frame (the image writer reads a message's priority, a character set's
// sizes and a palette's item size from it).
struct BlockKind {
    uint32_t frame;
    uint32_t kind;
    bool keepsFrame;
};
constexpr BlockKind kBlockKinds[] = {
    {KoObjData::ProcBegin, KoParserIds::Proc, false},
    {KoObjData::TaskBegin, KoParserIds::Task, false},
    {KoObjData::ScreenBegin, KoParserIds::Screen, false},
    {KoObjData::MessageBegin, KoParserIds::Message, true},
    {KoObjData::TextBegin, KoParserIds::TxtLst, false},
    {KoObjData::VariableBegin, KoParserIds::VarLst, false},
    {KoObjData::CharsetBegin, KoParserIds::Charset, true},
    {KoObjData::PaletteBegin, KoParserIds::Palette, true},
};

// Linear search of kBlockKinds; a type not in the table gets the first entry. Handle calls
// BeginBlock only for the eight begin types listed there, so that fallback is not reached from it.
const BlockKind& BlockKindOf(uint32_t frame) {
    for (const BlockKind& block : kBlockKinds)
        if (block.frame == frame) return block;
    return kBlockKinds[0];
}

}  // namespace

// The extension after KoIgnoreCase::Fold must equal ".lib"; any other path, including one without
// an extension, is read as an object file.
bool KoModuleReader::IsLibrary(const std::string& path) {
    return KoIgnoreCase::Fold(KoFileNameParts::Split(path).ext) == ".lib";
}

// Declared noreturn, so every caller treats the line after a Fail call as reached only when the
// check passed.
void KoModuleReader::Fail(uint16_t code) const {
    KoLinkFail(code, kOperation, run_.currentModuleFile);
}

// The name is stored and added to modulesRead before any check, so every later failure names this
// file, even one that stops the read at once. A null path becomes "" and fails the existence
// check.
void KoModuleReader::Read(const char* path) {
    run_.currentModuleFile = path ? path : "";
    const std::string& file = run_.currentModuleFile;
    run_.modulesRead.push_back(file);
    if (run_.imageFile.empty()) Fail(kMsgLinkNoBinFile);
    struct stat st {};
    if (file.empty() || stat(KoResolvePath(file).c_str(), &st) != 0) Fail(kMsgLinkCannotOpen);
    KoObjData object;
    if (!object.OpenRead(file.c_str())) Fail(kMsgLinkCannotOpen);
    // The scratch file is created only once per run; each later file appends to the same file.
    if (!run_.temp.IsOpen() && !run_.temp.Create())
        KoLinkFail(kMsgLinkCannotOpen, kOperation, run_.temp.Name());

    // Per-file state is reset, so items read before the first ModBegin carry a null module.
    library_ = IsLibrary(file);
    module_ = nullptr;
    moduleOpen_ = false;
    stack_.clear();
    pending_.clear();
    // Each handler flushes the scratch file first, so bytes appended before the failure are
    // written out. bad_alloc and length_error derive from std::exception and must be caught before
    // it, or they would be reported as a file access failure.
    try {
        ReadFrames(object);
    } catch (const KoError&) {
        run_.temp.Flush();
        throw;
    } catch (const std::bad_alloc&) {
        run_.temp.Flush();
        Fail(kMsgLinkNoMemory);
    } catch (const std::length_error&) {
        run_.temp.Flush();
        Fail(kMsgLinkNoMemory);
    } catch (const std::exception&) {
        run_.temp.Flush();
        KoLinkFail(kMsgLinkFileAccess, kOperation, run_.temp.Name());
    }
    // Blocks or a module still open after the last frame only cause warnings. Library modules are
    // taken only now, because an exporter may come later in the file than the module that imports
    // from it. Clearing pending_ destroys every module that was not taken.
    DropOpenBlocks();
    EndOpenModule();
    object.Close();
    if (library_) TakeNeeded();
    pending_.clear();
}

// Reads until the EndOfInput frame. A failed flush, which by Flush's contract also covers any
// earlier failed append, is reported against the scratch file's name.
void KoModuleReader::ReadFrames(KoObjData& file) {
    for (;;) {
        std::unique_ptr<KoObjData::KoFrame> frame = file.ReadFrame();
        if (frame->type == KoObjData::EndOfInput) break;
        Handle(std::move(frame));
    }
    if (!run_.temp.Flush()) KoLinkFail(kMsgLinkFileAccess, kOperation, run_.temp.Name());
}

std::unique_ptr<KoLinkItem> KoModuleReader::NewItem(uint32_t kind, uint32_t refNo, const std::string& name) {
    auto item = std::make_unique<KoLinkItem>();
    item->module = module_;
    item->kind = kind;
    item->refNo = refNo;
    item->name = name;
    return item;
}

// The address is taken before ownership moves into the stack entry; it stays valid when stack_
// grows, because the item lives on the heap.
KoLinkItem& KoModuleReader::Push(std::unique_ptr<KoLinkItem> item) {
    KoLinkItem& pushed = *item;
    stack_.push_back(OpenBlock{&pushed, std::move(item)});
    return pushed;
}

// An empty stack means that a frame needing an enclosing block came outside one; that fails the
// read.
KoLinkItem& KoModuleReader::Open() {
    if (stack_.empty()) Fail(kMsgLinkNoMemory);
    return *stack_.back().item;
}

// 16-bit targets, or runs without comments, get headerLength 0 and no bytes. Otherwise the
// KoItemComment text goes to the scratch file ahead of the item's data, and its length is
// recorded; for example, a 40-byte comment gives headerLength 40.
void KoModuleReader::WriteItemInfo(KoLinkItem& item) {
    if (run_.target16 || !run_.comments) {
        item.headerLength = 0;
        return;
    }
    const std::string text = KoItemComment(item);
    item.AppendData(run_.temp, reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<uint32_t>(text.size()));
    item.headerLength = static_cast<uint32_t>(text.size());
}

void KoModuleReader::Handle(std::unique_ptr<KoObjData::KoFrame> frame) {
    // Decoding comes first, so every case below reads fields that are known to lie inside the
    // frame.
    const KoFrameFields f = KoDecodeFrame(*frame);
    // A counted name or data length that runs past its frame ends the module.
    if (!f.complete) Fail(kMsgLinkNoMemory);

    switch (frame->type) {
        case KoObjData::ModBegin:
            BeginModule(f.name);
            break;
        // Only the flag is cleared; module_ stays set, so items after a ModEnd still carry that
        // module.
        case KoObjData::ModEnd:
            moduleOpen_ = false;
            break;
        case KoObjData::Comment:
        case KoObjData::ToolInfo:
            break;
        case KoObjData::ProcBegin:
        case KoObjData::TaskBegin:
        case KoObjData::ScreenBegin:
        case KoObjData::MessageBegin:
        case KoObjData::TextBegin:
        case KoObjData::VariableBegin:
        case KoObjData::CharsetBegin:
        case KoObjData::PaletteBegin:
            BeginBlock(std::move(frame), f);
            break;
        // The data item is pushed on top of the current block and becomes the target of the Code,
        // Data and Fixup frames that follow, until its end frame.
        case KoObjData::DataBegin: {
            KoLinkItem* enclosing = stack_.empty() ? nullptr : stack_.back().item;
            auto item = NewItem(f.typ, f.refNo, f.name);
            item->size = f.len;
            WriteItemInfo(Push(std::move(item)));
            // The enclosing block's data starts over after this one.
            if (enclosing) enclosing->appendState |= KoLinkItem::kRestart;
            break;
        }
        case KoObjData::CharFrameBegin:
            BeginCharFrame(f);
            break;
        case KoObjData::Code:
        case KoObjData::Data: {
            KoLinkItem& open = Open();
            // A block marked kRestart gets a fresh comment header before its next bytes, so the
            // data after a nested data item is preceded by its own header.
            if (open.appendState & KoLinkItem::kRestart) WriteItemInfo(open);
            open.AppendFrame(run_.temp, *frame);
            break;
        }
        case KoObjData::Fixup: {
            KoLinkItem& open = Open();
            // loc and refTyp are narrowed to 16 bits, the width in which KoDecodeFrame reads them.
            open.fixups.push_back(KoFixupItem{module_, f.refNo, f.position, static_cast<uint16_t>(f.loc),
                                              static_cast<uint16_t>(f.refTyp), f.off});
            break;
        }
        // An import is never pushed: it is finished at once with the size that its frame declares.
        case KoObjData::Import: {
            auto item = NewItem(f.typ, f.refNo, f.name);
            item->size = f.len;
            item->Set(KoLinkItem::kImported);
            Finish(std::move(item));
            break;
        }
        case KoObjData::Export:
            Open().Set(KoLinkItem::kExported);
            break;
        // A text inherits its list's export flag only if the list's Export frame was read before
        // the Text frame. The text becomes a child of the list, not a separate link item.
        case KoObjData::Text: {
            KoLinkItem& list = Open();
            auto text = NewItem(KoParserIds::Text, f.refNo, f.name);
            text->id = static_cast<uint16_t>(f.id);
            text->Set(KoLinkItem::kDefined);
            if (list.Has(KoLinkItem::kExported)) text->Set(KoLinkItem::kExported);
            text->AppendFrame(run_.temp, *frame);
            list.AddChild(std::move(text));
            break;
        }
        // Unlike a Text, a Variable needs no open block: without a list it is simply not exported.
        // It gets its own header and is finished as an item of its own.
        case KoObjData::Variable: {
            const KoLinkItem* list = stack_.empty() ? nullptr : stack_.back().item;
            auto variable = NewItem(KoParserIds::Variable, f.refNo, f.name);
            variable->id = kVariableId;
            variable->Set(KoLinkItem::kDefined);
            if (list && list->Has(KoLinkItem::kExported)) variable->Set(KoLinkItem::kExported);
            WriteItemInfo(*variable);
            variable->AppendData(run_.temp, reinterpret_cast<const unsigned char*>(f.bytes.data()),
                                 static_cast<uint32_t>(f.bytes.size()));
            Finish(std::move(variable));
            break;
        }
        case KoObjData::ExtendedTyp:
            Open().extendedKind = f.typ;
            break;
        case KoObjData::MemInfo: {
            KoLinkItem& open = Open();
            open.allocL = f.allocL;
            open.allocP = f.allocP;
            break;
        }
        case KoObjData::VersionInfo:
            if (!KoObjData::ValidFrameVersion(f.version)) Fail(kMsgLinkVersion);
            break;
        case KoObjData::CharFrameEnd:
            EndCharFrame();
            break;
        default:
            // Any type not handled above must end a block. CharFrameEnd is caught earlier,
            // although the table marks it as ending a block.
            if (!KoFrameEndsBlock(frame->type)) Fail(kMsgLinkNoMemory);
            EndBlock();
    }
}

// For example, a MessageBegin frame is kept on its item for its priority, while a ProcBegin frame
// is dropped here.
void KoModuleReader::BeginBlock(std::unique_ptr<KoObjData::KoFrame> frame, const KoFrameFields& fields) {
    const BlockKind& block = BlockKindOf(frame->type);
    auto item = NewItem(block.kind, fields.refNo, fields.name);
    item->id = static_cast<uint16_t>(fields.id);
    // The set itself is not written; its character frames are.
    if (block.kind == KoParserIds::Charset) item->Clear(KoLinkItem::kWriteWanted);
    if (block.keepsFrame) item->beginFrame = std::move(frame);
    WriteItemInfo(Push(std::move(item)));
}

// Warns in stack order. Character frame entries are skipped, because their set lies beneath them
// on the stack and is itself named.
void KoModuleReader::DropOpenBlocks() {
    // A module may end without its end frame, but not silently inside a block.
    for (const OpenBlock& open : stack_) {
        if (!open.owned) continue;  // a character frame: its set is named
        run_.reporter.SetDisplayName(module_ ? KoModuleNameOf(module_) : run_.currentModuleFile);
        run_.reporter.Warning(-1, -1, kMsgLinkBlockOpen, open.item->name.c_str());
    }
    stack_.clear();
}

// The flag is cleared before warning, so each cut module is reported only once.
void KoModuleReader::EndOpenModule() {
    // A module may end without its end record; the reader knows it did, and
    // so the user learns that the file was cut.
    if (!moduleOpen_) return;
    moduleOpen_ = false;
    const std::string name = module_ ? KoModuleNameOf(module_) : run_.currentModuleFile;
    run_.reporter.SetDisplayName(name);
    run_.reporter.Warning(-1, -1, kMsgLinkModuleOpen, name.c_str());
}

// In a library the module waits in pending_, and module_ points into it; otherwise the table
// receives it now, and module_ is the pointer that the table returns.
void KoModuleReader::BeginModule(const std::string& name) {
    // A block cannot reach into the next module.
    DropOpenBlocks();
    EndOpenModule();
    moduleOpen_ = true;
    auto module = KoFileItem::Make(name);
    if (library_) {
        module_ = module.get();
        pending_.push_back(PendingModule{std::move(module), {}});
    } else {
        module_ = run_.table.AddModule(std::move(module), run_.currentModuleFile);
    }
}

// Nested character frames, or frames inside any other kind of block, fail. The set must still hold
// its CharsetBegin frame.
void KoModuleReader::BeginCharFrame(const KoFrameFields& fields) {
    // Only a character set takes character frames.
    KoLinkItem& set = Open();
    if (set.kind != KoParserIds::Charset || set.parent || !set.beginFrame ||
        set.beginFrame->type != KoObjData::CharsetBegin)
        Fail(kMsgLinkNoMemory);
    // Its bitmaps are divided by the number of characters.
    if (fields.num == 0) KoLinkFail(kMsgLinkFixup, set.name, run_.currentModuleFile);

    // The kept set frame is decoded again to copy its info, bits per pixel and cell size into the
    // head. Each value is narrowed to 16 bits.
    const KoFrameFields setFields = KoDecodeFrame(*set.beginFrame);
    KoCharFrameHead head;
    head.refNo = set.refNo;
    head.id = set.id;
    head.info = static_cast<uint16_t>(setFields.info);
    head.bitsPixel = static_cast<uint16_t>(setFields.bitsPixel);
    head.cx = static_cast<uint16_t>(setFields.cx);
    head.cy = static_cast<uint16_t>(setFields.cy);
    head.code = static_cast<uint16_t>(fields.code);
    head.num = static_cast<uint16_t>(fields.num);

    auto frame = NewItem(KoParserIds::Charset, set.refNo, set.name);
    frame->module = set.module;
    frame->id = set.id;
    frame->beginFrame = KoMakeCharFrameHead(head);
    KoLinkItem* child = frame.get();
    // The set owns the frame item. Its stack entry owns nothing, so EndBlock refuses to close it
    // and DropOpenBlocks skips it.
    set.AddChild(std::move(frame));
    stack_.push_back(OpenBlock{child, nullptr});
}

// The top entry must be a top-level block that the stack owns. A character frame still open there
// fails.
void KoModuleReader::EndBlock() {
    // A character frame ends with its own end frame only.
    if (Open().parent || !stack_.back().owned) Fail(kMsgLinkNoMemory);
    std::unique_ptr<KoLinkItem> item = std::move(stack_.back().owned);
    stack_.pop_back();
    item->Set(KoLinkItem::kDefined);
    Finish(std::move(item));
}

// The opposite of EndBlock: the top entry must be a child that the stack does not own. It is
// popped without Finish, because its set owns it.
void KoModuleReader::EndCharFrame() {
    KoLinkItem& frame = Open();
    if (stack_.back().owned || !frame.parent) Fail(kMsgLinkNoMemory);
    frame.Set(KoLinkItem::kDefined);
    stack_.pop_back();
}

// Library items read before the first ModBegin, when pending_ is still empty, go straight to the
// table.
void KoModuleReader::Finish(std::unique_ptr<KoLinkItem> item) {
    if (library_ && !pending_.empty()) {
        pending_.back().items.push_back(std::move(item));
        return;
    }
    run_.table.Add(std::move(item), run_.currentModuleFile);
}

// Moving the module out leaves pending.module null, which marks the module as taken.
void KoModuleReader::Take(PendingModule& pending) {
    run_.table.AddModule(std::move(pending.module), run_.currentModuleFile);
    for (std::unique_ptr<KoLinkItem>& item : pending.items)
        run_.table.Add(std::move(item), run_.currentModuleFile);
    pending.items.clear();
}

// Example: module 0 exports A and imports B, module 1 exports B, and the link imports A. The seed
// puts 0 in ready; 0 is taken, and if B is then an open import, need(B) queues 1.
void KoModuleReader::TakeNeeded() {
    // The modules that export each name, in library order.
    std::unordered_map<std::string, std::vector<size_t>> exporters;
    for (size_t i = 0; i < pending_.size(); ++i)
        for (const auto& item : pending_[i].items)
            if (item->Has(KoLinkItem::kExported)) exporters[item->name].push_back(i);

    std::set<size_t> ready;  // taken in library order
    // Only names still open in the table count. The first exporter in library order that is not
    // yet taken is queued.
    const auto need = [&](const std::string& name) {
        if (!run_.table.IsOpenImport(name)) return;
        const auto it = exporters.find(name);
        if (it == exporters.end()) return;
        for (size_t i : it->second)
            if (pending_[i].module) {
                ready.insert(i);
                return;
            }
    };
    for (const auto& [name, modules] : exporters)
        need(name);

    // The lowest index is handled first. Before taking a module, its need is checked again, and
    // its own imports (imported but not exported) are queued after it is taken.
    while (!ready.empty()) {
        PendingModule& pending = pending_[*ready.begin()];
        ready.erase(ready.begin());
        if (!pending.module) continue;
        // A module taken in the meantime may have given the name already.
        bool needed = false;
        std::vector<std::string> imports;
        for (const auto& item : pending.items) {
            if (item->Has(KoLinkItem::kExported) && run_.table.IsOpenImport(item->name)) needed = true;
            if (item->Has(KoLinkItem::kImported) && !item->Has(KoLinkItem::kExported))
                imports.push_back(item->name);
        }
        if (!needed) continue;
        Take(pending);
        for (const std::string& name : imports)
            need(name);
    }
}
