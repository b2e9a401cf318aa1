// Operators: the lines of two-operand and one-operand operator nodes, which
// compute in place, and the write-back of an updated array element.
#include <string>

#include "toolchain/compiler/kocodegen.h"
#include "toolchain/compiler/komessages.h"
#include "toolchain/compiler/kowords.h"
#include "toolchain/compiler/koyystype.h"

namespace {

std::string Low(const std::string& text) {
    return "LOW " + text;
}
std::string High(const std::string& text) {
    return "HIGH " + text;
}

// The flag mask that a comparison value reads.
const char* FlagOf(int32_t kind) {
    switch (kind) {
        case '<':
            return "FLAG_LT";
        case '>':
            return "FLAG_GT";
        case kTokLessEqual:
            return "FLAG_LE";
        case kTokGreaterEqual:
            return "FLAG_GE";
        default:
            return "FLAG_EQ";
    }
}

}  // namespace

void KoCodeGen::BinaryOp(KoYYSTYPE* node) {
    if (!node) return;
    OutLine(node->line);
    KoNodePtr left = std::move(node->left);
    KoNodePtr right = std::move(node->right);
    uint32_t typeWord = 0;
    std::string L;
    std::string R;
    const int leftClass = GetOperand(left.get(), typeWord, L);
    const int rightClass = GetOperand(right.get(), typeWord, R);
    const bool wide = (node->typeWord & kType32) != 0;
    const bool isUnsigned = (node->typeWord & kTypeUnsigned) != 0;
    const bool direct = leftClass == kDirect && rightClass == kDirect;
    const bool immediate = leftClass == kDirect && rightClass == kConstant;
    const uint32_t n = immediate ? right->value : 0;
    bool skip = false;
    bool flush = true;

    // "&", "|" and "^" with a constant: one line per word that the constant
    // changes; a neutral constant writes nothing.
    auto logical = [&](const char* withVariable, const char* withConstant, uint32_t neutral) {
        if (direct) {
            if (wide) {
                Put(withVariable, {Low(R), Low(L)});
                Put(withVariable, {High(R), High(L)});
            } else {
                Put(withVariable, {R, L});
            }
        } else if (immediate) {
            if (!wide) {
                if (n == neutral) {
                    skip = true;
                } else {
                    Put(withConstant, {R, L});
                }
                return;
            }
            const bool low = (n & 0xFFFF) != neutral;
            const bool high = (n >> 16) != neutral;
            if (low) PutNow(withConstant, {HexImmediate(n, 0), Low(L)});
            if (high) PutNow(withConstant, {HexImmediate(n, 1), High(L)});
            skip = !low && !high;
            flush = false;
        }
    };

    switch (node->kind) {
        case '+':
            if (direct) {
                Put(wide ? "addDD32" : "addDD", {R, L});
            } else if (immediate) {
                if (n == 0) {
                    skip = true;
                } else {
                    Put(wide ? "addAD32" : "addAD", {R, L});
                }
            }
            break;
        case '-':
            if (direct) {
                Put(wide ? "subDD32" : "subDD", {L, R});
            } else if (immediate) {
                if (n == 0) {
                    skip = true;
                } else {
                    Put(wide ? "subDA32" : "subDA", {L, R});
                }
            }
            break;
        case '*':
            if (direct) {
                const char* mnemonic =
                    isUnsigned ? (wide ? "muluDD32" : "muluDD") : (wide ? "mulsDD32" : "mulsDD");
                Put(mnemonic, {R, L, L});
            }
            break;
        case '/':
            if (direct) {
                const char* mnemonic =
                    isUnsigned ? (wide ? "divuDD32" : "divuDD") : (wide ? "divsDD32" : "divsDD");
                Put(mnemonic, {L, L, R});
            }
            break;
        case '%': {
            // The remainder lands in the node's own operand, cleared first.
            uint32_t ownType = 0;
            std::string N;
            GetOperand(node, ownType, N);
            if (wide) {
                PutNow("moveAD", {"#$0", Low(N)});
                PutNow("moveAD", {"#$0", High(N)});
            } else {
                PutNow("moveAD", {"#$0", N});
            }
            if (direct) {
                const char* mnemonic =
                    isUnsigned ? (wide ? "divuDD32" : "divuDD") : (wide ? "divsDD32" : "divsDD");
                Put(mnemonic, {N, L, R});
            }
            break;
        }
        case '&':
            logical("andDD", "andAD", 0xFFFF);
            break;
        case '|':
            logical("orDD", "orAD", 0);
            break;
        case '^':
            logical("xorDD", "xorAD", 0);
            break;
        case kTokShiftLeft:
            if (direct) Put(wide ? "shiftlDD32" : "shiftlDD", {L, wide ? Low(R) : R});
            break;
        case kTokShiftRight:
            if (direct) Put(wide ? "shiftrDD32" : "shiftrDD", {L, wide ? Low(R) : R});
            break;
        default:
            break;
    }
    if (!skip) {
        if (flush) OutCode();
        std::string scratch = R;
        LoadIndex(wide, left.get(), L, scratch);
    }
    right.reset();
    left.reset();
}

