// The actions of the NARV-C grammar, one call per rule: each takes the nodes
// of the rule's symbols and gives back the rule's value.
#pragma once

#include <cstdint>
#include <utility>

#include "toolchain/compiler/koyystype.h"

class KoCParser;

// The first node; the others are dropped (parentheses, semicolons, keywords).
template <class... Dropped>
KoNodePtr Keep(KoNodePtr kept, Dropped&&...) {
    return kept;
}
// Reports `number` at `at` and gives an error node at its position. Nothing
// is reported once the parse was stopped.
KoNodePtr ErrorNode(KoCParser& parser, KoNodePtr at, uint16_t number);
// Reports `number` at `at` and keeps `at` as the value.
KoNodePtr Report(KoCParser& parser, KoNodePtr at, uint16_t number);

// --- Lists that the grammar builds one element at a time ---

// Starts a list with its first element(s); the list remembers its last node.
KoNodePtr StartList(KoNodePtr first);
// Appends an element (chain) to a list in time proportional to the element.
KoNodePtr ExtendList(KoNodePtr list, KoNodePtr element);
// A finished list: a plain chain.
KoNodePtr EndList(KoNodePtr list);
// A short chain with `next` appended (either may be none).
KoNodePtr Join(KoNodePtr chain, KoNodePtr next);

// --- Expressions ---

KoNodePtr PrimaryConstant(KoNodePtr constant);
KoNodePtr PostfixIndex(KoNodePtr postfix, KoNodePtr index);
KoNodePtr CallExpression(KoNodePtr postfix, KoNodePtr open, KoNodePtr arguments, KoNodePtr close);
KoNodePtr PostfixStep(KoNodePtr operand, KoNodePtr op);
KoNodePtr Argument(KoNodePtr argument);
KoNodePtr PrefixStep(KoNodePtr op, KoNodePtr operand);
KoNodePtr UnaryExpression(KoNodePtr op, KoNodePtr operand);
KoNodePtr AddressOf(KoNodePtr ampersand, KoNodePtr operand);
KoNodePtr SizeofExpression(KoNodePtr keyword, KoNodePtr operand);
KoNodePtr SizeofType(KoNodePtr type);
KoNodePtr CastExpression(KoNodePtr type, KoNodePtr operand);
KoNodePtr BinaryExpression(KoNodePtr left, KoNodePtr op, KoNodePtr right, uint32_t flags);
// The head of "&&" or "||": the operator with the left operand, and the jump entry.
KoNodePtr LogicalHead(KoCParser& parser, KoNodePtr left, KoNodePtr op);
KoNodePtr LogicalExpression(KoCParser& parser, KoNodePtr head, KoNodePtr right);
KoNodePtr LogicalError(KoCParser& parser, KoNodePtr head);
KoNodePtr ConditionalExpression(KoNodePtr condition, KoNodePtr x, KoNodePtr y);
KoNodePtr AssignOperator(KoNodePtr op);
KoNodePtr AssignExpression(KoNodePtr target, KoNodePtr op, KoNodePtr value);
// The parser stops (1047) when an expression nests too deeply.
KoNodePtr CheckDepth(KoCParser& parser, KoNodePtr node);

// --- Declarations ---

KoNodePtr SpecifierWord(KoNodePtr word);
KoNodePtr MergeSpecifiers(KoNodePtr specifiers, KoNodePtr word);
KoNodePtr Declaration(KoCParser& parser, KoNodePtr specifiers, KoNodePtr declarators);
KoNodePtr NextDeclarator(KoNodePtr list, KoNodePtr declarator);
KoNodePtr InitDeclarator(KoNodePtr declarator, KoNodePtr initializer);
KoNodePtr PointerDeclarator(KoNodePtr declarator);
KoNodePtr NameDeclarator(KoNodePtr identifier);
KoNodePtr ArrayDeclarator(KoNodePtr declarator, KoNodePtr dimension);
KoNodePtr FunctionDeclarator(KoCParser& parser, KoNodePtr declarator, KoNodePtr parameters);
KoNodePtr NamesDeclarator(KoNodePtr declarator, KoNodePtr names);
KoNodePtr Parameter(KoNodePtr specifiers, KoNodePtr declarator);
KoNodePtr TypeName(KoNodePtr words, KoNodePtr abstract);
// An abstract declarator: `base` (or none) with an added dimension or parameter list.
KoNodePtr AbstractArray(KoNodePtr at, KoNodePtr base, KoNodePtr dimension);
KoNodePtr AbstractFunction(KoNodePtr at, KoNodePtr base, KoNodePtr parameters);
KoNodePtr BracedInitializer(KoNodePtr initializers);

