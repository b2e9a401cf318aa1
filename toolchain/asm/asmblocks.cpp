// Blocks and functions: block begin and end with the patch pass, function
// headers with their parameters, EXTERN and DECLARE, PUBLIC, and labels.
#include <string>

#include "support/hashvalue.h"
#include "support/koformat.h"
#include "support/messages.h"
#include "toolchain/asm/koasm.h"
#include "toolchain/link/kocode.h"
#include "toolchain/link/parseridnames.h"
#include "toolchain/link/parseridtraits.h"

namespace {

// Upper bound on the summed words of one function's parameters, checked both where a function is
// defined and where one is declared or imported.
constexpr uint64_t kMaxParamWords = 256;

// The part of a function's signature for one parameter: its type name, and
// ":" and the element count when that is 2 or more.
std::string SignaturePart(uint32_t typ, uint32_t count) {
    // For example, a parameter with an element count of 3 gives its type name followed by ":3",
    // while a count of 0 or 1 gives the bare type name.
    std::string part = ParserIdName(typ);
    if (count >= 2) part += ":" + KoDec(count);
    return part;
}

}  // namespace

// Resets only the block's name and open flag and empties its constant, label, data and patch
// tables, so that no name from one block resolves in the next; BeginBlock replaces the rest of
// block_ wholesale.
void KoAsm::CloseBlock() {
    block_.name.clear();
    block_.inBlock = false;
    blockConstTable_.Clear();
    labelTable_.Clear();
    blockDataTable_.Clear();
    patches_.clear();
}

void KoAsm::BeginBlock(KoParserCmd& line) {
    // A block still open is reported by name, but the new block starts regardless, since block_ is
    // reset right below.
    if (block_.inBlock) Error(kMsgAsmBlockNotEnded, block_.name.c_str(), line.column, -1);
    block_ = Block();
    if (code_) code_->Reset();
    block_.name = line.text;
    block_.kind = line.id;
    // Only these three areas are kept as the block's modifier; any other area leaves the default
    // from Block().
    if (line.area == KoParserIds::NoAllocP || line.area == KoParserIds::Mono ||
        line.area == KoParserIds::Multi)
        block_.modifier = line.area;
    block_.inBlock = true;
    // The tables must be empty before InsertProc enters the parameters into blockDataTable_.
    blockConstTable_.Clear();
    labelTable_.Clear();
    blockDataTable_.Clear();
    patches_.clear();
    ReportBlockBegin();
    // The kind's traits pick the path: code and macro blocks are headed as functions, resource
    // blocks by InsertBlock, and any other kind is an invalid instruction.
    switch (KoParserIdTraitsOf(block_.kind).block) {
        case KoIdBlock::Code:
        case KoIdBlock::Macro:
            InsertProc(line);
            break;
        case KoIdBlock::Resource:
            InsertBlock(line);
            break;
        case KoIdBlock::None:
            Error(kMsgAsmInvalidInstruction, line.text.c_str(), line.column, -1);
    }
}

