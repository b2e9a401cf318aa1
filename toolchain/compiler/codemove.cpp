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

constexpr uint32_t kDataAreas = kAreaLocal | kAreaGlobal | kAreaStatus | kAreaDblock;  // word pointers
constexpr uint32_t kParamAreas = kAreaParam | kAreaArgument;                           // P pointers

// The size and sign code of an operand: 0x0A, 0x12, 0x0C or 0x14.
int SizeCode(uint32_t typeWord) {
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
    return node && node->dims ? node->dims->state : 0;
}

bool HasSubscript(const KoYYSTYPE* node) {
    const int32_t marker = MarkerOf(node);
    return marker == KoDimList::kConstant || marker == KoDimList::kVariable;
}

// The expression of a computed subscript, or none.
KoYYSTYPE* SubscriptOf(const KoYYSTYPE* node) {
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

void KoCodeGen::Move(KoYYSTYPE* dst, KoYYSTYPE* src) {
    if (!dst || !src) return;
    // A chained assignment reads the variable that the inner one wrote.
    if (src->classWord & kClassAssign) {
        if (KoVarItem* item = src->assigned ? src->assigned : src->var) src->SetVariable(item);
    }
    uint32_t sourceType = 0;
    uint32_t destinationType = 0;
    std::string S;
    std::string D;
    const int sourceClass = GetOperand(src, sourceType, S);
    const int destinationClass = GetOperand(dst, destinationType, D);
    const int sourceCode = SizeCode(sourceType);
    const int destinationCode = SizeCode(destinationType);
    const bool wideSource = IsWide(sourceCode);
    const bool wideDestination = IsWide(destinationCode);
    const std::string cnv = IsUnsignedCode(sourceCode) ? "cnvu" : "cnvs";
    if (dst->kind != kKindTemporary && wideSource && !wideDestination) src->WarningName(kMsgConversion);

    auto invalid = [&] { dst->Error(kMsgInvalidAssignment); };
    // The subscript of an element, its code written and the element's address
    // formed in it (`mnemonic base, subscript`): `addAD OFFSET array, ...` for
    // an array, `addDD pointer, ...` for a word pointer. Empty text (1046)
    // when the subscript is missing.
    auto prepare = [&](KoYYSTYPE* node, const char* mnemonic, const std::string& base) -> std::string {
        KoYYSTYPE* expression = SubscriptOf(node);
        if (!expression || !expression->var) {
            invalid();
            return std::string();
        }
        Gen(expression);
        const std::string text = SubscriptText(expression);
        Put(mnemonic, {base, text});
        return text;
    };
    auto prepareIndexed = [&](KoYYSTYPE* node, const std::string& name) {
        return prepare(node, "addAD", Offset(name));
    };

    const uint32_t n = src->value;
    const int pair = sourceClass * 256 + destinationClass;
    switch (pair) {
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

        case kConstant * 256 + kDirect: {
            const uint32_t w = IsUnsignedCode(sourceCode) ? (n & 0xFFFF) : SignExtend16(n);
            const uint32_t v = wideSource ? n : w;
            if (n == 0) {
                Put(wideDestination ? "subDD32" : "subDD", {D, D});
            } else if (wideDestination) {
                Put("moveAD", {HexImmediate(v, 0), LowWord(D)});
                Put("moveAD", {HexImmediate(v, 1), HighWord(D)});
            } else if (wideSource) {
                Put("moveAD", {HexImmediate(n, 0), D});
            } else {
                Put("moveAD", {S, D});
            }
            break;
        }
        case kConstant * 256 + kIndexed: {
            const std::string TD = prepareIndexed(dst, D);
            if (TD.empty()) break;
            const uint32_t v = wideSource ? n : (IsUnsignedCode(sourceCode) ? (n & 0xFFFF) : SignExtend16(n));
            if (wideDestination) {
                Put("moveAI", {HexImmediate(v, 1), TD});
                Put("addAD", {"#$1", TD});
                Put("moveAI", {HexImmediate(v, 0), TD});
            } else if (wideSource) {
                Put("moveAI", {HexImmediate(n, 0), TD});
            } else {
                Put("moveAI", {S, TD});
            }
            break;
        }
        case kResource * 256 + kDirect:
            if (wideSource) break;
            if (wideDestination) {
                Put("moveAD", {S, LowWord(D)});
                Put("moveAD", {"#$0", HighWord(D)});
            } else {
                Put("moveAD", {S, D});
            }
            break;
        case kResource * 256 + kIndexed: {
            const std::string TD = prepareIndexed(dst, D);
            if (TD.empty() || wideSource) break;
            if (wideDestination) {
                Put("moveAI", {"#$0", TD});
                Put("addAD", {"#$1", TD});
            }
            Put("moveAI", {S, TD});
            break;
        }
        case kDirect * 256 + kDirect:
            if (!wideSource && !wideDestination) {
                Put("moveDD", {S, D});
            } else if (!wideSource) {
                Put(cnv + "DD32", {S, D});
            } else if (!wideDestination) {
                Put("moveDD", {LowWord(S), D});
            } else {
                Put("moveDD", {LowWord(S), LowWord(D)});
                Put("moveDD", {HighWord(S), HighWord(D)});
            }
            break;
        case kDirect * 256 + kIndexed: {
            const std::string TD = prepareIndexed(dst, D);
            if (TD.empty()) break;
            if (!wideSource && !wideDestination) {
                Put("moveDI", {S, TD});
            } else if (!wideSource) {
                Put(cnv + "DI32", {S, TD});
            } else if (!wideDestination) {
                Put("moveDI", {LowWord(S), TD});
            } else {
                Put("moveDI", {HighWord(S), TD});
                Put("addAD", {"#$1", TD});
                Put("moveDI", {LowWord(S), TD});
            }
            break;
        }
        case kIndexed * 256 + kDirect: {
            const std::string TS = prepareIndexed(src, S);
            if (TS.empty()) break;
            if (!wideSource && !wideDestination) {
                Put("moveID", {TS, D});
            } else if (!wideSource) {
                Put("moveID", {TS, TS});
                Put(cnv + "DD32", {TS, D});
            } else if (!wideDestination) {
                Put("addAD", {"#$1", TS});
                Put("moveID", {TS, D});
            } else {
                Put("moveID", {TS, HighWord(D)});
                Put("addAD", {"#$1", TS});
                Put("moveID", {TS, LowWord(D)});
            }
            break;
        }
        case kIndexed * 256 + kIndexed: {
            const std::string TS = prepareIndexed(src, S);
            if (TS.empty()) break;
            const std::string TD = prepareIndexed(dst, D);
            if (TD.empty()) break;
            if (!wideSource && !wideDestination) {
                Put("moveII", {TS, TD});
            } else if (!wideSource) {
                Put(cnv + "II32", {TS, TD});
            } else if (!wideDestination) {
                Put("addAD", {"#$1", TS});
                Put("moveII", {TS, TD});
            } else {
                Put("moveII", {TS, TD});
                Put("addAD", {"#$1", TS});
                Put("addAD", {"#$1", TD});
                Put("moveII", {TS, TD});
            }
            break;
        }

        case kConstant * 256 + kPointer: {
            // A constant stored through a word pointer.
            if (!(dst->areaWord & kDataAreas)) break;
            if (n > 0xFFFF && (destinationType & kType32)) src->WarningName(kMsgConversion);
            const int32_t marker = MarkerOf(dst);
            if (marker == KoDimList::kConstant) {
                invalid();  // a constant subscript on a word pointer is not applied
            } else if (marker == KoDimList::kVariable) {
                const std::string TD = prepare(dst, "addDD", D);
                if (!TD.empty()) Put("moveAI", {S, TD});
            } else if (marker == 0) {
                if (n != 0) {
                    Put("moveAD", {S, D});
                } else {
                    Put("subDD", {D, D});
                }
            }
            break;
        }
        case kDirect * 256 + kPointer: {
            if (!src->var) {
                invalid();
                break;
            }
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
                if (HasSubscript(src) && !(src->typeWord & kTypePointer)) {
                    invalid();
                } else {
                    address(false);
                }
            } else if (src->typeWord & kTypePointer) {
                address(true);
            } else if (src->var->typeWord & kTypePointer) {
                if (pair32 && (area & kParamAreas)) {
                    Put("moveDD", {HighWord(S), HighWord(D)});
                    Put("moveDD", {LowWord(S), LowWord(D)});
                }
            } else {
                // A value stored through the pointer.
                const int32_t marker = MarkerOf(dst);
                if (marker == KoDimList::kVariable) {
                    const std::string TD = prepare(dst, "addDD", D);
                    if (!TD.empty()) Put("moveDI", {S, TD});
                } else if (marker == KoDimList::kConstant || pair32) {
                    invalid();  // a constant subscript on a word pointer is not applied
                } else if (word) {
                    Put("moveDD", {S, D});
                }
            }
            break;
        }
        case kIndexed * 256 + kPointer: {
            // The address of an array element into the pointer.
            if (!(src->typeWord & (kTypePointer | kTypeArray))) {
                invalid();
                break;
            }
            const std::string TS = prepareIndexed(src, S);
            if (TS.empty()) break;
            if (dst->areaWord & kDataAreas) {
                if (src->areaWord & kDataAreas) Put("moveDD", {TS, D});
            } else if ((dst->areaWord & kParamAreas) && (src->areaWord & kParamAreas)) {
                Put("moveAD", {"#$0", HighWord(D)});
                Put("moveDD", {TS, LowWord(D)});
            }
            break;
        }
        case kPointer * 256 + kPointer: {
            // Copying one pointer into another; elements reached through
            // pointers are not copied this way.
            if (HasSubscript(src) || HasSubscript(dst)) {
                invalid();
                break;
            }
            const bool pSource = (src->areaWord & kParamAreas) != 0;
            const bool pDestination = (dst->areaWord & kParamAreas) != 0;
            if (pSource && pDestination) {
                Put("moveDD", {HighWord(S), HighWord(D)});
                Put("moveDD", {LowWord(S), LowWord(D)});
            } else if ((src->areaWord & kDataAreas) && (dst->areaWord & kDataAreas)) {
                Put("moveDD", {S, D});
            }
            break;
        }
        case kPointer * 256 + kDirect:
            MoveThroughPointer(dst, src, S, D, sourceCode, destinationCode);
            break;
        default:
            invalid();
            break;
    }
    OutCode();
}

