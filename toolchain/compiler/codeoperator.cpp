// Operators: the lines of two-operand and one-operand operator nodes, which
// compute in place, and the write-back of an updated array element.
#include <string>

#include "toolchain/compiler/kocodegen.h"
#include "toolchain/compiler/komessages.h"
#include "toolchain/compiler/kowords.h"
#include "toolchain/compiler/koyystype.h"

// Computes in place into the left operand L, at the width and sign of the node's own type. Only a
// direct pair or a direct-with-constant pair emits lines; other classes emit nothing. LoadIndex
// then writes L back when the left operand is an assigned element.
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
    // flush becomes false when the lines were already put with PutNow, so OutCode is not run
    // again.
    bool flush = true;

    // "&", "|" and "^" with a constant: one line per word that the constant
    // changes; a neutral constant writes nothing.
    auto logical = [&](const char* withVariable, const char* withConstant, uint32_t neutral) {
        if (direct) {
            if (wide) {
                Put(withVariable, {LowWord(R), LowWord(L)});
                Put(withVariable, {HighWord(R), HighWord(L)});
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
            if (low) PutNow(withConstant, {HexImmediate(n, 0), LowWord(L)});
            if (high) PutNow(withConstant, {HexImmediate(n, 1), HighWord(L)});
            skip = !low && !high;
            flush = false;
        }
    };

    switch (node->kind) {
        case '+':
        case '-': {
            // addDD R, L and addAD n, L; subDD L, R and subDA L, n. Adding or
            // subtracting 0 writes nothing.
            const bool add = node->kind == '+';
            if (direct) {
                Put(add ? (wide ? "addDD32" : "addDD") : (wide ? "subDD32" : "subDD"),
                    {add ? R : L, add ? L : R});
            } else if (immediate && n == 0) {
                // For example, "x + 0" sets skip, so neither OutCode nor the write-back runs.
                skip = true;
            } else if (immediate) {
                Put(add ? (wide ? "addAD32" : "addAD") : (wide ? "subDA32" : "subDA"),
                    {add ? R : L, add ? L : R});
            }
            break;
        }
        // Multiplication, division, remainder and shifts emit lines only for two direct operands.
        // A constant right operand emits nothing for them.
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
                // The clearing is put with PutNow, so it goes out before the division that is
                // still pending.
                PutNow("moveAD", {"#$0", LowWord(N)});
                PutNow("moveAD", {"#$0", HighWord(N)});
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
            // A 32-bit shift takes its count from the low word of R.
            if (direct) Put(wide ? "shiftlDD32" : "shiftlDD", {L, wide ? LowWord(R) : R});
            break;
        case kTokShiftRight:
            if (direct) Put(wide ? "shiftrDD32" : "shiftrDD", {L, wide ? LowWord(R) : R});
            break;
        default:
            break;
    }
    if (!skip) {
        if (flush) OutCode();
        std::string scratch = R;
        // scratch starts as R, but LoadIndex always overwrites it with the left operand's address
        // text.
        LoadIndex(wide, left.get(), L, scratch);
    }
    right.reset();
    left.reset();
}

// The operand is the right child. '+' on a direct operand changes nothing, so it skips OutCode and
// the write-back. For 32 bits, '~' flips each word by xor with 0xFFFF.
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
                Put("xorAD", {HexImmediate(0xFFFF, 0), LowWord(O)});
                Put("xorAD", {HexImmediate(0xFFFF, 0), HighWord(O)});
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
            // N receives the flag selected by the comparison's mask. For '!=', that is FLAG_EQ, so
            // N first holds the '==' result.
            Put("setcdAD", {"PTR MEM_FLAGS", FlagMaskOf(operand->kind), N});
            if (operand->kind == kTokNotEqual) {
                // The first setting is written out before the node itself is compared, and FLAG_EQ
                // of that second compare is stored into N.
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

// Writes a computed value back into the element it came from. operand->left is the element's
// address node, and scratch always receives its text. Nothing is stored unless the operand carries
// kOpAssignTarget.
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
            Put("moveDD", {LowWord(text), LowWord(scratch)});
            Put("moveDD", {HighWord(text), HighWord(scratch)});
        } else {
            Put("moveDD", {text, scratch});
        }
    } else if (wide) {
        // The low word goes to scratch and the high word one address below, matching the
        // high-word-first layout used by Move.
        Put("moveDI", {LowWord(text), scratch});
        Put("subDA", {scratch, "#$1"});
        Put("moveDI", {HighWord(text), scratch});
    } else {
        Put("moveDI", {text, scratch});
    }
    OutCode();
}
