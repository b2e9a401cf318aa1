// Moves: the lines that copy one operand into another for assignments,
// temporaries, results and arguments, by operand class and width.
#include <string>

#include "toolchain/compiler/buildhelpers.h"
#include "toolchain/compiler/kocodegen.h"
#include "toolchain/compiler/kodimlist.h"
#include "toolchain/compiler/komessages.h"
#include "toolchain/compiler/kovaritem.h"
#include "toolchain/compiler/kowords.h"
#include "toolchain/compiler/koyystype.h"

namespace {

// Data-area pointers are moved as a single word. Parameter and argument ("P") pointers are moved
// as a HighWord/LowWord pair.
constexpr uint32_t kDataAreas = kAreaLocal | kAreaGlobal | kAreaStatus | kAreaDblock;  // word pointers
constexpr uint32_t kParamAreas = kAreaParam | kAreaArgument;                           // P pointers

// The size and sign code of an operand: 0x0A, 0x12, 0x0C or 0x14.
int SizeCode(uint32_t typeWord) {
    // For example, a 32-bit unsigned type gives 0x04 + 0x10 = 0x14, and a 16-bit type without
    // kTypeUnsigned gives 0x02 + 0x08 = 0x0A. So every type lacking kTypeUnsigned counts as
    // signed.
    return ((typeWord & kType32) ? 0x04 : 0x02) + ((typeWord & kTypeUnsigned) ? 0x10 : 0x08);
}
bool IsWide(int code) {
    return (code & 0x04) != 0;
}
bool IsUnsignedCode(int code) {
    return (code & 0x10) != 0;
}

// The marker of a node's index list: -2 constant, -3 computed, 0 none.
int32_t MarkerOf(const KoYYSTYPE* node) {
    // A null node or a node without dims gives 0, meaning no subscript.
    return node && node->dims ? node->dims->state : 0;
}

bool HasSubscript(const KoYYSTYPE* node) {
    const int32_t marker = MarkerOf(node);
    return marker == KoDimList::kConstant || marker == KoDimList::kVariable;
}

// The expression of a computed subscript, or none.
KoYYSTYPE* SubscriptOf(const KoYYSTYPE* node) {
    // Only a computed subscript carries an expression, in the first entry of the list.
    return MarkerOf(node) == KoDimList::kVariable ? node->dims->entries.get() : nullptr;
}

// The operand that holds a subscript's value: the assembler name of the
// expression's variable.
std::string SubscriptText(const KoYYSTYPE* expression) {
    if (!expression || !expression->var) return std::string();
    int32_t index = 0;
    if (expression->dims)
        index = expression->dims->state == KoDimList::kVariable ? -1 : expression->dims->product;
    return expression->var->GetAsmName(index);
}

std::string Offset(const std::string& text) {
    return "OFFSET " + text;
}

}  // namespace

// The two operands of a move as GetOperand gave them.
struct KoMoveOperands {
    KoYYSTYPE* dst = nullptr;
    KoYYSTYPE* src = nullptr;
    uint32_t sourceType = 0;
    uint32_t destinationType = 0;
    std::string S;  // the source's assembler text
    std::string D;  // the destination's assembler text
    // The pair of sourceClass and destinationClass selects the handler in Move.
    int sourceClass = KoCodeGen::kNone;
    int destinationClass = KoCodeGen::kNone;
    int sourceCode = 0;  // SizeCode of the source
    int destinationCode = 0;
    bool wideSource = false;
    bool wideDestination = false;
    // Copied from src->value whatever the source class. Only the constant handlers read it.
    uint32_t n = 0;   // the value of a constant source
    std::string cnv;  // "cnvu" or "cnvs", by the sign of the source

    // Errors are always reported on the destination node, even when the source caused them.
    void Invalid() const { dst->Error(kMsgInvalidAssignment); }
};

