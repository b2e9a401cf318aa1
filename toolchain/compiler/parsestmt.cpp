// Grammar actions of statements: blocks, the layouts of conditions and loops
// in labels and jumps, jumps, returns and inline assembler.
#include <cstdint>

#include "toolchain/compiler/buildhelpers.h"
#include "toolchain/compiler/kobuilders.h"
#include "toolchain/compiler/kocparser.h"
#include "toolchain/compiler/kolabitem.h"
#include "toolchain/compiler/komessages.h"
#include "toolchain/compiler/kosymtable.h"
#include "toolchain/compiler/parseactions.h"

namespace {

// The four labels of the innermost jump entry.
struct EntryLabels {
    // The labels are read from the innermost entry of the jump stack, so this must be built after
    // the statement's PushJmp and before its PopJmp.
    explicit EntryLabels(KoSymTable& table)
        : l1(table.GetJumpLabel(1)),
          l2(table.GetJumpLabel(2)),
          l3(table.GetJumpLabel(3)),
          l4(table.GetJumpLabel(4)) {}
    KoLabItem* l1;
    KoLabItem* l2;
    KoLabItem* l3;
    KoLabItem* l4;
};

// A node that only gives the labels and jumps of a layout their position.
KoYYSTYPE PositionOf(const KoYYSTYPE* node, KoCParser& parser) {
    // Without a node, the position is taken from the compiler.
    return node ? KoYYSTYPE(node) : KoYYSTYPE(parser.compiler);
}

bool IsEmptyCondition(const KoYYSTYPE* node) {
    // True for a missing condition or a bare empty node, as in "for (;;)".
    return !node || (node->kind == kKindEmpty && !node->left && !node->right && !node->next);
}

}  // namespace

KoNodePtr BlockDeclaration(KoCParser& parser, KoNodePtr declaration) {
    if (!declaration) return declaration;
    // The names are entered before the initializers are built, so that those can refer to the new
    // locals.
    parser.symTable->DeclareLocals(declaration.get());
    CheckArrayDeclaration(declaration.get());
    return LocalInitializers(std::move(declaration));
}

KoNodePtr ExpressionStatement(KoCParser& parser, KoNodePtr expression) {
    expression = EndList(std::move(expression));
    // Temporary numbering starts again for each statement, and each expression statement is
    // counted.
    parser.symTable->temporaryCounter = 0;
    ++parser.symTable->statementCounter;
    ReleaseAllTemporaries(expression.get());
    return expression;
}

KoNodePtr BareStatement(KoNodePtr statement) {
    // A condition chain used as a statement, such as "a && f();", becomes jumps with no targets,
    // so that its parts are still evaluated.
    if (IsConditionChain(statement.get())) return JumpTrue(std::move(statement), nullptr, nullptr);
    return statement;
}

KoNodePtr EmptyStatement(KoCParser& parser, KoNodePtr semicolon) {
    // Temporary numbering restarts, but an empty statement is not counted as a statement.
    parser.symTable->temporaryCounter = 0;
    semicolon->SetKind(kKindEmpty);
    return semicolon;
}

KoNodePtr LabeledStatement(KoNodePtr identifier, KoNodePtr statement) {
    return Chain(DefineLabelFromNode(std::move(identifier)), std::move(statement));
}

KoNodePtr CaseStatement(KoNodePtr keyword, KoNodePtr constant, KoNodePtr statement) {
    // The case constant list is closed and hung under the keyword, followed by the labelled
    // statement.
    keyword->left = EndList(std::move(constant));
    return Chain(std::move(keyword), std::move(statement));
}

KoNodePtr BlockStatement(KoNodePtr open, KoNodePtr items) {
    // A block with items is just its items; an empty block becomes the opening brace turned into
    // an empty node.
    if (items) return items;
    open->SetKind(kKindEmpty);
    return open;
}