// --- Statements ---

KoNodePtr BlockDeclaration(KoCParser& parser, KoNodePtr declaration);
KoNodePtr ExpressionStatement(KoCParser& parser, KoNodePtr expression);
// An expression statement as a statement of a block: a bare condition chain
// ("a && f();") falls through both of its exits.
KoNodePtr BareStatement(KoNodePtr statement);
KoNodePtr EmptyStatement(KoCParser& parser, KoNodePtr semicolon);
KoNodePtr LabeledStatement(KoNodePtr identifier, KoNodePtr statement);
KoNodePtr CaseStatement(KoNodePtr keyword, KoNodePtr constant, KoNodePtr statement);
KoNodePtr BlockStatement(KoNodePtr open, KoNodePtr items);
KoNodePtr BlockItem(KoCParser& parser, KoNodePtr items, KoNodePtr item);
KoNodePtr ElseWithoutIf(KoNodePtr items, KoNodePtr keyword);
// Heads of the statements that need labels: they push the jump entry.
KoNodePtr IfHead(KoCParser& parser, KoNodePtr condition);
KoNodePtr SwitchHead(KoCParser& parser, KoNodePtr keyword, KoNodePtr selector);
KoNodePtr WhileHead(KoCParser& parser, KoNodePtr condition);
KoNodePtr DoHead(KoCParser& parser, KoNodePtr keyword);
KoNodePtr ForHead(KoCParser& parser, KoNodePtr keyword, KoNodePtr init, KoNodePtr condition, KoNodePtr step);
KoNodePtr IfStatement(KoCParser& parser, KoNodePtr condition, KoNodePtr statement);
KoNodePtr IfElseStatement(KoCParser& parser, KoNodePtr condition, KoNodePtr yes, KoNodePtr no);
KoNodePtr SwitchStatement(KoCParser& parser, KoNodePtr head, KoNodePtr body);
KoNodePtr WhileStatement(KoCParser& parser, KoNodePtr condition, KoNodePtr body);
KoNodePtr DoStatement(KoCParser& parser, KoNodePtr doHead, KoNodePtr body, KoNodePtr condition);
KoNodePtr ForStatement(KoCParser& parser, KoNodePtr head, KoNodePtr body);
// An error alternative of a statement: `number` (0: none) at `at`, an error
// node as the value, and the jump entry of `kind` popped (0: none).
KoNodePtr StatementError(KoCParser& parser, KoNodePtr at, uint16_t number, int32_t kind);
KoNodePtr GotoStatement(KoNodePtr identifier);
KoNodePtr ContinueStatement(KoCParser& parser, KoNodePtr keyword);
KoNodePtr BreakStatement(KoCParser& parser, KoNodePtr keyword);
KoNodePtr ReturnStatement(KoNodePtr keyword, KoNodePtr value);
KoNodePtr AsmStatement(KoCParser& parser, KoNodePtr lines);
KoNodePtr AsmInstruction(KoCParser& parser, KoNodePtr opcode, KoNodePtr operands);
KoNodePtr AsmLabel(KoCParser& parser, KoNodePtr identifier);
KoNodePtr AsmOperand(KoNodePtr prefix, KoNodePtr operand);
KoNodePtr AsmIndex(KoNodePtr operand, KoNodePtr constant);

// --- Program ---

KoNodePtr FunctionDefinition(KoCParser& parser, KoNodePtr specifiers, KoNodePtr declarator,
                             KoNodePtr declarations, KoNodePtr body);
void ExternalFunction(KoCParser& parser, KoNodePtr definition);
void ExternalDeclaration(KoCParser& parser, KoNodePtr declaration);
void EndExternal(KoCParser& parser);
void EmptySource(KoCParser& parser);