// Move gets both operands and their size codes, then dispatches on the key sourceClass * 256 +
// destinationClass. That key is distinct for each pair only while every class value is below 256.
// Every path, including errors, ends with OutCode.
void KoCodeGen::Move(KoYYSTYPE* dst, KoYYSTYPE* src) {
    if (!dst || !src) return;
    // A chained assignment reads the variable that the inner one wrote.
    if (src->classWord & kClassAssign) {
        // Rebinding the source to the written variable makes GetOperand name that variable, not
        // the inner assignment node.
        if (KoVarItem* item = src->assigned ? src->assigned : src->var) src->SetVariable(item);
    }
    KoMoveOperands m;
    m.dst = dst;
    m.src = src;
    m.sourceClass = GetOperand(src, m.sourceType, m.S);
    m.destinationClass = GetOperand(dst, m.destinationType, m.D);
    m.sourceCode = SizeCode(m.sourceType);
    m.destinationCode = SizeCode(m.destinationType);
    m.wideSource = IsWide(m.sourceCode);
    m.wideDestination = IsWide(m.destinationCode);
    m.cnv = IsUnsignedCode(m.sourceCode) ? "cnvu" : "cnvs";
    m.n = src->value;
    // Narrowing is warned about except into temporaries. For example, a 32-bit source into a
    // 16-bit variable warns.
    if (dst->kind != kKindTemporary && m.wideSource && !m.wideDestination) src->WarningName(kMsgConversion);

    switch (m.sourceClass * 256 + m.destinationClass) {
        // A source with no operand is an rvalue error for every real destination. kNone into kNone
        // reaches the default case.
        case kNone * 256 + kConstant:
        case kNone * 256 + kDirect:
        case kNone * 256 + kIndexed:
        case kNone * 256 + kPointer:
            src->ErrorName(kMsgInvalidRValue);
            break;
        case kConstant * 256 + kNone:
        case kDirect * 256 + kNone:
        case kIndexed * 256 + kNone:
        case kPointer * 256 + kNone:
            dst->ErrorName(kMsgInvalidLValue);
            break;
        case kConstant * 256 + kDirect:
        case kConstant * 256 + kIndexed:
            MoveConstant(m);
            break;
        // A resource source can only go into a direct or indexed destination.
        case kResource * 256 + kDirect:
        case kResource * 256 + kIndexed:
            MoveResource(m);
            break;
        case kDirect * 256 + kDirect:
        case kDirect * 256 + kIndexed:
            MoveDirect(m);
            break;
        case kIndexed * 256 + kDirect:
        case kIndexed * 256 + kIndexed:
            MoveElement(m);
            break;
        case kConstant * 256 + kPointer:
            StoreConstantThroughPointer(m);
            break;
        case kDirect * 256 + kPointer:
            MoveIntoPointer(m);
            break;
        case kIndexed * 256 + kPointer:
            MoveElementAddressIntoPointer(m);
            break;
        case kPointer * 256 + kPointer:
            CopyPointer(m);
            break;
        case kPointer * 256 + kDirect:
            MoveThroughPointer(m);
            break;
        // Every pair not listed, such as a resource into a pointer or anything into a constant, is
        // an invalid assignment.
        default:
            m.Invalid();
            break;
    }
    OutCode();
}

// The subscript expression is generated first. Then base is added into the subscript's variable,
// so that variable holds the element address. Its name is returned for use as an indirect operand.
// Without a computed subscript, the error is reported and an empty string is returned, which every
// caller checks.
std::string KoCodeGen::ElementAddress(const KoMoveOperands& m, KoYYSTYPE* node, const char* mnemonic,
                                      const std::string& base) {
    KoYYSTYPE* expression = SubscriptOf(node);
    if (!expression || !expression->var) {
        m.Invalid();
        return std::string();
    }
    Gen(expression);
    const std::string text = SubscriptText(expression);
    Put(mnemonic, {base, text});
    return text;
}

