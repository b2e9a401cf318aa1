// Variable and parameter items: flags, dimensions and assembler texts.
#include "toolchain/compiler/kovaritem.h"

#include "support/hashvalue.h"
#include "toolchain/compiler/kocodegen.h"
#include "toolchain/compiler/kocompiler.h"
#include "toolchain/compiler/kodimlist.h"
#include "toolchain/compiler/kofuncitem.h"
#include "toolchain/compiler/komessages.h"
#include "toolchain/compiler/kosymtable.h"
#include "toolchain/compiler/kowords.h"
#include "toolchain/compiler/koyystype.h"

namespace {

// Without a compiler or symbol table, the serial is 0.
uint64_t SerialOf(KoCompiler* compiler) {
    return compiler && compiler->SymTable() ? compiler->SymTable()->NextSerial() : 0;
}

}  // namespace

KoVarItem::KoVarItem() {
    hash = hashValue(name);
}

// dims and inits are deep-copied; file and line are not. The copy draws a fresh serial, so it
// orders after its original in the pool.
KoVarItem::KoVarItem(const KoVarItem& other)
    : compiler(other.compiler),
      name(other.name),
      suffix(other.suffix),
      typeWord(other.typeWord),
      storageWord(other.storageWord),
      areaWord(other.areaWord),
      flags(other.flags) {
    if (other.dims) dims = std::make_unique<KoDimList>(*other.dims);
    if (other.inits) inits = std::make_unique<KoYYSTYPE>(*other.inits);
    hash = hashValue(name);
    serial = SerialOf(compiler);
}

KoVarItem::KoVarItem(KoCompiler* compiler, std::string_view name) : compiler(compiler), name(name) {
    hash = hashValue(this->name);
    serial = SerialOf(compiler);
}

KoVarItem::KoVarItem(KoCompiler* compiler, std::string_view name, uint32_t typeWord, uint32_t areaWord,
                     uint32_t storageWord, bool temporary)
    : compiler(compiler), name(name), typeWord(typeWord), storageWord(storageWord), areaWord(areaWord) {
    if (temporary) flags |= kTemporary;
    hash = hashValue(this->name);
    serial = SerialOf(compiler);
    InitFlags();
}

// For an identifier, the declarator's index list is moved out, leaving the declarator without one.
// Static items get "@" plus the module name, and global or typedef items also get "@00". For a
// variable reference, the name, suffix, flags and dims come from the referenced item, while the
// type, storage and area words come from the declarator. Other kinds leave the name empty.
KoVarItem::KoVarItem(KoCompiler* compiler, KoYYSTYPE* declarator) : compiler(compiler) {
    if (declarator) {
        typeWord = declarator->typeWord;
        storageWord = declarator->storageWord;
        areaWord = declarator->areaWord;
        if (declarator->kind == kTokIdentifier && declarator->OwnsName()) {
            name = declarator->Name();
            dims = std::move(declarator->dims);
            if (storageWord & kStoreStatic) {
                KoCodeGen* emitter = compiler ? compiler->CodeGen() : nullptr;
                suffix = "@" + (emitter ? emitter->ModuleName() : std::string());
            }
            if ((areaWord & kAreaGlobal) || (storageWord & kStoreTypedef)) suffix += "@00";
        } else if (declarator->kind == kKindVarRef && declarator->var) {
            const KoVarItem* other = declarator->var;
            name = other->name;
            suffix = other->suffix;
            flags = other->flags;
            if (other->dims) dims = std::make_unique<KoDimList>(*other->dims);
        }
    }
    hash = hashValue(name);
    serial = SerialOf(compiler);
    InitFlags();
}

KoVarItem::~KoVarItem() {}

// Items in the status or dblock areas, and noinit globals, count as initialised from the start.
// This queues them if they are extern.
void KoVarItem::InitFlags() {
    if ((areaWord & (kAreaStatus | kAreaDblock)) ||
        ((storageWord & kStoreNoinit) && (areaWord & kAreaGlobal))) {
        SetInitialized();
    }
}

