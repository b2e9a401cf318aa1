// Function items: construction from a declarator and the texts of their lines.
#include "toolchain/compiler/kofuncitem.h"

#include "support/hashvalue.h"
#include "toolchain/compiler/koblockitem.h"
#include "toolchain/compiler/kocompiler.h"
#include "toolchain/compiler/koinlinebody.h"
#include "toolchain/compiler/kolabitem.h"
#include "toolchain/compiler/komessages.h"
#include "toolchain/compiler/kosymtable.h"
#include "toolchain/compiler/kotypes.h"
#include "toolchain/compiler/kovaritem.h"
#include "toolchain/compiler/kowords.h"
#include "toolchain/compiler/koyystype.h"

KoFuncItem::KoFuncItem() {}

KoFuncItem::KoFuncItem(KoCompiler* compiler, std::string_view name)
    : name(name), hash(hashValue(name)), compiler(compiler) {}

KoFuncItem::KoFuncItem(KoCompiler* compiler, KoYYSTYPE* declarator) : compiler(compiler) {
    if (declarator) {
        // The name is taken only when the declarator owns one.
        if (declarator->OwnsName()) name = declarator->Name();
        const KoYYSTYPE* type = declarator->right.get();
        if (type) {
            // Only the task and proc bits of the type's operator flags are kept.
            kindWord = type->opFlags & (kRoutineTask | kRoutineProc);
            storageWord = type->storageWord;
            // A result is made only for a function type without void. Its storage word differs for
            // inline functions.
            if (type->kind == kKindFunctionType && !(type->typeWord & kTypeVoid)) {
                const uint32_t resultStorage = (storageWord & kStoreInline) ? 0x608u : 0x408u;
                // "int f()" returns a signed 16-bit int, as a variable of its type would be.
                const uint32_t resultType = NormalTypeWord(type->typeWord);
                // Besides the "@ret" result in the argument area, a local "@ret" of the same type
                // goes into the symbol table as a parameter-area variable. It is marked used
                // before it is added.
                result = std::make_unique<KoParamItem>(compiler, this, "@ret", resultType, kAreaArgument,
                                                       resultStorage);
                // The declarator's reference bit carries over to the result.
                result->typeWord |= declarator->typeWord & kTypeReference;
                auto own =
                    std::make_unique<KoVarItem>(compiler, "@ret", resultType, kAreaParam, 0x408u, false);
                own->SetUsed();
                if (compiler && compiler->SymTable()) compiler->SymTable()->AddLocal(std::move(own), nullptr);
            }
        }
        // Each variable in the left chain becomes a parameter in order. Any other entry is
        // reported and skipped.
        for (KoYYSTYPE* p = declarator->left.get(); p; p = p->next.get()) {
            if (p->classWord & kClassVariable) {
                AddParameter(std::make_unique<KoParamItem>(compiler, this, p));
            } else {
                p->Error(kMsgDataTypeExpected);
            }
        }
    }
    // Without task or proc bits, the function counts as a PROC.
    if (kindWord == 0) kindWord = kRoutineProc;
    // The hash is computed once the name is final.
    hash = hashValue(name);
}

KoFuncItem::~KoFuncItem() {
    parameters.clear();
    inlineBody.reset();
    result.reset();
}

void KoFuncItem::AddParameter(std::unique_ptr<KoParamItem> param) {
    if (!param) return;
    // The back pointer is set here, since a parameter may be made for another function.
    param->function = this;
    parameters.push_back(std::move(param));
}

void KoFuncItem::SetUsed() {
    // Only the first call queues the function. Later calls return at once.
    if (flags & kUsed) return;
    if (compiler && compiler->SymTable()) compiler->SymTable()->QueueFunction(this);
    flags |= kUsed;
}

std::string KoFuncItem::GetKindText() const {
    // Proc is checked first, so a word with both bits gives "PROC".
    if (kindWord & kRoutineProc) return "PROC";
    if (kindWord & kRoutineTask) return "TASK";
    return std::string();
}

std::string KoFuncItem::GetUsesList() const {
    // Without result and parameters there is no " USES" part.
    if (!result && parameters.empty()) return std::string();
    std::string out = " USES";
    bool first = true;
    // Commas separate the entries, with the result first and then the parameters in declaration
    // order.
    auto entry = [&](const KoVarItem* item) {
        if (!first) out += ",";
        item->GetUsesText(out);
        first = false;
    };
    if (result) entry(result.get());
    for (const auto& p : parameters)
        entry(p.get());
    return out;
}

void KoFuncItem::GetDeclaration(std::string& text) const {
    // An extern PROC `f` without result or parameters gives "EXTERN _f:PROC".
    text += (storageWord & kStoreExtern) ? "EXTERN " : "DECLARE ";
    text += GetAsmName();
    text += ":";
    text += GetKindText();
    text += GetUsesList();
}

void KoFuncItem::GetDefinition(std::string& text) const {
    text += GetAsmName();
    text += " ";
    text += GetKindText();
    const KoSymTable* table = compiler ? compiler->SymTable() : nullptr;
    // NOALLOCP is added when the symbol table counts no call, or when there is no table.
    if (!table || table->callCount == 0) text += " NOALLOCP";
    text += GetUsesList();
    // Static functions and tasks get no PUBLIC line.
    if (!(storageWord & kStoreStatic) && !(kindWord & kRoutineTask)) {
        text += "\n\tPUBLIC ";
        text += GetAsmName();
    }
}

bool KoFuncItem::IsSameDeclaration(const KoFuncItem* other) const {
    if (!other || kindWord != other->kindWord) return false;
    // The extern bit is ignored, so an extern declaration matches the definition that follows.
    if ((storageWord & ~kStoreExtern) != (other->storageWord & ~kStoreExtern)) return false;
    if ((result == nullptr) != (other->result == nullptr)) return false;
    if (result && !result->IsSameDeclaration(other->result.get())) return false;
    if (parameters.size() != other->parameters.size()) return false;
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (!parameters[i]->IsSameDeclaration(other->parameters[i].get())) return false;
    }
    return true;
}

KoInlineBody* KoFuncItem::InlineBody() {
    // The body is made on first use, and each SetInline call goes through here.
    if (!inlineBody) inlineBody = std::make_unique<KoInlineBody>(this);
    return inlineBody.get();
}

void KoFuncItem::SetInlineBody(KoYYSTYPE* functionNode) {
    InlineBody()->SetBody(functionNode);
}

void KoFuncItem::SetInlineBlocks(std::unique_ptr<KoBlockItem> blocks) {
    InlineBody()->SetBlocks(std::move(blocks));
}

void KoFuncItem::SetInlineLabels(std::unique_ptr<KoSymTree<KoLabItem>> labels) {
    InlineBody()->SetLabels(std::move(labels));
}

void KoFuncItem::SetInlineEndLabel(KoLabItem* label) {
    InlineBody()->endLabel = label;
}