std::string KoCodeGen::ArrayElementAddress(const KoMoveOperands& m, KoYYSTYPE* node,
                                           const std::string& name) {
    // Arrays add the constant OFFSET of their name with addAD. Pointer callers instead pass addDD
    // with the pointer's value.
    return ElementAddress(m, node, "addAD", Offset(name));
}

void KoCodeGen::MoveConstant(const KoMoveOperands& m) {
    const uint32_t n = m.n;
    // For a 16-bit source, w widens n: unsigned keeps the low word (0x12345 gives 0x2345), and
    // signed uses SignExtend16. A 32-bit source keeps n whole in v.
    const uint32_t w = IsUnsignedCode(m.sourceCode) ? (n & 0xFFFF) : SignExtend16(n);
    const uint32_t v = m.wideSource ? n : w;
    if (m.destinationClass == kDirect) {
        if (n == 0) {
            // Zero is written by subtracting the destination from itself, at the destination's
            // width.
            Put(m.wideDestination ? "subDD32" : "subDD", {m.D, m.D});
        } else if (m.wideDestination) {
            // HexImmediate's second argument picks the word: 0 pairs with LowWord and 1 with
            // HighWord.
            Put("moveAD", {HexImmediate(v, 0), LowWord(m.D)});
            Put("moveAD", {HexImmediate(v, 1), HighWord(m.D)});
        } else if (m.wideSource) {
            // A 32-bit constant into 16 bits keeps only its low word.
            Put("moveAD", {HexImmediate(n, 0), m.D});
        } else {
            Put("moveAD", {m.S, m.D});
        }
        return;
    }
    const std::string TD = ArrayElementAddress(m, m.dst, m.D);
    if (TD.empty()) return;
    if (m.wideDestination) {
        // The high word goes to the lower address. TD is then advanced by one for the low word;
        // the other wide element moves here and LoadIndex follow the same layout.
        Put("moveAI", {HexImmediate(v, 1), TD});
        Put("addAD", {"#$1", TD});
        Put("moveAI", {HexImmediate(v, 0), TD});
    } else if (m.wideSource) {
        Put("moveAI", {HexImmediate(n, 0), TD});
    } else {
        Put("moveAI", {m.S, TD});
    }
}

void KoCodeGen::MoveResource(const KoMoveOperands& m) {
    if (m.destinationClass == kDirect) {
        // A 32-bit resource writes nothing, here and in the indexed case below.
        if (m.wideSource) return;
        if (m.wideDestination) {
            Put("moveAD", {m.S, LowWord(m.D)});
            Put("moveAD", {"#$0", HighWord(m.D)});
        } else {
            Put("moveAD", {m.S, m.D});
        }
        return;
    }
    const std::string TD = ArrayElementAddress(m, m.dst, m.D);
    if (TD.empty() || m.wideSource) return;
    if (m.wideDestination) {
        // A wide element gets a zero high word at TD, then the resource in the low word at TD + 1.
        Put("moveAI", {"#$0", TD});
        Put("addAD", {"#$1", TD});
    }
    Put("moveAI", {m.S, TD});
}

// Moves between two direct operands or into an array element, by width. 16 into 32 bits converts
// with cnvu or cnvs by the source's sign. 32 into 16 bits keeps the low word. 32 into 32 bits
// copies both words.
void KoCodeGen::MoveDirect(const KoMoveOperands& m) {
    const std::string& S = m.S;
    if (m.destinationClass == kDirect) {
        const std::string& D = m.D;
        if (!m.wideSource && !m.wideDestination) {
            Put("moveDD", {S, D});
        } else if (!m.wideSource) {
            Put(m.cnv + "DD32", {S, D});
        } else if (!m.wideDestination) {
            Put("moveDD", {LowWord(S), D});
        } else {
            Put("moveDD", {LowWord(S), LowWord(D)});
            Put("moveDD", {HighWord(S), HighWord(D)});
        }
        return;
    }
    const std::string TD = ArrayElementAddress(m, m.dst, m.D);
    if (TD.empty()) return;
    if (!m.wideSource && !m.wideDestination) {
        Put("moveDI", {S, TD});
    } else if (!m.wideSource) {
        Put(m.cnv + "DI32", {S, TD});
    } else if (!m.wideDestination) {
        Put("moveDI", {LowWord(S), TD});
    } else {
        // Into a wide element the high word is stored first, then the low word one address above.
        Put("moveDI", {HighWord(S), TD});
        Put("addAD", {"#$1", TD});
        Put("moveDI", {LowWord(S), TD});
    }
}