KoNodePtr BlockItem(KoCParser& parser, KoNodePtr items, KoNodePtr item) {
    // Each item is counted, as AsmInstruction and AsmLabel count theirs.
    ++parser.symTable->parserCounter;
    return ExtendList(std::move(items), std::move(item));
}

KoNodePtr ElseWithoutIf(KoNodePtr items, KoNodePtr keyword) {
    // The stray keyword is reported and freed, and the items parsed so far are kept.
    keyword->Error(kMsgElseWithoutIf);
    return items;
}

KoNodePtr IfHead(KoCParser& parser, KoNodePtr condition) {
    // The entry is pushed before the branch is parsed, and IfStatement or IfElseStatement read its
    // labels and pop it.
    parser.symTable->PushJmp(kTokIf);
    condition = EndList(std::move(condition));
    ReleaseAllTemporaries(condition.get());
    return condition;
}

KoNodePtr SwitchHead(KoCParser& parser, KoNodePtr keyword, KoNodePtr selector) {
    parser.symTable->PushJmp(kTokSwitch);
    // A missing selector is replaced by an error node at the keyword, so that the switch can still
    // be built.
    if (!selector) selector = std::make_unique<KoYYSTYPE>(keyword.get(), kKindError);
    selector = EndList(std::move(selector));
    ReleaseAllTemporaries(selector.get());
    keyword->SetKind(kTokSwitch);
    keyword->left = std::move(selector);
    return keyword;
}

KoNodePtr WhileHead(KoCParser& parser, KoNodePtr condition) {
    // WhileHead also serves the closing condition of a do loop, whose entry DoStatement pops
    // first.
    parser.symTable->PushJmp(kTokWhile);
    condition = EndList(std::move(condition));
    ReleaseAllTemporaries(condition.get());
    return condition;
}

KoNodePtr DoHead(KoCParser& parser, KoNodePtr keyword) {
    // The do entry is pushed before the body is parsed, so that break and continue inside it find
    // this loop's labels.
    parser.symTable->PushJmp(kTokDo);
    return keyword;
}

KoNodePtr ForHead(KoCParser& parser, KoNodePtr keyword, KoNodePtr init, KoNodePtr condition, KoNodePtr step) {
    parser.symTable->PushJmp(kTokFor);
    // The step and the init are statements, so condition chains there are turned into jumps. The
    // condition is left alone, since ForStatement tests it with JumpTrue.
    step = BareStatement(EndList(std::move(step)));
    ReleaseAllTemporaries(init.get());
    ReleaseAllTemporaries(condition.get());
    ReleaseAllTemporaries(step.get());
    // The for node holds the three parts: init left, condition and step right.
    auto parts = std::make_unique<KoYYSTYPE>(keyword.get());
    parts->left = std::move(condition);
    parts->right = std::move(step);
    keyword->left = BareStatement(std::move(init));
    keyword->right = std::move(parts);
    return keyword;
}

KoNodePtr IfStatement(KoCParser& parser, KoNodePtr condition, KoNodePtr statement) {
    KoSymTable& table = *parser.symTable;
    const EntryLabels l(table);
    const KoYYSTYPE at = PositionOf(condition.get(), parser);
    // A false condition jumps to l3, past the statement, and a true one jumps to l1, just before
    // it.
    KoNodePtr test = JumpFalse(std::move(condition), JumpNode(l.l3, &at), JumpNode(l.l1, &at));
    KoNodePtr chain =
        Chain(std::move(test), LabelNode(l.l1, &at), std::move(statement), LabelNode(l.l3, &at));
    table.PopJmp(kTokIf);
    return chain;
}

KoNodePtr IfElseStatement(KoCParser& parser, KoNodePtr condition, KoNodePtr yes, KoNodePtr no) {
    KoSymTable& table = *parser.symTable;
    const EntryLabels l(table);
    const KoYYSTYPE at = PositionOf(condition.get(), parser);
    // A false condition goes to l2, the else part. The then part ends with a jump to l3 so that it
    // skips the else part.
    KoNodePtr test = JumpFalse(std::move(condition), JumpNode(l.l2, &at), JumpNode(l.l1, &at));
    KoNodePtr chain = Chain(std::move(test), LabelNode(l.l1, &at), std::move(yes), JumpNode(l.l3, &at),
                            LabelNode(l.l2, &at), std::move(no), LabelNode(l.l3, &at));
    table.PopJmp(kTokIf);
    return chain;
}

