/* The directive grammar of the preprocessor: directives, conditions and
   macro calls. Every broken directive ends in an error alternative with its
   numbered message. */
%require "3.0"
%define api.pure full
%define api.prefix {kopp}
%define api.token.prefix {KP_}
%parse-param {KoPrcParser* ctx}
%lex-param {KoPrcParser* ctx}
%expect 0

%code requires {
#include <cstdint>
#include <string>
#include "toolchain/preproc/stringlist.h"
class KoPrcParser;
}

%code {
#include "support/messages.h"
#include "toolchain/preproc/kopreprocessor.h"
#include "toolchain/preproc/prclexer.h"
#include "toolchain/preproc/prcparser.h"

#include <memory>

#define kopplex(value, c) ((c)->lexer->Lex(value))
static void kopperror(KoPrcParser* c, const char* text) { c->yyerror(text); }

namespace {

using P = KoPreprocessor;
using StrPtr = std::unique_ptr<std::string>;
using ListPtr = std::unique_ptr<string_list>;

// A numbered message at the directive's line.
void Msg(KoPrcParser* c, uint16_t code, const char* item) { c->prc->ErrorOut(code, c->prc->GetLine(), item); }
// A message of a condition, silent while the condition cannot matter.
void CondMsg(KoPrcParser* c, uint16_t code, const char* item) {
    c->prc->ConditionError(code, c->prc->GetLine(), item);
}
int32_t Truth(bool b) { return b ? 1 : 0; }
// The value of a name that stands in a comparison: its number, or 0.
int32_t NameValue(KoPrcParser* c, std::string* name) {
    StrPtr n(name);
    std::string text;
    uint32_t value = 0;
    if (c->prc->IsDefined(*n, &text) == P::dDefined && !text.empty() && P::StrToInt(text, value))
        return static_cast<int32_t>(value);
    return 0;
}
int32_t Defined(KoPrcParser* c, std::string* name) {
    StrPtr n(name);
    return Truth(c->prc->IsDefined(*n, nullptr) == P::dDefined);
}

}  // namespace
}

%union {
    int32_t num;
    std::string* str;
    string_list* list;
}

%token HASH EOL DEFINE UNDEF INCLUDE LINE PRAGMA IF IFDEF IFNDEF ELSE ELIF ENDIF WARN ERROR
%token <str> IDENT MACRO_NAME PATH STRING TEXT WORD OPERATOR RESERVED
%token <num> NUMBER
%token MACRO_CALL DEFINED NOT AND OR EQ NE LE GE

%type <str> name list_token arg_token arg_tokens
%type <list> parameters token_list arguments
%type <num> expression disjunction conjunction equality relational unary primary defined_test name_value

%destructor { delete $$; } <str> <list>

%%

input
    : lines
    | error EOL
    ;

lines
    : line_item
    | lines line_item
    ;

line_item
    : include_line
    | define_line
    | undef_line
    | line_line
    | pragma_line
    | warn_line
    | error_line
    | cond_block
    | macro_call
    | HASH
    | EOL
    ;

include_line
    : INCLUDE PATH EOL              { ctx->prc->Include(StrPtr($2)); }
    | INCLUDE STRING EOL            { ctx->prc->Include(StrPtr($2)); }
    | INCLUDE error EOL             { Msg(ctx, kMsgPrcPathExpected, "#include"); }
    ;

define_line
    : DEFINE name EOL               { ctx->prc->Define(StrPtr($2), nullptr); }
    | DEFINE name token_list EOL    { ctx->prc->Define(StrPtr($2), ListPtr($3)); }
    | DEFINE MACRO_NAME '(' ')' EOL { ctx->prc->Macro(StrPtr($2), nullptr, nullptr); }
    | DEFINE MACRO_NAME '(' ')' token_list EOL  { ctx->prc->Macro(StrPtr($2), nullptr, ListPtr($5)); }
    | DEFINE MACRO_NAME '(' parameters ')' EOL  { ctx->prc->Macro(StrPtr($2), ListPtr($4), nullptr); }
    | DEFINE MACRO_NAME '(' parameters ')' token_list EOL  {
                                      ctx->prc->Macro(StrPtr($2), ListPtr($4), ListPtr($6)); }
    | DEFINE error                  { Msg(ctx, kMsgPrcIdentifierExpected, "#define"); }
    | DEFINE name error             { Msg(ctx, kMsgPrcTokenList, "#define"); delete $2; }
    | DEFINE MACRO_NAME error       { Msg(ctx, kMsgPrcOpenParen, "#define"); delete $2; }
    | DEFINE MACRO_NAME '(' error   { Msg(ctx, kMsgPrcParamExpected, "#define"); delete $2; }
    | DEFINE MACRO_NAME '(' parameters error
                                    { Msg(ctx, kMsgPrcCloseParen, "#define"); delete $2; delete $4; }
    | DEFINE MACRO_NAME '(' parameters ')' error
                                    { Msg(ctx, kMsgPrcStatementExpected, "#define"); delete $2; delete $4; }
    ;