// The source element's address is held in TS. When it is needed again the address is overwritten
// or advanced, so TS is not reused afterwards.
void KoCodeGen::MoveElement(const KoMoveOperands& m) {
    const std::string TS = ArrayElementAddress(m, m.src, m.S);
    if (TS.empty()) return;
    if (m.destinationClass == kDirect) {
        const std::string& D = m.D;
        if (!m.wideSource && !m.wideDestination) {
            Put("moveID", {TS, D});
        } else if (!m.wideSource) {
            // The element's value is loaded over its own address in TS, then converted from there
            // into D.
            Put("moveID", {TS, TS});
            Put(m.cnv + "DD32", {TS, D});
        } else if (!m.wideDestination) {
            // Stepping past the high word reads only the low word of a 32-bit element.
            Put("addAD", {"#$1", TS});
            Put("moveID", {TS, D});
        } else {
            Put("moveID", {TS, HighWord(D)});
            Put("addAD", {"#$1", TS});
            Put("moveID", {TS, LowWord(D)});
        }
        return;
    }
    const std::string TD = ArrayElementAddress(m, m.dst, m.D);
    if (TD.empty()) return;
    if (!m.wideSource && !m.wideDestination) {
        Put("moveII", {TS, TD});
    } else if (!m.wideSource) {
        Put(m.cnv + "II32", {TS, TD});
    } else if (!m.wideDestination) {
        Put("addAD", {"#$1", TS});
        Put("moveII", {TS, TD});
    } else {
        // Wide to wide copies the high words, advances both addresses by one, then copies the low
        // words.
        Put("moveII", {TS, TD});
        Put("addAD", {"#$1", TS});
        Put("addAD", {"#$1", TD});
        Put("moveII", {TS, TD});
    }
}

void KoCodeGen::StoreConstantThroughPointer(const KoMoveOperands& m) {
    KoYYSTYPE* dst = m.dst;
    // Only word-pointer destinations take a constant. A P-pointer destination emits nothing.
    if (!(dst->areaWord & kDataAreas)) return;
    if (m.n > 0xFFFF && (m.destinationType & kType32)) m.src->WarningName(kMsgConversion);
    const int32_t marker = MarkerOf(dst);
    if (marker == KoDimList::kConstant) {
        m.Invalid();  // a constant subscript on a word pointer is not applied
    } else if (marker == KoDimList::kVariable) {
        // With a computed subscript, the pointer's value is added into the subscript variable and
        // the constant is stored through the result.
        const std::string TD = ElementAddress(m, dst, "addDD", m.D);
        if (!TD.empty()) Put("moveAI", {m.S, TD});
    } else if (marker == 0) {
        // Without a subscript the constant is written into the pointer word itself, or cleared by
        // subtraction when it is zero.
        if (m.n != 0) {
            Put("moveAD", {m.S, m.D});
        } else {
            Put("subDD", {m.D, m.D});
        }
    }
}