void KoVarItem::SetName(std::string_view newName) {
    name.assign(newName.data(), newName.size());
    hash = hashValue(name);
}

// Only the first of the two marks queues the item. A second queueing would be reported by
// QueueVariable as an internal error.
void KoVarItem::SetUsed() {
    if (flags & kUsed) return;
    if (!(flags & kInitialized) && compiler && compiler->SymTable())
        compiler->SymTable()->QueueVariable(this);
    flags |= kUsed;
}

void KoVarItem::SetInitialized() {
    if (flags & kInitialized) return;
    if (!(flags & kUsed) && compiler && compiler->SymTable()) compiler->SymTable()->QueueVariable(this);
    flags |= kInitialized;
}

// A negative n sets the open state with product 0. A non-negative n sets only the product and
// leaves the state as it was.
void KoVarItem::SetDimension(int32_t n) {
    if (!dims) dims = std::make_unique<KoDimList>();
    if (n < 0) {
        dims->state = KoDimList::kOpen;
        dims->product = 0;
    } else {
        dims->product = n;
    }
}

int32_t KoVarItem::ElementCount() const {
    if (!dims) return 0;
    return dims->state == KoDimList::kVariable ? -1 : dims->product;
}

bool KoVarItem::IsSame(const KoVarItem* other) const {
    return other && typeWord == other->typeWord && areaWord == other->areaWord &&
           storageWord == other->storageWord && name == other->name && suffix == other->suffix &&
           ElementCount() == other->ElementCount();
}

// The extern bit and the names are ignored, so an extern declaration matches its definition.
bool KoVarItem::IsSameDeclaration(const KoVarItem* other) const {
    return other && typeWord == other->typeWord && areaWord == other->areaWord &&
           (storageWord & ~kStoreExtern) == (other->storageWord & ~kStoreExtern) &&
           ElementCount() == other->ElementCount();
}

int32_t KoVarItem::GetWordCount() const {
    return (typeWord & kType32) ? 2 : 1;
}

// Parameters and arguments get a "_" prefix unless the name already starts with one. Example:
// parameter x, index 3, as an array → "_x[#3]". An array that is also a pointer gets no index.
std::string KoVarItem::GetAsmName(int32_t index) const {
    std::string out;
    if ((areaWord & (kAreaParam | kAreaArgument)) && !name.empty() && name[0] != '_') out = "_";
    out += name;
    out += suffix;
    if ((typeWord & kTypeArray) && !(typeWord & kTypePointer)) out += GetIndexText(index);
    return out;
}

std::string KoVarItem::GetIndexText(int32_t n) {
    if (n < 0) return std::string();
    return "[#" + std::to_string(n) + "]";
}

std::string KoVarItem::GetDimText() const {
    if (!(typeWord & kTypeArray) || !dims) return std::string();
    return GetIndexText(ElementCount());
}

// Values above 3 lose the local and global bits, so the remaining area bit decides. Any word that
// matches no case gives empty text.
std::string KoVarItem::GetAreaText() const {
    uint32_t a = areaWord;
    if (a > 3) a &= ~(kAreaLocal | kAreaGlobal);
    switch (a) {
        case kAreaLocal:
            return (storageWord & kStoreStatic) ? "GLOBAL" : "LOCAL";
        case kAreaGlobal:
            return "GLOBAL";
        case kAreaStatus:
            return "STATUS";
        case kAreaDblock:
            return "DBLOCK";
        default:
            return std::string();
    }
}