void KoAsm::InsertProc(KoParserCmd& line) {
    const bool macro = block_.kind == KoParserIds::Macro;
    // Macros never allocate parameters. For any other block without NoAllocP, the allocation is
    // emitted first with the symbolic @PARAMETER, which PatchBlock defines only once every
    // parameter is known.
    block_.noAllocP = macro || block_.modifier == KoParserIds::NoAllocP;
    if (!block_.noAllocP) AddCmdIndirect("allocp @PARAMETER");
    ListCode(block_.codeOffset, std::string());

    // A macro records its parameter names only and returns; it enters no table entries and writes
    // no object output.
    if (macro) {
        auto item = std::make_unique<KoMacroItem>(line.text);
        for (const KoCmdParam& param : line.params) {
            if (param.atValue) Error(kMsgAsmAbsoluteAddress, &param);
            item->AddParam(param.text);
        }
        BeginRecording(std::move(item));
        return;
    }

    const std::string name = Fold(line.text);
    // An earlier entry is searched in procTable_ first, then in taskTable_; earlierTable remembers
    // which one, so that the entry can be erased from the right table later.
    KoMapTable* earlierTable = &procTable_;
    KoMapItem* earlier = procTable_.Find(name);
    if (!earlier) {
        earlier = taskTable_.Find(name);
        earlierTable = &taskTable_;
    }

    // The parameters: own names and qualified names in the block, and the
    // qualified names in the module unless a declaration entered them.
    std::string signature = "(";
    uint64_t paramWords = 0;
    for (const KoCmdParam& param : line.params) {
        if (param.atValue) Error(kMsgAsmAbsoluteAddress, &param);
        const uint32_t count = GetOffset(&param);
        // The words are the type's size times the element count, where a count of 0 counts as 1,
        // and never less than 1. For example, a 2-word type with count 3 gives 6, and a type of 0
        // words gives 1.
        const uint64_t len = std::max<uint64_t>(uint64_t{KoAsmTypeWords(param.id)} * std::max(count, 1u), 1);
        if (signature.size() > 1) signature += ",";
        signature += SignaturePart(param.id, count);
        KoMapItem entry;
        entry.cls = KoParser::TypData;
        entry.scope = kScopeBlock;
        entry.dgroup = KoParserIds::Param;
        entry.typ = param.id;
        entry.len = static_cast<uint32_t>(std::min<uint64_t>(len, 0xFFFFFFFFu));
        // The offset is stored in 16 bits, so a parameter offset of 65536 or more wraps.
        entry.off = static_cast<uint16_t>(block_.paramOffset);
        // Each key gets its own copy of the entry with its own hash and scope; a key already in
        // the table is reported as a parameter given twice.
        auto enter = [&](KoMapTable& table, const std::string& key, uint32_t scope) {
            auto copy = std::make_unique<KoMapItem>(entry);
            copy->name = key;
            copy->hash = hashValue(key);
            copy->scope = scope;
            if (!table.Insert(key, std::move(copy)).second) Error(kMsgAsmParamTwice, &param);
        };
        const std::string qualified = Fold(line.text + "." + param.text);
        // The parameter is reachable in the block both by its bare name and as
        // "function.parameter". The module table gets only the qualified form, and only when no
        // DECLARE or import has already entered it.
        enter(blockDataTable_, Fold(param.text), kScopeBlock);
        enter(blockDataTable_, qualified, kScopeBlock);
        if (!earlier) enter(dataTable_, qualified, kScopeModul);
        // The running offset saturates at 32 bits rather than wrapping.
        block_.paramOffset = static_cast<uint32_t>(std::min<uint64_t>(block_.paramOffset + len, 0xFFFFFFFFu));
        paramWords += len;
    }
    signature += ")";
    if (paramWords > kMaxParamWords) Error(kMsgAsmFunctionParams, line.text.c_str(), line.column, -1);

    const bool task = block_.kind == KoParserIds::Task;
    // A task accepts only an earlier DECLARE, while a procedure also accepts an import. Either
    // way, the signature built above must equal the stored one character for character.
    if (earlier) {
        const bool accepted = task
                                  ? earlier->ie == KoParser::TypDeclare
                                  : earlier->ie == KoParser::TypDeclare || earlier->ie == KoParser::TypImport;
        if (!accepted) Error(kMsgAsmBlockTwice, line.text.c_str(), line.column, -1);
        if (earlier->signature != signature)
            Error(kMsgAsmDeclarationMismatch, line.text.c_str(), line.column, -1);
    } else if (task && taskTable_.Find(name)) {
        Error(kMsgAsmBlockTwice, line.text.c_str(), line.column, -1);
    }
    // The new entry inherits the earlier refNo, so references made against the declaration stay
    // valid; the declaration itself is then erased from its table.
    auto entry = std::make_unique<KoMapItem>(line.text, ignoreCase_);
    entry->signature = signature;
    entry->cls = KoParser::TypProc;
    entry->scope = kScopeModul;
    entry->typ = task ? KoParserIds::Task : KoParserIds::Proc;
    entry->len = static_cast<uint32_t>(paramWords);
    if (earlier) {
        entry->refNo = earlier->refNo;
        earlierTable->Erase(name);
    } else {
        entry->refNo = NextRefNo();
    }
    const uint32_t refNo = entry->refNo;
    KoMapTable& table = task ? taskTable_ : procTable_;
    if (!table.Insert(name, std::move(entry)).second)
        Error(kMsgAsmBlockTwice, line.text.c_str(), line.column, -1);

    // The frame name is the plain name with its signature appended, for example "name()" for a
    // function without parameters. Tasks are also exported and entered in the def file.
    const std::string frameName = line.text + signature;
    if (task) {
        Obj().WriteTaskBegin(refNo, frameName.c_str());
        Obj().WriteExport();
        AddDefFile(line.text.c_str());
    } else {
        Obj().WriteProcBegin(refNo, frameName.c_str());
    }
}

