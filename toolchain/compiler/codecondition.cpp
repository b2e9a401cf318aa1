// Conditions of the emitter: the compare that sets the flag word, and the
// conditional jump on a bit test, on the flag word or on a constant.
#include <string>

#include "toolchain/compiler/buildhelpers.h"
#include "toolchain/compiler/kocodegen.h"
#include "toolchain/compiler/kocompiler.h"
#include "toolchain/compiler/kofuncitem.h"
#include "toolchain/compiler/komessages.h"
#include "toolchain/compiler/kovaritem.h"
#include "toolchain/compiler/kowords.h"
#include "toolchain/compiler/koyystype.h"

namespace {

// Size and sign codes of a compare operand: the width and sign bits of its
// type word (0x0A 16-bit signed, 0x12 16-bit unsigned, 0x0C and 0x14 32-bit).
int CodeOf(uint32_t typeWord) {
    return static_cast<int>(typeWord & 0x1F);
}
bool IsCode(int code) {
    // Any other code, such as one missing a size bit, leaves Compare choosing no mnemonic, so only
    // OutCode runs.
    return code == 0x0A || code == 0x12 || code == 0x0C || code == 0x14;
}
bool IsWideCode(int code) {
    return (code & kType32) != 0;
}
bool IsSignedCode(int code) {
    return (code & kTypeSigned) != 0;
}

// A 16-bit scalar: no type bit outside 0x7B (no 32-bit, array, pointer, reference).
bool IsWordScalar(uint32_t typeWord) {
    // For example, 0x0A passes because it has no bit outside 0x7B, while 0x0C fails because its
    // bit 0x04 lies outside 0x7B.
    return (typeWord & ~0x7Bu) == 0;
}

bool IsAssignment(const KoYYSTYPE* node) {
    // An assignment is a plain '=', any token from kTokMulAssign through kTokOrAssign, or a node
    // flagged kClassAssign. The range test relies on those compound tokens being numbered in a
    // row.
    return node->kind == '=' || (node->kind >= kTokMulAssign && node->kind <= kTokOrAssign) ||
           (node->classWord & kClassAssign);
}

// The operators whose value a condition tests against zero.
bool IsOtherOperator(int32_t kind) {
    // Each listed kind yields a computed value. TestAndJump compares that value with zero rather
    // than reading a flag word.
    switch (kind) {
        case '!':
        case '%':
        case '&':
        case '*':
        case '+':
        case '-':
        case '/':
        case '^':
        case '|':
        case '~':
        case kTokIncrement:
        case kTokDecrement:
        case kTokShiftLeft:
        case kTokShiftRight:
        case kTokAndAnd:
        case kTokOrOr:
            return true;
        default:
            return false;
    }
}

}  // namespace