void KoCodeGen::UnaryOp(KoYYSTYPE* node) {
    if (!node) return;
    OutLine(node->line);
    KoNodePtr operand = std::move(node->right);
    if (!operand) return;
    uint32_t typeWord = 0;
    std::string O;
    const bool direct = GetOperand(operand.get(), typeWord, O) == kDirect;
    const bool wide = (node->typeWord & kType32) != 0;
    bool skip = false;
    switch (node->kind) {
        case '+':
            skip = direct;
            break;
        case '-':
            if (direct) Put(wide ? "negD32" : "negD", {O});
            break;
        case '~':
            if (direct && wide) {
                Put("xorAD", {HexImmediate(0xFFFF, 0), Low(O)});
                Put("xorAD", {HexImmediate(0xFFFF, 0), High(O)});
            } else if (direct) {
                Put("xorAD", {HexImmediate(0xFFFF, 0), O});
            }
            break;
        case kKindCompareValue: {
            // 1 or 0 from the flags of the comparison; "!=" is the negation of "==".
            uint32_t ownType = 0;
            std::string N;
            GetOperand(node, ownType, N);
            Compare(operand.get());
            Put("setcdAD", {"PTR MEM_FLAGS", FlagOf(operand->kind), N});
            if (operand->kind == kTokNotEqual) {
                OutCode();
                Compare(node);
                Put("setcdAD", {"PTR MEM_FLAGS", "FLAG_EQ", N});
            }
            break;
        }
        default:
            break;
    }
    if (!skip) {
        OutCode();
        std::string scratch;
        LoadIndex(wide, operand.get(), O, scratch);
    }
}

void KoCodeGen::LoadIndex(bool wide, KoYYSTYPE* operand, const std::string& text, std::string& scratch) {
    uint32_t typeWord = 0;
    KoYYSTYPE* address = operand ? operand->left.get() : nullptr;
    GetOperand(address, typeWord, scratch);
    if (!operand || !(operand->opFlags & kOpAssignTarget)) return;
    if (!address) {
        // An element read through a P pointer cannot be stored back.
        operand->Error(kMsgInvalidAssignment);
        return;
    }
    if ((address->kind == kKindVarRef || address->kind == kKindVarArg) && address->dims &&
        address->dims->state == KoDimList::kConstant) {
        // An element with a constant subscript is a direct operand.
        if (wide) {
            Put("moveDD", {Low(text), Low(scratch)});
            Put("moveDD", {High(text), High(scratch)});
        } else {
            Put("moveDD", {text, scratch});
        }
    } else if (wide) {
        Put("moveDI", {Low(text), scratch});
        Put("subDA", {scratch, "#$1"});
        Put("moveDI", {High(text), scratch});
    } else {
        Put("moveDI", {text, scratch});
    }
    OutCode();
}