void KoCodeGen::MoveIntoPointer(const KoMoveOperands& m) {
    KoYYSTYPE* src = m.src;
    KoYYSTYPE* dst = m.dst;
    const std::string& S = m.S;
    const std::string& D = m.D;
    if (!src->var) {
        m.Invalid();
        return;
    }
    // word marks a data-area destination. pair32 marks a P-pointer destination and is checked only
    // when word is false.
    const bool word = (dst->areaWord & kDataAreas) != 0;
    const bool pair32 = !word && (dst->areaWord & kParamAreas) != 0;
    const uint32_t area = src->areaWord;
    // The address of the source into the pointer.
    auto address = [&](bool pFrom) {
        if (word) {
            if (area & kDataAreas) Put("moveDD", {Offset(S), D});
        } else if (pair32 && (area & (pFrom ? kParamAreas : (kDataAreas | kParamAreas)))) {
            Put("moveAD", {"#$0", HighWord(D)});
            Put("moveAD", {Offset(S), LowWord(D)});
        }
    };
    if (src->typeWord & kTypeArray) {
        // An array with a subscript is rejected unless the node is also typed as a pointer.
        if (HasSubscript(src) && !(src->typeWord & kTypePointer)) {
            m.Invalid();
        } else {
            address(false);
        }
    } else if (src->typeWord & kTypePointer) {
        address(true);
    } else if (src->var->typeWord & kTypePointer) {
        // A pointer variable read without its pointer type on the node is copied word by word only
        // between P areas.
        if (pair32 && (area & kParamAreas)) {
            Put("moveDD", {HighWord(S), HighWord(D)});
            Put("moveDD", {LowWord(S), LowWord(D)});
        }
    } else {
        // A value stored through the pointer.
        const int32_t marker = MarkerOf(dst);
        if (marker == KoDimList::kVariable) {
            const std::string TD = ElementAddress(m, dst, "addDD", D);
            if (!TD.empty()) Put("moveDI", {S, TD});
        } else if (marker == KoDimList::kConstant || pair32) {
            m.Invalid();  // a constant subscript on a word pointer is not applied
        } else if (word) {
            Put("moveDD", {S, D});
        }
    }
}

// Stores the address of an array or pointer element: OFFSET of the name plus the computed
// subscript. A word destination takes it from a data-area source. A pair destination takes it from
// a P-area source, with its high word zeroed.
void KoCodeGen::MoveElementAddressIntoPointer(const KoMoveOperands& m) {
    KoYYSTYPE* src = m.src;
    KoYYSTYPE* dst = m.dst;
    if (!(src->typeWord & (kTypePointer | kTypeArray))) {
        m.Invalid();
        return;
    }
    const std::string TS = ArrayElementAddress(m, src, m.S);
    if (TS.empty()) return;
    if (dst->areaWord & kDataAreas) {
        if (src->areaWord & kDataAreas) Put("moveDD", {TS, m.D});
    } else if ((dst->areaWord & kParamAreas) && (src->areaWord & kParamAreas)) {
        Put("moveAD", {"#$0", HighWord(m.D)});
        Put("moveDD", {TS, LowWord(m.D)});
    }
}

// A P pointer is copied as two words and a word pointer as one. A mixed pair of areas emits
// nothing.
void KoCodeGen::CopyPointer(const KoMoveOperands& m) {
    KoYYSTYPE* src = m.src;
    KoYYSTYPE* dst = m.dst;
    // Elements reached through pointers are not copied this way.
    if (HasSubscript(src) || HasSubscript(dst)) {
        m.Invalid();
        return;
    }
    const bool pSource = (src->areaWord & kParamAreas) != 0;
    const bool pDestination = (dst->areaWord & kParamAreas) != 0;
    if (pSource && pDestination) {
        Put("moveDD", {HighWord(m.S), HighWord(m.D)});
        Put("moveDD", {LowWord(m.S), LowWord(m.D)});
    } else if ((src->areaWord & kDataAreas) && (dst->areaWord & kDataAreas)) {
        Put("moveDD", {m.S, m.D});
    }
}