// Extern resource items are named only when areaWord equals one resource kind exactly. Otherwise a
// 32-bit item is PDWORD for a pointer or reference parameter, WORD for other pointers or
// references, and DWORD otherwise. A 16-bit or char item is PWORD for an indirect parameter and
// WORD otherwise.
std::string KoVarItem::GetTypeText() const {
    if ((storageWord & kStoreExtern) && (areaWord & kAreaResources)) {
        switch (areaWord) {
            case kAreaScreen:
                return "SCREEN";
            case kAreaMessage:
                return "MESSAGE";
            case kAreaVariable:
                return "VARIABLE";
            case kAreaFont:
                return "FONT";
            case kAreaBitmap:
                return "BITMAP";
            case kAreaPalette:
                return "PALETTE";
            default:
                return std::string();
        }
    }
    std::string out;
    if (!(typeWord & kTypeVoid)) {
        const bool indirect = (typeWord & (kTypePointer | kTypeReference)) != 0;
        const bool param = (areaWord & (kAreaParam | kAreaArgument)) != 0;
        const char* word32 = indirect && param ? "PDWORD" : (indirect ? "WORD" : "DWORD");
        const char* word16 = indirect && param ? "PWORD" : "WORD";
        if (typeWord & kType32) {
            out = word32;
        } else if (typeWord & (kType16 | kTypeChar)) {
            out = word16;
        }
    }
    if (storageWord & kStoreExtern) out += " USES " + GetAreaText();
    return out;
}

void KoVarItem::GetDeclaration(std::string& text) const {
    if (storageWord & kStoreExtern) {
        text += "EXTERN ";
        // The qualified call bypasses KoParamItem's override, so the line carries the bare name
        // without the function prefix.
        text += KoVarItem::GetAsmName(-1);
        text += GetDimText();
        text += ":";
        text += GetTypeText();
        return;
    }
    text += GetAreaText();
    text += " ";
    text += KoVarItem::GetAsmName(-1);
    text += GetDimText();
    text += ":";
    text += GetTypeText();
    // Only static or global data gets an initializer.
    if ((storageWord & kStoreStatic) || (areaWord & kAreaGlobal)) GetInitializer(text);
}

// A char run expands to one value per character. A non-constant entry is reported and skipped. A
// 32-bit constant in a narrower variable warns but is still written. Example: constants 1 and 2 →
// " INIT #1, #2". An empty chain appends nothing.
void KoVarItem::GetInitializer(std::string& text) const {
    if (storageWord & kStoreNoinit) {
        text += " NOINIT";
        return;
    }
    bool first = true;
    for (const KoYYSTYPE* p = inits.get(); p; p = p->next.get()) {
        if (p->kind == kKindCharRun) {
            const int32_t length = p->CharRunLength();
            for (int32_t i = 0; i < length; ++i) {
                text += first ? " INIT #" : ", #";
                text += std::to_string(p->CharRunValue(i));
                first = false;
            }
            continue;
        }
        if (p->kind != kTokConstant) {
            p->Error(kMsgGlobalInit);
            continue;
        }
        if ((p->typeWord & kType32) && !(typeWord & kType32)) p->Warning(kMsgConversion);
        text += first ? " INIT #" : ", #";
        text += std::to_string(p->value);
        first = false;
    }
}

void KoVarItem::GetUsesText(std::string& text) const {
    text += GetAreaText();
    text += " ";
    text += KoVarItem::GetAsmName(-1);
    text += GetDimText();
    text += ":";
    text += GetTypeText();
}

// The area is overridden after the base constructor has already run InitFlags with the
// declarator's area.
KoParamItem::KoParamItem(KoCompiler* compiler, KoFuncItem* function, KoYYSTYPE* declarator)
    : KoVarItem(compiler, declarator), function(function) {
    areaWord = kAreaArgument;
}

KoParamItem::KoParamItem(KoCompiler* compiler, KoFuncItem* function, std::string_view name)
    : KoVarItem(compiler, name), function(function) {}

KoParamItem::KoParamItem(KoCompiler* compiler, KoFuncItem* function, std::string_view name, uint32_t typeWord,
                         uint32_t areaWord, uint32_t storageWord)
    : KoVarItem(compiler, name, typeWord, areaWord, storageWord, false), function(function) {}

// The qualified base call keeps the override from calling itself.
std::string KoParamItem::GetAsmName(int32_t index) const {
    if (!function) return KoVarItem::GetAsmName(index);
    return function->GetAsmName() + "." + KoVarItem::GetAsmName(index);
}