void KoAsm::InsertImport(KoParserCmd& line) {
    // One line may list several functions, each opened by a Proc or Task parameter and followed by
    // its own parameters. Data and resource parameters before the first function are module
    // imports, which a DECLARE line rejects.
    const bool declare = line.type == KoParser::TypDeclare;
    uint32_t area = KoParserIds::Global;
    // Areas outside Local..Status fall back to Global.
    if (line.area >= KoParserIds::Local && line.area <= KoParserIds::Status) area = line.area;

    // The function of the line, while its parameters are read.
    bool function = false;
    const KoCmdParam* funcParam = nullptr;
    std::string signature;
    uint64_t paramWords = 0;
    uint64_t offset = 0;

    // endFunction closes the pending function. DECLARE entries go to procTable_ and imports to
    // taskTable_, with typ set to Proc whichever id opened the function. A repeat must match in
    // ie, typ and signature, and a matching repeat is dropped and keeps its first refNo.
    auto endFunction = [&] {
        if (!function) return;
        function = false;
        signature += ")";
        if (paramWords > kMaxParamWords) Error(kMsgAsmFunctionParams, funcParam);
        auto entry = std::make_unique<KoMapItem>(funcParam->text, ignoreCase_);
        entry->signature = signature;
        entry->cls = KoParser::TypProc;
        entry->ie = declare ? KoParser::TypDeclare : KoParser::TypImport;
        entry->scope = kScopeModul;
        entry->typ = KoParserIds::Proc;
        entry->len = static_cast<uint32_t>(paramWords);
        KoMapTable& table = declare ? procTable_ : taskTable_;
        const std::string key = entry->name;
        if (const KoMapItem* existing = table.Find(key)) {
            if (existing->ie != entry->ie || existing->typ != entry->typ || existing->signature != signature)
                Error(kMsgAsmBlockTwice, funcParam);
            return;
        }
        entry->refNo = NextRefNo();
        table.Insert(key, std::move(entry));
    };

    for (const KoCmdParam& param : line.params) {
        if (param.atValue) Error(kMsgAsmAbsoluteAddress, &param);
        // A new function closes the previous one and restarts its signature, word total and
        // offset.
        if (param.id == KoParserIds::Proc || param.id == KoParserIds::Task) {
            endFunction();
            function = true;
            funcParam = &param;
            signature = "(";
            paramWords = 0;
            offset = 0;
            continue;
        }
        if (KoAsmTypeWords(param.id) != 0) {
            if (declare && !function) Error(kMsgAsmForwardKind, &param);
            const uint32_t count = GetOffset(&param);
            const uint64_t words = uint64_t{KoAsmTypeWords(param.id)} * std::max(count, 1u);
            if (words > 0xFFFFFFFFu) Error(kMsgAsmAreaOverflow, &param);
            auto entry = std::make_unique<KoMapItem>();
            entry->cls = KoParser::TypData;
            entry->scope = kScopeModul;
            entry->typ = param.id;
            entry->len = static_cast<uint32_t>(words);
            // The offset counts words from the start of the current function, or from the start of
            // the line for the variables that come before any function.
            entry->off = static_cast<uint16_t>(offset);
            if (function) {
                if (signature.size() > 1) signature += ",";
                signature += SignaturePart(param.id, count);
                entry->name = Fold(funcParam->text + "." + param.text);
                entry->dgroup = KoParserIds::Param;
                entry->hash = hashValue(entry->name);
                const std::string key = entry->name;
                // A function parameter is entered only once, so a repeated import keeps the first
                // entry. InsertProc later sees the declaration and adds no second entry.
                if (!dataTable_.Find(key)) dataTable_.Insert(key, std::move(entry));
                paramWords += words;
            } else {
                entry->name = Fold(param.text);
                entry->hash = hashValue(entry->name);
                entry->ie = KoParser::TypImport;
                entry->dgroup = area;
                const std::string key = entry->name;
                // A variable imported again must also be an import with the same definition;
                // otherwise it counts as defined twice.
                if (const KoMapItem* existing = dataTable_.Find(key)) {
                    if (existing->ie != KoParser::TypImport || !KoMapItem::SameDefinition(*existing, *entry))
                        Error(kMsgAsmVariableTwice, &param);
                } else {
                    entry->refNo = NextRefNo();
                    dataTable_.Insert(key, std::move(entry));
                }
            }
            offset += words;
            continue;
        }
        // Resource ids go to idTable_. DECLARE cannot name them, and a second id with the same
        // name is always an error.
        if (KoParserIdTraitsOf(param.id).resource) {
            if (declare) Error(kMsgAsmForwardKind, &param);
            auto entry = std::make_unique<KoMapItem>(param.text, ignoreCase_);
            entry->cls = KoParser::TypDefine;
            entry->ie = KoParser::TypImport;
            entry->scope = kScopeModul;
            entry->typ = param.id;
            const std::string key = entry->name;
            if (idTable_.Find(key)) Error(kMsgAsmIdTwice, &param);
            entry->refNo = NextRefNo();
            idTable_.Insert(key, std::move(entry));
            continue;
        }
        Error(kMsgAsmImport, &param);
    }
    endFunction();
}