undef_line
    : UNDEF name EOL                { ctx->prc->Undefine(StrPtr($2)); }
    | UNDEF error                   { Msg(ctx, kMsgPrcIdentifierExpected, "#undef"); }
    ;

line_line
    : LINE NUMBER EOL               { ctx->prc->Line($2); }
    | LINE name EOL                 { ctx->prc->Line(StrPtr($2)); }
    | LINE NUMBER PATH EOL          { ctx->prc->Line($2); ctx->prc->File(StrPtr($3), false); }
    | LINE NUMBER STRING EOL        { ctx->prc->Line($2); ctx->prc->File(StrPtr($3), false); }
    | LINE NUMBER name EOL          { ctx->prc->Line($2); ctx->prc->File(StrPtr($3), true); }
    | LINE name PATH EOL            { ctx->prc->Line(StrPtr($2)); ctx->prc->File(StrPtr($3), false); }
    | LINE name STRING EOL          { ctx->prc->Line(StrPtr($2)); ctx->prc->File(StrPtr($3), false); }
    | LINE name name EOL            { ctx->prc->Line(StrPtr($2)); ctx->prc->File(StrPtr($3), true); }
    | LINE error                    { Msg(ctx, kMsgPrcConstantOrId, "#line"); }
    | LINE NUMBER error             { Msg(ctx, kMsgPrcFileExpected, "#line"); }
    | LINE name error               { Msg(ctx, kMsgPrcFileExpected, "#line"); delete $2; }
    ;

pragma_line
    : PRAGMA token_list EOL         { ctx->prc->Pragma(ListPtr($2), ctx->prc->GetLine()); }
    | PRAGMA error                  { Msg(ctx, kMsgPrcTokenList, "#pragma"); }
    ;

warn_line
    : WARN token_list EOL           { ctx->prc->Warning(ListPtr($2), ctx->prc->GetLine()); }
    | WARN error                    { Msg(ctx, kMsgPrcTokenList, "#warn"); }
    ;

error_line
    : ERROR token_list EOL          { ctx->prc->Error(ListPtr($2), ctx->prc->GetLine()); }
    | ERROR error                   { Msg(ctx, kMsgPrcTokenList, "#error"); }
    ;

name
    : IDENT                         { $$ = $1; }
    ;

parameters
    : name                          { $$ = new string_list(std::move(*StrPtr($1))); }
    | parameters ',' name           { $$ = $1; $$->Add(std::move(*StrPtr($3))); }
    ;

list_token
    : TEXT                          { $$ = $1; }
    | RESERVED                      { $$ = $1; }
    | IDENT                         { $$ = $1; }
    ;

token_list
    : list_token                    { $$ = new string_list(std::move(*StrPtr($1))); }
    | WORD                          { $$ = new string_list(std::move(*StrPtr($1))); }
    | macro_call                    { $$ = new string_list(); }
    | token_list list_token         { $$ = $1; $$->Add(std::move(*StrPtr($2))); }
    | token_list WORD               { $$ = $1; $$->Add(std::move(*StrPtr($2))); }
    | token_list macro_call         { $$ = $1; }
    ;

macro_call
    : MACRO_CALL '(' ')'            { ctx->prc->UseMacro(nullptr); ctx->prc->EndParam(); }
    | MACRO_CALL '(' arguments ')'  { ctx->prc->UseMacro(ListPtr($3)); ctx->prc->EndParam(); }
    | MACRO_CALL error              { Msg(ctx, kMsgPrcOpenParen, "macro"); }
    | MACRO_CALL '(' error          { ctx->prc->EndParam(); Msg(ctx, kMsgPrcParamList, "macro"); }
    | MACRO_CALL '(' arguments error
                                    { Msg(ctx, kMsgPrcCloseParen, "macro"); ctx->prc->EndParam(); delete $3; }
    ;

arg_token
    : IDENT                         { $$ = $1; }
    | OPERATOR                      { $$ = $1; }
    | '(' arg_tokens ')'            { $$ = $2; $$->insert(0, "("); $$->push_back(')'); }
    ;