void KoCodeGen::MoveThroughPointer(KoYYSTYPE* dst, KoYYSTYPE* src, const std::string& S, const std::string& D,
                                   int sourceCode, int destinationCode) {
    const bool wideSource = IsWide(sourceCode);
    const bool wideDestination = IsWide(destinationCode);
    const std::string cnv = IsUnsignedCode(sourceCode) ? "cnvuDD32" : "cnvsDD32";
    const bool pPointer = (src->areaWord & kParamAreas) != 0;
    const bool wordPointer = !pPointer && (src->areaWord & kDataAreas) != 0;
    auto invalid = [&] { dst->Error(kMsgInvalidAssignment); };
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
        if (!item->IsInitialized() && !(item->areaWord & kAreaParam) && !(item->storageWord & kStoreExtern)) {
            expression->WarningName(kMsgNotInitialized);
            item->SetInitialized();
        }
        if (expression->left || expression->right) Gen(expression);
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
    if (wideSource && !wideDestination) {
        invalid();
        return;
    }
    const uint32_t k = src->dims ? static_cast<uint32_t>(src->dims->product) : 0;
    if (pPointer) {
        if (marker == KoDimList::kConstant) {
            if (!wideSource && !wideDestination) {
                Put("moveAD", {HexImmediate(k, 0), D});
                Put("movePD", {S, D, D});
            } else if (!wideSource) {
                Put("moveAD", {HexImmediate(k, 0), D});
                Put("movePD", {S, D, LowWord(D)});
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
    if (!wordPointer) return;
    if (marker == KoDimList::kVariable) {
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