void KoAsm::InsertExport(KoParserCmd& line) {
    // Each name must be a procedure of this module, or a task already in taskTable_, which is
    // skipped because InsertProc exported it at its start.
    for (const KoCmdParam& param : line.params) {
        const std::string name = Fold(param.text);
        KoMapItem* proc = procTable_.Find(name);
        if (!proc) {
            const KoMapItem* task = taskTable_.Find(name);
            if (task && task->typ == KoParserIds::Task) continue;
            Error(kMsgAsmPublicInDeclaration, &param);
        }
        proc->ie = KoParser::TypExport;
        proc->scope = kScopeGlobal;
        KoMapItem* existing = taskTable_.Find(name);
        // The exported procedure moves to taskTable_. If an import of the same typ and signature
        // is already there, the procedure's entry overwrites it and is removed from procTable_.
        if (!existing) {
            taskTable_.Insert(name, procTable_.Take(name));
        } else if (existing->ie == KoParser::TypImport && existing->typ == proc->typ &&
                   existing->signature == proc->signature) {
            *existing = *proc;
            procTable_.Erase(name);
        } else {
            Error(kMsgAsmBlockTwice, &param);
        }
    }
    // The export record is written once per line, after all of its names.
    Obj().WriteExport();
}

void KoAsm::InsertLabel(KoParserCmd& line) {
    auto entry = std::make_unique<KoMapItem>(line.text, ignoreCase_);
    entry->cls = KoParser::TypLabel;
    entry->scope = kScopeBlock;
    // Labels keep the low 16 bits of the code offset; for example, offset 0x12345 is stored as
    // 0x2345.
    entry->off = static_cast<uint16_t>(block_.codeOffset & 0xFFFF);
    const std::string key = entry->name;
    if (!labelTable_.Insert(key, std::move(entry)).second)
        Error(kMsgAsmLabelTwice, line.text.c_str(), line.column, -1);
    ListCode(block_.codeOffset, std::string());
}