arg_tokens
    : arg_token                     { $$ = $1; }
    | arg_tokens arg_token          { $$ = $1; $$->append(*StrPtr($2)); }
    ;

arguments
    : arg_tokens                    { $$ = new string_list(std::move(*StrPtr($1))); }
    | arguments ',' arg_tokens      { $$ = $1; $$->Add(std::move(*StrPtr($3))); }
    ;

cond_block
    : if_head lines endif_line
    | if_head lines else_line lines endif_line
    | if_head lines elif_parts endif_line
    | if_head lines elif_parts else_line lines endif_line
    | if_head error                                       { ctx->prc->EndifExpected(); }
    | if_head lines error                                 { ctx->prc->EndifExpected(); }
    | if_head lines else_line error                       { ctx->prc->EndifExpected(); }
    | if_head lines else_line lines error                 { ctx->prc->EndifExpected(); }
    | if_head lines elif_parts error                      { ctx->prc->EndifExpected(); }
    | if_head lines elif_parts else_line error            { ctx->prc->EndifExpected(); }
    | if_head lines elif_parts else_line lines error      { ctx->prc->EndifExpected(); }
    ;

elif_parts
    : elif_line lines
    | elif_parts elif_line lines
    | elif_line error               { Msg(ctx, kMsgPrcStatementExpected, "#elif"); }
    | elif_parts elif_line error    { Msg(ctx, kMsgPrcStatementExpected, "#elif"); }
    ;

if_head
    : if_line
    | ifdef_line
    | ifndef_line
    ;

if_line
    : IF expression EOL             { ctx->prc->Check(P::cIf, $2); }
    | IF name EOL                   { ctx->prc->Check(P::cIf, StrPtr($2)); }
    | IF error                      { ctx->prc->Check(P::cIf, 0);
                                      CondMsg(ctx, kMsgPrcConstantOrIdExpression, "#if"); }
    ;

ifdef_line
    : IFDEF name EOL                { ctx->prc->Check(P::cIfdef, StrPtr($2)); }
    | IFDEF error                   { ctx->prc->Check(P::cIfdef, 0);
                                      CondMsg(ctx, kMsgPrcIdentifierExpression, "#ifdef"); }
    ;

ifndef_line
    : IFNDEF name EOL               { ctx->prc->Check(P::cIfndef, StrPtr($2)); }
    | IFNDEF error                  { ctx->prc->Check(P::cIfndef, 0);
                                      CondMsg(ctx, kMsgPrcIdentifierExpression, "#ifndef"); }
    ;

else_line
    : ELSE EOL                      { ctx->prc->Check(P::cElse, 0); }
    ;

elif_line
    : ELIF expression EOL           { ctx->prc->Check(P::cElif, $2); }
    | ELIF name EOL                 { ctx->prc->Check(P::cElif, StrPtr($2)); }
    | ELIF error                    { ctx->prc->Check(P::cElif, 0);
                                      CondMsg(ctx, kMsgPrcConstantOrIdExpression, "#elif"); }
    ;

endif_line
    : ENDIF EOL                     { ctx->prc->Check(P::cEndif, 0); }
    ;

expression
    : disjunction                   { $$ = $1; }
    ;

disjunction
    : conjunction                   { $$ = $1; }
    | disjunction OR conjunction    { $$ = Truth($1 != 0 || $3 != 0); }
    | disjunction OR error          { $$ = $1; CondMsg(ctx, kMsgPrcConstantExpression, "OR"); }
    ;

conjunction
    : equality                      { $$ = $1; }
    | conjunction AND unary         { $$ = Truth($1 != 0 && $3 != 0); }
    | conjunction AND error         { $$ = $1; CondMsg(ctx, kMsgPrcConstantExpression, "AND"); }
    | conjunction AND unary comparison error  { $$ = $1; CondMsg(ctx, kMsgPrcConstantExpression, "AND"); }
    ;

/* A comparison right of "&&" without parentheses. */
comparison
    : EQ | NE | '<' | '>' | LE | GE
    ;

equality
    : relational                    { $$ = $1; }
    | equality EQ relational        { $$ = Truth($1 == $3); }
    | name_value EQ relational      { $$ = Truth($1 == $3); }
    | name_value EQ name_value      { $$ = Truth($1 == $3); }
    | equality NE relational        { $$ = Truth($1 != $3); }
    | name_value NE relational      { $$ = Truth($1 != $3); }
    | name_value NE name_value      { $$ = Truth($1 != $3); }
    | equality EQ error             { $$ = $1; CondMsg(ctx, kMsgPrcConstantExpression, "=="); }
    | name_value EQ error           { $$ = $1; CondMsg(ctx, kMsgPrcConstantExpression, "=="); }
    | equality NE error             { $$ = $1; CondMsg(ctx, kMsgPrcConstantExpression, "!="); }
    | name_value NE error           { $$ = $1; CondMsg(ctx, kMsgPrcConstantExpression, "!="); }
    ;