void KoCodeGen::MoveThroughPointer(const KoMoveOperands& m) {
    KoYYSTYPE* src = m.src;
    const std::string& S = m.S;
    const std::string& D = m.D;
    const bool wideSource = m.wideSource;
    const bool wideDestination = m.wideDestination;
    const std::string cnv = m.cnv + "DD32";
    // P areas are checked first, so a node in both kinds of area is read as a P pointer.
    const bool pPointer = (src->areaWord & kParamAreas) != 0;
    const bool wordPointer = !pPointer && (src->areaWord & kDataAreas) != 0;
    auto invalid = [&] { m.Invalid(); };
    const int32_t marker = MarkerOf(src);

    // The subscript first.
    std::string TS;
    if (marker == KoDimList::kConstant) {
        if (wordPointer) {
            invalid();  // what a constant subscript on a word pointer reads is not settled
            return;
        }
    } else if (marker == KoDimList::kVariable) {
        KoYYSTYPE* expression = SubscriptOf(src);
        if (!expression || !expression->var) {
            invalid();
            return;
        }
        KoVarItem* item = expression->var;
        // The warning is given once per variable, since the variable is then marked initialized.
        // Parameters and extern variables are exempt.
        if (!item->IsInitialized() && !(item->areaWord & kAreaParam) && !(item->storageWord & kStoreExtern)) {
            expression->WarningName(kMsgNotInitialized);
            item->SetInitialized();
        }
        if (expression->left || expression->right) Gen(expression);
        // For a word pointer whose subscript has a variable-reference left child, that child's
        // value is copied into the subscript variable before use.
        if (wordPointer && expression->left && expression->left->kind == kKindVarRef) {
            uint32_t typeWord = 0;
            std::string text;
            GetOperand(expression->left.get(), typeWord, text);
            Put("moveDD", {text, SubscriptText(expression)});
        }
        TS = SubscriptText(expression);
    } else if (pPointer) {
        invalid();  // a P pointer is read with a subscript only
        return;
    }
    // Reading 32 bits through either kind of pointer into 16 bits is rejected.
    if (wideSource && !wideDestination) {
        invalid();
        return;
    }
    // The constant subscript is the list's product, or 0 without a list.
    const uint32_t k = src->dims ? static_cast<uint32_t>(src->dims->product) : 0;
    if (pPointer) {
        if (marker == KoDimList::kConstant) {
            if (!wideSource && !wideDestination) {
                // A constant subscript is first loaded into D (or D's low word), which then serves
                // as the index operand of the P read.
                Put("moveAD", {HexImmediate(k, 0), D});
                Put("movePD", {S, D, D});
            } else if (!wideSource) {
                Put("moveAD", {HexImmediate(k, 0), D});
                Put("movePD", {S, D, LowWord(D)});
                // The 16-bit value read into D's low word is widened into all of D by the source's
                // sign.
                Put(cnv, {LowWord(D), D});
            } else {
                Put("moveAD", {HexImmediate(k, 0), LowWord(D)});
                Put("movePD32", {S, LowWord(D), D});
            }
        } else if (!wideSource && !wideDestination) {
            Put("movePD", {S, TS, D});
        } else if (!wideSource) {
            Put("movePD", {S, TS, LowWord(D)});
            Put(cnv, {LowWord(D), D});
        } else {
            Put("movePD32", {S, TS, D});
        }
        return;
    }
    // A source in neither kind of area emits nothing.
    if (!wordPointer) return;
    if (marker == KoDimList::kVariable) {
        // As with an array element: the pointer is added into the subscript variable, then the
        // value is read indirectly through it.
        Put("addDD", {S, TS});
        if (!wideSource && !wideDestination) {
            Put("moveID", {TS, D});
        } else if (!wideSource) {
            Put("moveID", {TS, TS});
            Put(cnv, {TS, D});
        } else {
            Put("moveID", {TS, HighWord(D)});
            Put("addAD", {"#$1", TS});
            Put("moveID", {TS, LowWord(D)});
        }
    } else if (!wideSource && !wideDestination) {
        Put("moveDD", {S, D});
    } else {
        invalid();  // what a word pointer read into 32 bits gives is not settled
    }
}
