// Helpers of the parser tests: a parse of a text in memory whose finished
// items are written down as compact text instead of generated.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "tests/compiler/compilertest.h"
#include "toolchain/compiler/kocparser.h"
#include "toolchain/compiler/kofuncitem.h"
#include "toolchain/compiler/kolabitem.h"
#include "toolchain/compiler/kotypes.h"
#include "toolchain/compiler/kovaritem.h"
#include "toolchain/compiler/kowords.h"
#include "toolchain/compiler/koyystype.h"

// This is declared ahead because DumpNode and DumpChain call each other: a node prints its operand
// chains, and a chain prints each of its nodes.
std::string DumpChain(const KoYYSTYPE* node);

// One node: its kind as text, its variable when it computes into one, and
// its operands in parentheses (left ";" right).
inline std::string DumpNode(const KoYYSTYPE* n) {
    std::string text;
    // A label-bearing node prints the prefix and the label's name, or "?" when it holds no label.
    auto label = [&](const char* prefix) {
        return std::string(prefix) + (n->Label() ? n->Label()->name : std::string("?"));
    };
    // Every kind without its own case falls to default. Token kinds 1 to 127 print as their
    // character, such as '=' or '<', and any other kind prints as "k" and its number.
    switch (n->kind) {
        case kTokIdentifier:
        case kTokString:
            text = n->Name();
            break;
        case kTokConstant:
            text = "#" + std::to_string(n->value);
            break;
        case kKindCharRunInit:  // the assignments it stands for
            if (n->left && n->left->var && n->right) {
                // Offsets are (value + i) times the element size, floored at 1. With value 2 and
                // an element size of 2, the third character (i = 2) is written to [8].
                const int32_t size = std::max(ElementSize(n->left->var->typeWord), 1);
                for (int32_t i = 0; i < n->right->CharRunLength(); ++i) {
                    const int32_t at = (static_cast<int32_t>(n->value) + i) * size;
                    text += (i ? " =(" : "=(") + n->left->var->name + "[" + std::to_string(at) + "];#" +
                            std::to_string(n->right->CharRunValue(i)) + ")";
                }
            }
            // It returns early, so the run's own operands and the {variable} suffix are not
            // printed.
            return text;
        case kKindCharRun:  // its values, as constants would show them
            for (int32_t i = 0; i < n->CharRunLength(); ++i)
                text += (i ? " #" : "#") + std::to_string(n->CharRunValue(i));
            break;
        case kKindVarRef:
        case kKindVarArg:
            text = n->var ? n->var->name : "?";
            // A fixed dimension list on an array prints its product. A run-time list prints its
            // index chain, as in m[+{@t1}(...)] in RunTimeIndexOffsets.
            if (n->dims && n->dims->state != KoDimList::kVariable && (n->typeWord & kTypeArray))
                text += "[" + std::to_string(n->dims->product) + "]";
            if (n->dims && n->dims->state == KoDimList::kVariable)
                text += "[" + DumpChain(n->dims->entries.get()) + "]";
            break;
        case kKindFuncRef:
            text = "fn:" + (n->func ? n->func->name : std::string("?"));
            break;
        case kKindCall:
            text = "call:" + (n->func ? n->func->name : std::string("?"));
            break;
        case kKindBoundArgs:
            text = "bound";
            break;
        case kKindTemporary:
            text = "tmp:" + (n->var ? n->var->name : std::string("?"));
            break;
        case kKindLabel:
            text = label("L:");
            break;
        case kKindFalseExit:
            text = label("FX:");
            break;
        case kKindTrueExit:
            text = label("TX:");
            break;
        case kKindJump:
            text = label("J:");
            break;
        case kKindBodyStart:
            text = "BODY";
            break;
        case kKindInitList:
            text = "LIST";
            break;
        case kKindFunctionEnd:
            text = "END";
            break;
        case kKindReturn:
            text = "RET";
            break;
        case kKindJumpTrue:
            text = "JT";
            break;
        case kKindJumpFalse:
            text = "JF";
            break;
        case kKindArgHead:
            text = "ARGS";
            break;
        case kKindInlineAsm:
            text = "ASM";
            break;
        case kKindError:
            text = "ERR";
            break;
        case kKindEmpty:
            text = "-";
            break;
        case kKindCompareValue:
            text = "cmpval";
            break;
        case kTokShiftLeft:
            text = "<<";
            break;
        case kTokShiftRight:
            text = ">>";
            break;
        case kTokLessEqual:
            text = "<=";
            break;
        case kTokGreaterEqual:
            text = ">=";
            break;
        case kTokEqual:
            text = "==";
            break;
        case kTokNotEqual:
            text = "!=";
            break;
        case kTokCase:
            text = "case";
            break;
        case kTokDefault:
            text = "default";
            break;
        default:
            text = n->kind > 0 && n->kind < 128 ? std::string(1, static_cast<char>(n->kind))
                                                : "k" + std::to_string(n->kind);
            break;
    }
    // A node that computes into a variable shows it in braces, as in +{x}(x;y). Temporaries and
    // variable references skip this, since their text already is that name.
    if ((n->classWord & kClassOperand) && n->var && n->kind != kKindTemporary && n->kind != kKindVarRef &&
        n->kind != kKindVarArg)
        text += "{" + n->var->name + "}";
    // Either side may print empty, as in -{@t0}(;tmp:@t0(y;)), which has no left operand.
    if (n->left || n->right) text += "(" + DumpChain(n->left.get()) + ";" + DumpChain(n->right.get()) + ")";
    return text;
}

// The nodes of a chain, separated by blanks.
inline std::string DumpChain(const KoYYSTYPE* node) {
    std::string text;
    // The loop follows next links until null, so a null start gives an empty string.
    for (const KoYYSTYPE* p = node; p; p = p->next.get()) {
        if (!text.empty()) text += " ";
        text += DumpNode(p);
    }
    return text;
}

// Expected message lines.
inline std::vector<std::string> Lines(std::initializer_list<const char*> lines) {
    // The literals become strings so that EXPECT_EQ compares them directly with the captured log
    // lines.
    return std::vector<std::string>(lines.begin(), lines.end());
}

// A parser that writes down the items it would hand to the code generator.
class RecordingParser : public KoCParser {
public:
    // Instead of going to the code generator, each handed-over item is dumped with its whole
    // next-chain, and the texts are kept in hand-over order.
    void HandOver(KoYYSTYPE& item) override { items.push_back(DumpChain(&item)); }
    std::vector<std::string> items;
};

// A whole parse of `text` as the file t.kcs.
struct Parsed {
    // The file name is set before anything can log, so messages read t.kcs. Parse runs only if
    // create bound the lexer and compiler; otherwise result stays -1. The log lines are copied
    // once the parse ends.
    explicit Parsed(const std::string& text) {
        ctx.compiler.File("t.kcs");
        KoCLexer* lexer = AttachNewLexer(ctx);
        parsed = parser.create(lexer, &ctx.compiler);
        lexer->OpenText(text);
        if (parsed) result = parser.Parse();
        lines = log.Lines();
    }
    // Members are built in declaration order and destroyed in reverse. The capture exists before
    // ctx and the parser and outlives both, and the parser, bound to ctx.compiler, is destroyed
    // before ctx.
    LogCapture log;
    CompilerContext ctx;
    RecordingParser parser;
    bool parsed = false;
    int result = -1;
    std::vector<std::string> lines;
    const std::vector<std::string>& items() const { return parser.items; }
};