KoNodePtr SwitchStatement(KoCParser& parser, KoNodePtr head, KoNodePtr body) {
    head->right = std::move(body);
    KoNodePtr chain = BuildSwitch(std::move(head));
    parser.symTable->PopJmp(kTokSwitch);
    return chain;
}

KoNodePtr WhileStatement(KoCParser& parser, KoNodePtr condition, KoNodePtr body) {
    KoSymTable& table = *parser.symTable;
    const EntryLabels l(table);
    const KoYYSTYPE at = PositionOf(condition.get(), parser);
    KoNodePtr chain;
    // Only a constant that is nonzero drops the test; a constant zero still goes through the
    // tested layout.
    if (IsConstant(condition.get()) && condition->value != 0) {
        // A loop for ever: no test.
        chain = Chain(LabelNode(l.l1, &at), std::move(body), LabelNode(l.l4, &at), JumpNode(l.l1, &at),
                      LabelNode(l.l3, &at));
    } else {
        KoNodePtr enter = JumpNode(l.l4, &at);
        KoNodePtr top = LabelNode(l.l1, &at);
        KoNodePtr next = LabelNode(l.l4, &at);
        // The test is at the bottom: the entry jump to l4 reaches it first, a true result goes to
        // l1 and the body, and a false one goes to l3.
        KoNodePtr test = JumpTrue(std::move(condition), JumpNode(l.l1, &at), JumpNode(l.l3, &at));
        chain = Chain(std::move(enter), std::move(top), std::move(body), std::move(next), std::move(test),
                      LabelNode(l.l3, &at));
    }
    table.PopJmp(kTokWhile);
    return chain;
}

KoNodePtr DoStatement(KoCParser& parser, KoNodePtr doHead, KoNodePtr body, KoNodePtr condition) {
    KoSymTable& table = *parser.symTable;
    // This must come first, because the entry of the closing condition's WhileHead is still on top
    // of the do entry that the labels must come from.
    table.PopJmp(kTokWhile);  // the entry of the closing while
    const EntryLabels l(table);
    const KoYYSTYPE at = PositionOf(doHead.get(), parser);
    // A missing body becomes an error node, so that the layout keeps its shape.
    if (!body) body = std::make_unique<KoYYSTYPE>(&at, kKindError);
    KoNodePtr top = LabelNode(l.l1, &at);
    KoNodePtr next = LabelNode(l.l4, &at);
    // There is no entry jump: the body runs once before the first test at l4.
    KoNodePtr test = JumpTrue(std::move(condition), JumpNode(l.l1, &at), JumpNode(l.l3, &at));
    KoNodePtr chain =
        Chain(std::move(top), std::move(body), std::move(next), std::move(test), LabelNode(l.l3, &at));
    table.PopJmp(kTokDo);
    return chain;
}