relational
    : unary                         { $$ = $1; }
    | relational '<' unary          { $$ = Truth($1 < $3); }
    | name_value '<' unary          { $$ = Truth($1 < $3); }
    | name_value '<' name_value     { $$ = Truth($1 < $3); }
    | relational '>' unary          { $$ = Truth($1 > $3); }
    | name_value '>' unary          { $$ = Truth($1 > $3); }
    | name_value '>' name_value     { $$ = Truth($1 > $3); }
    | relational LE unary           { $$ = Truth($1 <= $3); }
    | name_value LE unary           { $$ = Truth($1 <= $3); }
    | name_value LE name_value      { $$ = Truth($1 <= $3); }
    | relational GE unary           { $$ = Truth($1 >= $3); }
    | name_value GE unary           { $$ = Truth($1 >= $3); }
    | name_value GE name_value      { $$ = Truth($1 >= $3); }
    | relational '<' error          { $$ = $1; CondMsg(ctx, kMsgPrcConstantExpression, "<"); }
    | name_value '<' error          { $$ = $1; CondMsg(ctx, kMsgPrcConstantExpression, "<"); }
    | relational '>' error          { $$ = $1; CondMsg(ctx, kMsgPrcConstantExpression, ">"); }
    | name_value '>' error          { $$ = $1; CondMsg(ctx, kMsgPrcConstantExpression, ">"); }
    | relational LE error           { $$ = $1; CondMsg(ctx, kMsgPrcConstantExpression, "<="); }
    | name_value LE error           { $$ = $1; CondMsg(ctx, kMsgPrcConstantExpression, "<="); }
    | relational GE error           { $$ = $1; CondMsg(ctx, kMsgPrcConstantExpression, ">="); }
    | name_value GE error           { $$ = $1; CondMsg(ctx, kMsgPrcConstantExpression, ">="); }
    ;

unary
    : primary                       { $$ = $1; }
    | NOT unary                     { $$ = Truth($2 == 0); }
    | NOT error                     { $$ = 0; CondMsg(ctx, kMsgPrcConstantExpression, "NOT"); }
    ;

primary
    : NUMBER                        { $$ = $1; }
    | defined_test                  { $$ = $1; }
    | '(' expression ')'            { $$ = $2; }
    | '(' error                     { $$ = 0; CondMsg(ctx, kMsgPrcConstantExpression, nullptr); }
    | '(' expression error          { $$ = $2; CondMsg(ctx, kMsgPrcCloseParen, nullptr); }
    ;

defined_test
    : DEFINED name                  { $$ = Defined(ctx, $2); }
    | DEFINED '(' name ')'          { $$ = Defined(ctx, $3); }
    | DEFINED error                 { $$ = 0; CondMsg(ctx, kMsgPrcIdentifierExpected, "defined"); }
    | DEFINED '(' error             { $$ = 0; CondMsg(ctx, kMsgPrcIdentifierExpected, "defined"); }
    | DEFINED '(' name error        { $$ = 0; CondMsg(ctx, kMsgPrcCloseParen, "defined"); delete $3; }
    ;

name_value
    : name                          { $$ = NameValue(ctx, $1); }
    ;

%%

bool KoPrcParser::create(KoPrcLexer* l, KoPreprocessor* p) {
    if (!l || !p) return false;
    lexer = l;
    prc = p;
    return l->create(this, p);
}

int KoPrcParser::parse() { return koppparse(this); }

void KoPrcParser::yyerror(const char* text) {
    const std::string what(text ? text : "");
    // The end of the input inside a conditional block: the blocks still open
    // are reported at their own lines instead (4009).
    if (lexer->AtEnd() && !prc->conditional.empty()) return;
    // The stack could not grow ("memory exhausted"): the parse ends here, so
    // this is reported in an inactive region too.
    if (what.find("exhausted") != std::string::npos) {
        prc->ErrorOut(0, prc->GetLine(), "Stack\xFC" "berlauf Parser!");
        return;
    }
    prc->Error(std::make_unique<string_list>(KoPreprocessor::kSyntaxError), prc->GetLine());
}