// '==' and '!=' both fall to FLAG_EQ. TestAndJump and UnaryOp handle '!=' by inverting the sense,
// not by a mask of its own.
const char* FlagMaskOf(int32_t kind) {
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

// Compare has three shapes. A variable node or a call result is compared with the constant "#$0"
// at its own type. Any other node compares its left child with its right child. The children are
// moved out of node before their operands are read.
void KoCodeGen::Compare(KoYYSTYPE* node) {
    if (!node) return;
    OutLine(node->line);
    KoNodePtr left = std::move(node->left);
    KoNodePtr right = std::move(node->right);
    uint32_t leftType = 0;
    uint32_t rightType = 0;
    std::string leftText;
    std::string rightText = "#$0";
    int leftClass = kNone;
    int rightClass = kConstant;
    const KoYYSTYPE* rightNode = nullptr;
    // rightType copies leftType, so the zero constant always passes IsCode when the variable's
    // code does.
    if (node->IsVariableNode()) {
        leftClass = GetOperand(node, leftType, leftText);
        rightType = leftType;
    } else if (node->kind == kKindCall) {
        if (!node->func || !node->func->result) {
            node->Error(kMsgCannotReturn);
            return;
        }
        // A temporary node over the call's result variable, so GetOperand can name that variable
        // like any other operand.
        KoYYSTYPE result(node, node->func->result.get(), false);
        leftClass = GetOperand(&result, leftType, leftText);
        rightType = leftType;
    } else {
        leftClass = GetOperand(left.get(), leftType, leftText);
        rightClass = GetOperand(right.get(), rightType, rightText);
        rightNode = right.get();
    }
    const int l = CodeOf(leftType);
    const int r = CodeOf(rightType);
    const char* mnemonic = nullptr;
    bool narrows = false;
    // Only a direct left operand is compared. Against a constant, a DA form is used at the left's
    // width. Against a direct operand, a DD form is used only when both widths match. Any other
    // pair, such as a 16-bit and a 32-bit variable, emits no compare.
    if (IsCode(l) && IsCode(r)) {
        // Signed only when both operands are; the width is the left operand's.
        const bool bothSigned = IsSignedCode(l) && IsSignedCode(r);
        if (leftClass == kDirect && rightClass == kConstant) {
            if (IsWideCode(l)) {
                mnemonic = bothSigned ? "cmpsDA32" : "cmpuDA32";
            } else {
                mnemonic = bothSigned ? "cmpsDA" : "cmpuDA";
                // A 16-bit left against a 32-bit constant narrows the constant and is the only
                // case that warns.
                narrows = IsWideCode(r);
            }
        } else if (leftClass == kDirect && rightClass == kDirect && IsWideCode(l) == IsWideCode(r)) {
            if (IsWideCode(l)) {
                mnemonic = bothSigned ? "cmpsDD32" : "cmpuDD32";
            } else {
                mnemonic = bothSigned ? "cmpsDD" : "cmpuDD";
            }
        }
    }
    // rightNode is set only in the two-child branch, so the comparisons with zero never warn.
    if (narrows && rightNode) rightNode->WarningName(kMsgConversion);
    if (mnemonic) Put(mnemonic, {leftText, rightText});
    OutCode();
}

// The jump is taken when the condition's truth equals whenTrue. The defaults (flag word, FLAG_EQ,
// sense false) fit a Compare against zero: a set EQ flag means the value was zero, that is, false.
void KoCodeGen::TestAndJump(KoYYSTYPE* c, KoYYSTYPE* target, bool whenTrue) {
    const std::string label = LabelText(target);
    std::string operand = "PTR MEM_FLAGS";
    std::string mask = "FLAG_EQ";
    bool sense = false;
    uint32_t typeWord = 0;
    if (!c) {
        compiler_->ErrorText("TestAndJump", kMsgInvalidOpcode);
        return;
    }
    if (c->IsVariableNode()) {
        // A 16-bit scalar is tested directly with mask "#$FFFF" and sense true, with no compare.
        // Wider values go through Compare and keep the flag-word defaults.
        if (IsWordScalar(c->typeWord)) {
            OutLine(c->line);
            GetOperand(c, typeWord, operand);
            mask = "#$FFFF";
            sense = true;
        } else {
            Compare(c);
        }
    } else if (c->kind == kKindCall) {
        const KoVarItem* result = c->func ? c->func->result.get() : nullptr;
        if (!result) {
            c->Error(kMsgCannotReturn);
            return;
        }
        if (IsWordScalar(result->typeWord)) {
            OutLine(c->line);
            operand = result->GetAsmName(-1);
            mask = "#$FFFF";
            sense = true;
        } else {
            Compare(c);
        }
    } else if (c->kind == kKindBitTest) {
        OutLine(c->line);
        GetOperand(c->left.get(), typeWord, operand);
        // The mask is the right child's value as an immediate, or 0 when the node has no right
        // child.
        mask = HexImmediate(c->right ? c->right->value : 0, 0);
        sense = true;
    } else if (IsComparisonKind(c->kind) && !(c->classWord & kClassAssign)) {
        Compare(c);
        mask = FlagMaskOf(c->kind);
        // '!=' uses FLAG_EQ with sense false. For example, "a != b" with whenTrue true gives
        // whenTrue != sense and so "tanitjmpDA".
        sense = c->kind != kTokNotEqual;
    } else if (IsAssignment(c) || IsOtherOperator(c->kind)) {
        if (IsAssignment(c)) c->Warning(kMsgPossibleAssignment);
        std::string text;
        // When the node gives no operand of its own but is flagged as an assignment, the variable
        // it assigned (or else its var) is read instead.
        int cls = GetOperand(c, typeWord, text);
        KoVarItem* assigned = c->assigned ? c->assigned : c->var;
        if (cls == kNone && (c->classWord & kClassAssign) && assigned) {
            KoYYSTYPE variable(c, assigned, false);
            cls = GetOperand(&variable, typeWord, text);
        }
        // Only a direct value is compared with zero. The jump then uses the flag-word defaults.
        if (cls == kDirect) Put((typeWord & kType32) ? "cmpuDA32" : "cmpuDA", {text, "#$0"});
        OutCode();
    } else if (c->kind == kTokConstant) {
        // A constant condition emits no test. For example, with value 1, whenTrue true emits an
        // unconditional jmpr and whenTrue false emits nothing.
        const bool holds = c->value != 0;
        c->WarningName(holds ? kMsgAlwaysTrue : kMsgAlwaysFalse);
        if (holds == whenTrue) PutNow("jmpr", {label});
        return;
    } else {
        compiler_->ErrorText("TestAndJump", kMsgInvalidOpcode);
        return;
    }
    // The instruction is chosen by whether the requested truth matches the sense of the mask test.
    PutNow(whenTrue == sense ? "tobitjmpDA" : "tanitjmpDA", {operand, mask, label});
}