KoNodePtr ForStatement(KoCParser& parser, KoNodePtr head, KoNodePtr body) {
    KoSymTable& table = *parser.symTable;
    const EntryLabels l(table);
    const KoYYSTYPE at = PositionOf(head.get(), parser);
    KoNodePtr init = std::move(head->left);
    KoNodePtr condition;
    KoNodePtr step;
    // ForHead always fills head->right, but it is checked before use.
    if (head->right) {
        condition = std::move(head->right->left);
        step = std::move(head->right->right);
    }
    // With an empty condition the test is an unconditional jump back to l1, so only a jump out
    // ends the loop.
    KoNodePtr test = IsEmptyCondition(condition.get())
                         ? JumpNode(l.l1, &at)
                         : JumpTrue(std::move(condition), JumpNode(l.l1, &at), JumpNode(l.l3, &at));
    KoNodePtr chain;
    if (step) {
        // With a step, the loop enters at the test (l2). The step sits after l4 and falls through
        // into the test, so a continue to l4 runs the step first.
        KoNodePtr enter = JumpNode(l.l2, &at);
        KoNodePtr top = LabelNode(l.l1, &at);
        KoNodePtr next = LabelNode(l.l4, &at);
        KoNodePtr testLabel = LabelNode(l.l2, &at);
        chain = Chain(std::move(init), std::move(enter), std::move(top), std::move(body), std::move(next),
                      std::move(step), std::move(testLabel), std::move(test), LabelNode(l.l3, &at));
    } else {
        // Without a step, the test itself follows l4, and the entry jumps straight there.
        KoNodePtr enter = JumpNode(l.l4, &at);
        KoNodePtr top = LabelNode(l.l1, &at);
        KoNodePtr next = LabelNode(l.l4, &at);
        chain = Chain(std::move(init), std::move(enter), std::move(top), std::move(body), std::move(next),
                      std::move(test), LabelNode(l.l3, &at));
    }
    table.PopJmp(kTokFor);
    return chain;
}

KoNodePtr StatementError(KoCParser& parser, KoNodePtr at, uint16_t number, int32_t kind) {
    KoNodePtr error = ErrorNode(parser, std::move(at), number);
    // A kind of zero pops nothing. Any other kind pops that statement's entry, so the jump stack
    // stays balanced after a failed statement.
    if (kind) parser.symTable->PopJmp(kind);
    return error;
}

KoNodePtr GotoStatement(KoNodePtr identifier) {
    return JumpFromNode(std::move(identifier));
}

KoNodePtr ContinueStatement(KoCParser& parser, KoNodePtr keyword) {
    KoLabItem* label = parser.symTable->ContinueLabel();
    // Outside any loop, the keyword is reported and becomes an empty statement, so that parsing
    // goes on.
    if (!label) {
        keyword->Error(kMsgContinueOutside);
        keyword->SetKind(kKindEmpty);
        return keyword;
    }
    return JumpNode(label, keyword.get());
}

KoNodePtr BreakStatement(KoCParser& parser, KoNodePtr keyword) {
    KoLabItem* label = parser.symTable->BreakLabel();
    // Without a break target, the keyword is reported and becomes an empty statement.
    if (!label) {
        keyword->Error(kMsgIllegalBreak);
        keyword->SetKind(kKindEmpty);
        return keyword;
    }
    return JumpNode(label, keyword.get());
}

KoNodePtr ReturnStatement(KoNodePtr keyword, KoNodePtr value) {
    // The return value list is closed before it is attached.
    return ReturnNode(std::move(keyword), EndList(std::move(value)));
}

KoNodePtr AsmStatement(KoCParser&, KoNodePtr lines) {
    return lines;
}

KoNodePtr AsmInstruction(KoCParser& parser, KoNodePtr opcode, KoNodePtr operands) {
    ++parser.symTable->parserCounter;
    // Operand lists are closed before the instruction node takes them.
    return InlineAsmNode(std::move(opcode), EndList(std::move(operands)));
}

KoNodePtr AsmLabel(KoCParser& parser, KoNodePtr identifier) {
    ++parser.symTable->parserCounter;
    // The label is defined like a C label and carries no operands.
    return InlineAsmNode(DefineLabelFromNode(std::move(identifier)), nullptr);
}

KoNodePtr AsmOperand(KoNodePtr prefix, KoNodePtr operand) {
    // The operand is resolved on its own; any prefix is chained in front of it.
    if (operand) operand->ResolveAsmOperand();
    if (!prefix) return operand;
    return Chain(std::move(prefix), std::move(operand));
}

KoNodePtr AsmIndex(KoNodePtr operand, KoNodePtr constant) {
    // The operand is expected to be non-null here.
    operand->AddIndex(std::move(constant), true);
    return operand;
}