void KoAsm::EndBlock(KoParserCmd& line, bool write) {
    // A mismatched or stray end closes any open block before the error is reported.
    if (!block_.inBlock || line.text != block_.name) {
        CloseBlock();
        Error(kMsgAsmEndLabel, line.text.c_str(), line.column, -1);
    }
    // ENDD fixes the local data size as the block constant @DATA. It emits the allocation only
    // when that size is not zero, and it returns with the block still open.
    if (line.id == KoParserIds::EndD) {
        block_.enddSeen = true;
        auto data = std::make_unique<KoMapItem>("@DATA", ignoreCase_);
        data->cls = KoParser::TypDefine;
        data->scope = kScopeBlock;
        data->value = block_.localWords;
        const std::string key = data->name;
        blockConstTable_.Insert(key, std::move(data));
        if (block_.localWords != 0) AddCmdIndirect("allocl @DATA");
        ListCode(block_.codeOffset, std::string());
        return;
    }
    // Whatever goes wrong at the end of a block closes it, so that the
    // blocks after it are read as they stand.
    errColumn_ = line.column;
    try {
        const bool code = KoParserIdTraitsOf(block_.kind).block == KoIdBlock::Code;
        if (code) {
            // A code block with local words but no ENDD is an error. Every code block ends with a
            // ret.
            if (!block_.enddSeen && block_.localWords != 0)
                Error(kMsgAsmNoEndd, block_.name.c_str(), line.column, -1);
            AddCmdDirect("ret", nullptr, 0);
        }
        // A message ends with the closing instruction of its kind, before
        // the patch pass.
        if (block_.kind == KoParserIds::Message) {
            if (block_.modifier == KoParserIds::Mono) AddCmdDirect("monoend", nullptr, 0);
            if (block_.modifier == KoParserIds::Multi) AddCmdDirect("multiend", nullptr, 0);
        }
        if (block_.kind == KoParserIds::Macro) {
            // The recorded macro is taken out before CloseBlock. A macro never reaches the patch
            // pass or the object file, and a name already known is reported as defined twice.
            std::unique_ptr<KoMacroItem> macro = TakeRecordedMacro();
            CloseBlock();
            if (macro && !AddMacro(std::move(macro)))
                Error(kMsgAsmMacroTwice, line.text.c_str(), line.column, -1);
            return;
        }
        // The patch pass runs before the write, so the bytes written are final. With write false
        // the block is still patched and reported, but nothing goes to the object file.
        PatchBlock();
        if (code) {
            if (write) {
                const std::string& bytes = block_.code;
                Obj().WriteCode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<uint32_t>(bytes.size()));
                Obj().WriteMemInfo(block_.localWords, block_.paramAreaWords);
                if (block_.kind == KoParserIds::Task)
                    Obj().WriteTaskEnd();
                else
                    Obj().WriteProcEnd();
            }
        } else {
            EndResourceBlock(write);
        }
        ReportBlockEnd();
    } catch (...) {
        CloseBlock();
        throw;
    }
    CloseBlock();
}

void KoAsm::PatchBlock() {
    // For code blocks, @PARAMETER is defined only when parameters are allocated; a NoAllocP block
    // that still has parameter words is an error. @CODE is set to the final code size.
    if (KoParserIdTraitsOf(block_.kind).block == KoIdBlock::Code) {
        auto constant = [&](const char* name, uint32_t value) {
            auto entry = std::make_unique<KoMapItem>(name, ignoreCase_);
            entry->cls = KoParser::TypDefine;
            entry->scope = kScopeBlock;
            entry->value = value;
            const std::string key = entry->name;
            blockConstTable_.Insert(key, std::move(entry));
        };
        if (!block_.noAllocP)
            constant("@PARAMETER", block_.paramAreaWords);
        else if (block_.paramAreaWords != 0)
            Error(kMsgAsmNoAllocP, block_.name.c_str(), -1, -1);
        constant("@CODE", block_.codeOffset);
    }
    const uint32_t codeOffset = block_.codeOffset;
    // The recorded patches are taken out and patches_ is left empty, so commands replayed below
    // start from a fresh list.
    std::vector<KoPatchItem> patches = std::move(patches_);
    patches_.clear();
    // The guard restores the end offset and leaves patch mode even if a replayed command throws.
    struct PatchMode {
        Block& block;
        uint32_t offset;
        ~PatchMode() {
            block.patchMode = false;
            block.codeOffset = offset;
        }
    } restore{block_, codeOffset};
    block_.patchMode = true;
    for (KoPatchItem& patch : patches) {
        // Each patch rewrites its command in place at its recorded offset and length, now that the
        // block constants are defined.
        block_.codeOffset = patch.offset;
        block_.patchLength = patch.length;
        InsertCmd(*patch.line);
    }
}
