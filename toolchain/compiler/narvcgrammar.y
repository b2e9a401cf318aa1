/* The grammar of NARV-C: expressions, declarations, statements, inline
   assembler and the program, with the error alternatives that report what is
   missing. Every value is a syntax-tree node; each action is one call into the
   grammar's actions (parseactions.h). The token numbers are the compiler's
   node kinds as well. */
%require "3.8"
%define api.pure full
%define api.prefix {koc}
%define api.token.prefix {KC_}
%define parse.error custom
%parse-param {KoCParser* parser}
%lex-param {KoCParser* parser}
/* The dangling "else" and the statement-level "error ;" shift. */
%expect 9

%code top {
// Room for deeply nested statements and expressions; beyond it the parse ends
// with 1047.
#define YYMAXDEPTH 10000
}

%code requires {
class KoCParser;
class KoYYSTYPE;
}

%code {
#include <cstring>
#include <utility>

#include "toolchain/compiler/kocparser.h"
#include "toolchain/compiler/komessages.h"
#include "toolchain/compiler/kosymtable.h"
#include "toolchain/compiler/kowords.h"
#include "toolchain/compiler/parseactions.h"

namespace {

// Takes a node out of its slot of the value stack (which keeps none then).
KoNodePtr N(KoYYSTYPE*& slot) {
    return KoNodePtr(std::exchange(slot, nullptr));
}
// Gives a rule's value to the value stack.
KoYYSTYPE* R(KoNodePtr node) {
    return node.release();
}

}  // namespace

static int koclex(KOCSTYPE* value, KoCParser* parser) {
    return parser->Lex(value->node);
}

static void kocerror(KoCParser* parser, const char* text) {
    if (std::strcmp(text, "memory exhausted") == 0) {
        parser->StackOverflow();
    } else {
        parser->RunTimeError(text);
    }
}
}

%union {
    KoYYSTYPE* node;
}

/* Token numbers: the scanner returns these names, the node kinds are the same numbers.
   Every character the scanner returns is a token here, so that a stray one is
   discarded with its node. */
%token <node> IDENTIFIER 257 CONSTANT 258 STRING_LITERAL 259 SIZEOF 260
%token <node> INC_OP 261 DEC_OP 262 LEFT_OP 263 RIGHT_OP 264 LE_OP 265 GE_OP 266 EQ_OP 267 NE_OP 268
%token <node> AND_OP 269 OR_OP 270
%token <node> MUL_ASSIGN 271 DIV_ASSIGN 272 MOD_ASSIGN 273 ADD_ASSIGN 274 SUB_ASSIGN 275
%token <node> LEFT_ASSIGN 276 RIGHT_ASSIGN 277 AND_ASSIGN 278 XOR_ASSIGN 279 OR_ASSIGN 280
%token <node> TYPE_NAME 281
%token <node> TYPEDEF 282 EXTERN 283 STATIC 284 CONST 285 VOLOTILE 286 AUTO 287 REGISTER 288
%token <node> INIT 289 NOINIT 290 INLINE 291
%token <node> TASK 292 PROC 293 LOCAL 294 GLOBAL 295 STATUS 296 DBLOCK 297
%token <node> SCREEN 298 MESSAGE 299 VARIABLE 300 FONT 301 BITMAP 302 PALETTE 303
%token <node> SHORT 304 LONG 305 SIGNED 306 UNSIGNED 307 VOID 308 INT 309 CHAR 310
%token <node> CASE 311 DEFAULT 312 IF 313 ELSE 314 SWITCH 315 WHILE 316 DO 317 FOR 318
%token <node> GOTO 319 CONTINUE 320 BREAK 321 RETURN 322
%token <node> ASM_BEGIN 323 ASM_END 324 ASM_LOW 325 ASM_HIGH 326 ASM_OFFSET 327 ASM_PTR 328 ASM_DWORD 329
%token <node> ';' ',' ':' '=' '(' ')' '[' ']' '{' '}' '.' '&' '!' '~' '-' '+' '*' '/' '%' '<' '>' '^' '|' '?'

%type <node> primary postfix arguments unary unary_operator cast multiplicative additive shift relational
%type <node> equality bit_and bit_xor bit_or and_head logical_and or_head logical_or conditional assignment
%type <node> assignment_operator expression constant_expression
%type <node> declaration specifiers specifier storage_word type_word type_words area_word resource_word
%type <node> routine_word init_declarators init_declarator declarator direct_declarator parameters parameter
%type <node> identifiers type_name abstract_declarator initializer initializers
%type <node> statement labeled_statement block block_items declarations expression_statement if_head
%type <node> switch_head selection while_head do_head for_init for_head iteration jump asm_statement asm_lines
%type <node> asm_line asm_instruction asm_opcode asm_operands asm_operand asm_prefix asm_indexed asm_atom
%type <node> function_definition

%destructor { delete $$; } <node>

%start source

%%

/* ---- Expressions ---- */

primary
    : IDENTIFIER
    | CONSTANT                      { $$ = R(PrimaryConstant(N($1))); }
    | STRING_LITERAL
    | '(' expression ')'            { $$ = R(Keep(N($2), N($1), N($3))); }
    | '(' error ')'                 { $$ = R(Keep(ErrorNode(*parser, N($1), kMsgExpressionError), N($3))); yyerrok; }
    | '(' expression error          { $$ = R(Keep(Report(*parser, N($2), kMsgParenExpr), N($1))); }
    ;

postfix
    : primary
    | postfix '[' expression ']'    { $$ = R(Keep(PostfixIndex(N($1), N($3)), N($2), N($4))); }
    | postfix '(' ')'               { $$ = R(CallExpression(N($1), N($2), nullptr, N($3))); }
    | postfix '(' arguments ')'     { $$ = R(CheckDepth(*parser, CallExpression(N($1), N($2), N($3), N($4)))); }
    | postfix INC_OP                { $$ = R(PostfixStep(N($1), N($2))); }
    | postfix DEC_OP                { $$ = R(PostfixStep(N($1), N($2))); }
    | postfix '[' error ']'         { $$ = R(Keep(N($1), Report(*parser, N($2), kMsgInvalidIndex), N($4))); yyerrok; }
    | postfix '[' expression error  { $$ = R(Keep(PostfixIndex(N($1), Report(*parser, N($3), kMsgBracketExpr)), N($2))); }
    | postfix '(' error ')'         { $$ = R(CallExpression(N($1), Report(*parser, N($2), kMsgInvalidParameter), nullptr, N($4))); yyerrok; }
    | postfix '(' arguments error   { $$ = R(CallExpression(N($1), N($2), Report(*parser, N($3), kMsgParenExpr), nullptr)); }
    ;

arguments
    : assignment                    { $$ = R(StartList(Argument(N($1)))); }
    | arguments ',' assignment      { $$ = R(Keep(ExtendList(N($1), Argument(N($3))), N($2))); }
    | arguments ',' error           { $$ = R(Keep(N($1), Report(*parser, N($2), kMsgInvalidParameter))); }
    ;

unary
    : postfix
    | INC_OP unary                  { $$ = R(PrefixStep(N($1), N($2))); }
    | DEC_OP unary                  { $$ = R(PrefixStep(N($1), N($2))); }
    | unary_operator cast           { $$ = R(CheckDepth(*parser, UnaryExpression(N($1), N($2)))); }
    | '&' cast                      { $$ = R(AddressOf(N($1), N($2))); }
    | SIZEOF unary                  { $$ = R(SizeofExpression(N($1), N($2))); }
    | SIZEOF '(' type_name ')'      { $$ = R(Keep(SizeofType(N($3)), N($1), N($2), N($4))); }
    | SIZEOF error                  { $$ = R(ErrorNode(*parser, N($1), kMsgInvalidParameter)); }
    ;

unary_operator
    : '+' | '-' | '~' | '!'
    ;

cast
    : unary
    | '(' type_name ')' cast        { $$ = R(Keep(CastExpression(N($2), N($4)), N($1), N($3))); }
    | '(' type_name error           { $$ = R(Keep(CastExpression(Report(*parser, N($2), kMsgParenCast), nullptr), N($1))); }
    ;

multiplicative
    : cast
    | multiplicative '*' cast       { $$ = R(CheckDepth(*parser, BinaryExpression(N($1), N($2), N($3), 0x28))); }
    | multiplicative '/' cast       { $$ = R(CheckDepth(*parser, BinaryExpression(N($1), N($2), N($3), 0x10))); }
    | multiplicative '%' cast       { $$ = R(CheckDepth(*parser, BinaryExpression(N($1), N($2), N($3), 0x10))); }
    | multiplicative '*' error      { $$ = R(Keep(N($1), Report(*parser, N($2), kMsgExpressionError))); }
    | multiplicative '/' error      { $$ = R(Keep(N($1), Report(*parser, N($2), kMsgExpressionError))); }
    | multiplicative '%' error      { $$ = R(Keep(N($1), Report(*parser, N($2), kMsgExpressionError))); }
    ;

additive
    : multiplicative
    | additive '+' multiplicative   { $$ = R(CheckDepth(*parser, BinaryExpression(N($1), N($2), N($3), 0x2C))); }
    | additive '-' multiplicative   { $$ = R(CheckDepth(*parser, BinaryExpression(N($1), N($2), N($3), 0x14))); }
    | additive '+' error            { $$ = R(Keep(N($1), Report(*parser, N($2), kMsgExpressionError))); }
    | additive '-' error            { $$ = R(Keep(N($1), Report(*parser, N($2), kMsgExpressionError))); }
    ;

shift
    : additive
    | shift LEFT_OP additive        { $$ = R(CheckDepth(*parser, BinaryExpression(N($1), N($2), N($3), 0x10))); }
    | shift RIGHT_OP additive       { $$ = R(CheckDepth(*parser, BinaryExpression(N($1), N($2), N($3), 0x10))); }
    | shift LEFT_OP error           { $$ = R(Keep(N($1), Report(*parser, N($2), kMsgExpressionError))); }
    | shift RIGHT_OP error          { $$ = R(Keep(N($1), Report(*parser, N($2), kMsgExpressionError))); }
    ;

relational
    : shift
    | relational '<' shift          { $$ = R(CheckDepth(*parser, BinaryExpression(N($1), N($2), N($3), 0x54))); }
    | relational '>' shift          { $$ = R(CheckDepth(*parser, BinaryExpression(N($1), N($2), N($3), 0x54))); }
    | relational LE_OP shift        { $$ = R(CheckDepth(*parser, BinaryExpression(N($1), N($2), N($3), 0x54))); }
    | relational GE_OP shift        { $$ = R(CheckDepth(*parser, BinaryExpression(N($1), N($2), N($3), 0x54))); }
    | relational '<' error          { $$ = R(Keep(N($1), Report(*parser, N($2), kMsgExpressionError))); }
    | relational '>' error          { $$ = R(Keep(N($1), Report(*parser, N($2), kMsgExpressionError))); }
    | relational LE_OP error        { $$ = R(Keep(N($1), Report(*parser, N($2), kMsgExpressionError))); }
    | relational GE_OP error        { $$ = R(Keep(N($1), Report(*parser, N($2), kMsgExpressionError))); }
    ;

equality
    : relational
    | equality EQ_OP relational     { $$ = R(CheckDepth(*parser, BinaryExpression(N($1), N($2), N($3), 0x5C))); }
    | equality NE_OP relational     { $$ = R(CheckDepth(*parser, BinaryExpression(N($1), N($2), N($3), 0x5C))); }
    | equality EQ_OP error          { $$ = R(Keep(N($1), Report(*parser, N($2), kMsgExpressionError))); }
    | equality NE_OP error          { $$ = R(Keep(N($1), Report(*parser, N($2), kMsgExpressionError))); }
    ;

bit_and
    : equality
    | bit_and '&' equality          { $$ = R(CheckDepth(*parser, BinaryExpression(N($1), N($2), N($3), 0x2C))); }
    | bit_and '&' error             { $$ = R(Keep(N($1), Report(*parser, N($2), kMsgExpressionError))); }
    ;

bit_xor
    : bit_and
    | bit_xor '^' bit_and           { $$ = R(CheckDepth(*parser, BinaryExpression(N($1), N($2), N($3), 0x2C))); }
    | bit_xor '^' error             { $$ = R(Keep(N($1), Report(*parser, N($2), kMsgExpressionError))); }
    ;

bit_or
    : bit_xor
    | bit_or '|' bit_xor            { $$ = R(CheckDepth(*parser, BinaryExpression(N($1), N($2), N($3), 0x2C))); }
    | bit_or '|' error              { $$ = R(Keep(N($1), Report(*parser, N($2), kMsgExpressionError))); }
    ;

and_head
    : logical_and AND_OP            { $$ = R(LogicalHead(*parser, N($1), N($2))); }
    ;

logical_and
    : bit_or
    | and_head bit_or               { $$ = R(CheckDepth(*parser, LogicalExpression(*parser, N($1), N($2)))); }
    | and_head error                { $$ = R(LogicalError(*parser, N($1))); }
    ;

or_head
    : logical_or OR_OP              { $$ = R(LogicalHead(*parser, N($1), N($2))); }
    ;

logical_or
    : logical_and
    | or_head logical_and           { $$ = R(CheckDepth(*parser, LogicalExpression(*parser, N($1), N($2)))); }
    | or_head error                 { $$ = R(LogicalError(*parser, N($1))); }
    ;

conditional
    : logical_or
    | logical_or '?' expression ':' conditional
        { $$ = R(Keep(CheckDepth(*parser, ConditionalExpression(N($1), N($3), N($5))), N($2), N($4))); }
    | logical_or '?' error          { $$ = R(Keep(ErrorNode(*parser, N($2), kMsgExp2Conditional), N($1))); }
    | logical_or '?' expression error
        { $$ = R(Keep(ErrorNode(*parser, N($3), kMsgColonConditional), N($1), N($2))); }
    | logical_or '?' expression ':' error
        { $$ = R(Keep(ErrorNode(*parser, N($4), kMsgExp3Conditional), N($1), N($2), N($3))); }
    ;

assignment
    : conditional
    | unary assignment_operator assignment
        { $$ = R(CheckDepth(*parser, AssignExpression(N($1), N($2), N($3)))); }
    | assignment_operator           { $$ = R(ErrorNode(*parser, N($1), kMsgInvalidLValue)); }
    | unary assignment_operator error
        { $$ = R(Keep(ErrorNode(*parser, N($2), kMsgInvalidRValue), N($1))); }
    ;

assignment_operator
    : '='                           { $$ = R(AssignOperator(N($1))); }
    | MUL_ASSIGN                    { $$ = R(AssignOperator(N($1))); }
    | DIV_ASSIGN                    { $$ = R(AssignOperator(N($1))); }
    | MOD_ASSIGN                    { $$ = R(AssignOperator(N($1))); }
    | ADD_ASSIGN                    { $$ = R(AssignOperator(N($1))); }
    | SUB_ASSIGN                    { $$ = R(AssignOperator(N($1))); }
    | LEFT_ASSIGN                   { $$ = R(AssignOperator(N($1))); }
    | RIGHT_ASSIGN                  { $$ = R(AssignOperator(N($1))); }
    | AND_ASSIGN                    { $$ = R(AssignOperator(N($1))); }
    | XOR_ASSIGN                    { $$ = R(AssignOperator(N($1))); }
    | OR_ASSIGN                     { $$ = R(AssignOperator(N($1))); }
    ;

expression
    : assignment                    { $$ = R(StartList(N($1))); }
    | expression ',' assignment     { $$ = R(Keep(ExtendList(N($1), N($3)), N($2))); }
    ;

constant_expression
    : conditional
    ;

/* ---- Declarations ---- */

declaration
    : specifiers init_declarators ';'
        { $$ = R(Keep(Declaration(*parser, N($1), N($2)), N($3))); }
    ;

specifiers
    : specifier
    | specifiers specifier          { $$ = R(MergeSpecifiers(N($1), N($2))); }
    ;

specifier
    : storage_word | type_word | area_word | resource_word | routine_word
    ;

storage_word
    : EXTERN                        { $$ = R(SpecifierWord(N($1))); }
    | STATIC                        { $$ = R(SpecifierWord(N($1))); }
    | CONST                         { $$ = R(SpecifierWord(N($1))); }
    | AUTO                          { $$ = R(SpecifierWord(N($1))); }
    | REGISTER                      { $$ = R(SpecifierWord(N($1))); }
    | VOLOTILE                      { $$ = R(SpecifierWord(N($1))); }
    | TYPEDEF                       { $$ = R(SpecifierWord(N($1))); }
    | INIT                          { $$ = R(SpecifierWord(N($1))); }
    | NOINIT                        { $$ = R(SpecifierWord(N($1))); }
    | INLINE                        { $$ = R(SpecifierWord(N($1))); }
    ;

type_word
    : VOID                          { $$ = R(SpecifierWord(N($1))); }
    | SHORT                         { $$ = R(SpecifierWord(N($1))); }
    | LONG                          { $$ = R(SpecifierWord(N($1))); }
    | SIGNED                        { $$ = R(SpecifierWord(N($1))); }
    | UNSIGNED                      { $$ = R(SpecifierWord(N($1))); }
    | INT                           { $$ = R(SpecifierWord(N($1))); }
    | CHAR                          { $$ = R(SpecifierWord(N($1))); }
    | TYPE_NAME                     { $$ = R(SpecifierWord(N($1))); }
    ;

type_words
    : type_word
    | type_word type_words          { $$ = R(MergeSpecifiers(N($1), N($2))); }
    ;

area_word
    : LOCAL                         { $$ = R(SpecifierWord(N($1))); }
    | GLOBAL                        { $$ = R(SpecifierWord(N($1))); }
    | STATUS                        { $$ = R(SpecifierWord(N($1))); }
    | DBLOCK                        { $$ = R(SpecifierWord(N($1))); }
    ;

resource_word
    : SCREEN                        { $$ = R(SpecifierWord(N($1))); }
    | MESSAGE                       { $$ = R(SpecifierWord(N($1))); }
    | VARIABLE                      { $$ = R(SpecifierWord(N($1))); }
    | FONT                          { $$ = R(SpecifierWord(N($1))); }
    | BITMAP                        { $$ = R(SpecifierWord(N($1))); }
    | PALETTE                       { $$ = R(SpecifierWord(N($1))); }
    ;

routine_word
    : TASK                          { $$ = R(SpecifierWord(N($1))); }
    | PROC                          { $$ = R(SpecifierWord(N($1))); }
    ;

init_declarators
    : init_declarator               { $$ = R(StartList(N($1))); }
    | init_declarators ',' init_declarator
        { $$ = R(Keep(NextDeclarator(N($1), N($3)), N($2))); }
    | init_declarators error        { $$ = R(Report(*parser, N($1), kMsgIncorrectDeclaration)); }
    | init_declarators ',' error    { $$ = R(Keep(N($1), Report(*parser, N($2), kMsgInitList))); }
    | error ';'                     { $$ = R(ErrorNode(*parser, N($2), kMsgExpressionError)); yyerrok; }
    ;

init_declarator
    : declarator
    | declarator '=' initializer    { $$ = R(Keep(InitDeclarator(N($1), N($3)), N($2))); }
    | declarator '=' error          { $$ = R(Keep(N($1), Report(*parser, N($2), kMsgInitList))); }
    ;

declarator
    : direct_declarator
    | '*' direct_declarator         { $$ = R(Keep(PointerDeclarator(N($2)), N($1))); }
    ;

direct_declarator
    : IDENTIFIER                    { $$ = R(NameDeclarator(N($1))); }
    | direct_declarator '[' constant_expression ']'
        { $$ = R(Keep(ArrayDeclarator(N($1), N($3)), N($2), N($4))); }
    | direct_declarator '[' ']'     { $$ = R(Keep(ArrayDeclarator(N($1), nullptr), N($2), N($3))); }
    | direct_declarator '(' parameters ')'
        { $$ = R(Keep(FunctionDeclarator(*parser, N($1), N($3)), N($2), N($4))); }
    | direct_declarator '(' identifiers ')'
        { $$ = R(Keep(NamesDeclarator(N($1), N($3)), N($2), N($4))); }
    | direct_declarator '(' ')'     { $$ = R(Keep(FunctionDeclarator(*parser, N($1), nullptr), N($2), N($3))); }
    | direct_declarator '[' constant_expression error
        { $$ = R(Keep(ArrayDeclarator(N($1), Report(*parser, N($3), kMsgBracketDeclaration)), N($2))); }
    | direct_declarator '[' error ']'
        { $$ = R(Keep(NameDeclarator(N($1)), Report(*parser, N($2), kMsgInvalidIndex), N($4))); yyerrok; }
    | direct_declarator '(' parameters error
        { $$ = R(Keep(FunctionDeclarator(*parser, N($1), N($3)), Report(*parser, N($2), kMsgParenDeclaration))); }
    | direct_declarator '(' error ')'
        { $$ = R(Keep(FunctionDeclarator(*parser, N($1), nullptr), Report(*parser, N($2), kMsgParameterList), N($4))); yyerrok; }
    ;

parameters
    : parameter                     { $$ = R(StartList(N($1))); }
    | parameters ',' parameter      { $$ = R(Keep(ExtendList(N($1), N($3)), N($2))); }
    | parameters ',' error          { $$ = R(Keep(N($1), Report(*parser, N($2), kMsgInvalidParameter))); }
    ;

parameter
    : specifiers declarator         { $$ = R(Parameter(N($1), N($2))); }
    | specifiers abstract_declarator { $$ = R(Parameter(N($1), N($2))); }
    | specifiers                    { $$ = R(Parameter(N($1), nullptr)); }
    ;

identifiers
    : IDENTIFIER                    { $$ = R(StartList(N($1))); }
    | identifiers ',' IDENTIFIER    { $$ = R(Keep(ExtendList(N($1), N($3)), N($2))); }
    | identifiers error IDENTIFIER  { $$ = R(ExtendList(Report(*parser, N($1), kMsgCommaParameters), N($3))); yyerrok; }
    | identifiers error             { $$ = R(ErrorNode(*parser, N($1), kMsgCommaParameters)); }
    ;

type_name
    : type_words                    { $$ = R(TypeName(N($1), nullptr)); }
    | type_words abstract_declarator { $$ = R(TypeName(N($1), N($2))); }
    ;

abstract_declarator
    : '(' abstract_declarator ')'   { $$ = R(Keep(N($2), N($1), N($3))); }
    | '[' ']'                       { $$ = R(Keep(AbstractArray(N($1), nullptr, nullptr), N($2))); }
    | '[' constant_expression ']'   { $$ = R(Keep(AbstractArray(N($1), nullptr, N($2)), N($3))); }
    | abstract_declarator '[' ']'   { $$ = R(Keep(AbstractArray(nullptr, N($1), nullptr), N($2), N($3))); }
    | abstract_declarator '[' constant_expression ']'
        { $$ = R(Keep(AbstractArray(nullptr, N($1), N($3)), N($2), N($4))); }
    | '(' ')'                       { $$ = R(Keep(AbstractFunction(N($1), nullptr, nullptr), N($2))); }
    | '(' parameters ')'            { $$ = R(Keep(AbstractFunction(N($1), nullptr, N($2)), N($3))); }
    | abstract_declarator '(' ')'   { $$ = R(Keep(AbstractFunction(nullptr, N($1), nullptr), N($2), N($3))); }
    | abstract_declarator '(' parameters ')'
        { $$ = R(Keep(AbstractFunction(nullptr, N($1), N($3)), N($2), N($4))); }
    | '(' error ')'                 { $$ = R(Keep(ErrorNode(*parser, N($1), kMsgExpressionError), N($3))); yyerrok; }
    | '[' error ']'                 { $$ = R(Keep(ErrorNode(*parser, N($1), kMsgInvalidIndex), N($3))); yyerrok; }
    | abstract_declarator '[' error ']'
        { $$ = R(Keep(N($1), Report(*parser, N($2), kMsgInvalidIndex), N($4))); yyerrok; }
    | abstract_declarator '(' error ')'
        { $$ = R(Keep(N($1), Report(*parser, N($2), kMsgInvalidParameter), N($4))); yyerrok; }
    | '(' abstract_declarator error { $$ = R(Keep(Report(*parser, N($2), kMsgParenDeclarator), N($1))); }
    | '(' parameters error          { $$ = R(Keep(Report(*parser, N($2), kMsgParenDeclarator), N($1))); }
    | abstract_declarator '(' parameters error
        { $$ = R(Keep(Report(*parser, N($3), kMsgParenDeclarator), N($1), N($2))); }
    | '[' error                     { $$ = R(ErrorNode(*parser, N($1), kMsgBracketDeclarator)); }
    | '[' constant_expression error { $$ = R(Keep(ErrorNode(*parser, N($2), kMsgBracketDeclarator), N($1))); }
    | abstract_declarator '[' error { $$ = R(Keep(N($1), Report(*parser, N($2), kMsgBracketDeclarator))); }
    | abstract_declarator '[' constant_expression error
        { $$ = R(Keep(AbstractArray(nullptr, N($1), Report(*parser, N($3), kMsgBracketDeclarator)), N($2))); }
    ;

initializer
    : assignment
    | '{' initializers '}'          { $$ = R(Keep(BracedInitializer(EndList(N($2))), N($1), N($3))); }
    | '{' initializers ',' '}'      { $$ = R(Keep(BracedInitializer(EndList(N($2))), N($1), N($3), N($4))); }
    | '{' error '}'                 { $$ = R(Keep(ErrorNode(*parser, N($1), kMsgInitList), N($3))); yyerrok; }
    | '{' initializers error        { $$ = R(Keep(Report(*parser, EndList(N($2)), kMsgBraceInitList), N($1))); }
    | '{' initializers ',' error    { $$ = R(Keep(EndList(N($2)), N($1), Report(*parser, N($3), kMsgBraceInitList))); }
    ;

initializers
    : initializer                   { $$ = R(StartList(N($1))); }
    | initializers ',' initializer  { $$ = R(Keep(ExtendList(N($1), N($3)), N($2))); }
    | initializers error initializer
        { $$ = R(ExtendList(Report(*parser, N($1), kMsgCommaInitList), N($3))); yyerrok; }
    ;

/* ---- Statements ---- */

statement
    : labeled_statement
    | block
    | expression_statement          { $$ = R(BareStatement(N($1))); }
    | selection
    | iteration
    | jump
    | asm_statement
    ;

labeled_statement
    : IDENTIFIER ':' statement      { $$ = R(Keep(LabeledStatement(N($1), N($3)), N($2))); }
    | CASE constant_expression ':' statement
        { $$ = R(Keep(CaseStatement(N($1), N($2), N($4)), N($3))); }
    | DEFAULT ':' statement         { $$ = R(Keep(CaseStatement(N($1), nullptr, N($3)), N($2))); }
    | CASE error                    { $$ = R(CaseStatement(Report(*parser, N($1), kMsgConstantCase), nullptr, nullptr)); }
    | CASE constant_expression error
        { $$ = R(CaseStatement(N($1), Report(*parser, N($2), kMsgColonCase), nullptr)); }
    | DEFAULT error                 { $$ = R(CaseStatement(Report(*parser, N($1), kMsgColonDefault), nullptr, nullptr)); }
    ;

block
    : '{' '}'                       { $$ = R(Keep(BlockStatement(N($1), nullptr), N($2))); }
    | '{' block_items '}'           { $$ = R(Keep(BlockStatement(N($1), EndList(N($2))), N($3))); }
    | '{' error                     { $$ = R(ErrorNode(*parser, N($1), kMsgBraceBlock)); }
    | '{' block_items error         { $$ = R(Keep(EndList(N($2)), Report(*parser, N($1), kMsgBraceBlock))); }
    ;

block_items
    : statement                     { $$ = R(BlockItem(*parser, nullptr, N($1))); }
    | declaration                   { $$ = R(StartList(BlockDeclaration(*parser, N($1)))); }
    | block_items statement         { $$ = R(BlockItem(*parser, N($1), N($2))); }
    | block_items declaration       { $$ = R(ExtendList(N($1), BlockDeclaration(*parser, N($2)))); }
    | block_items ELSE              { $$ = R(ElseWithoutIf(N($1), N($2))); }
    ;

declarations
    : declaration                   { $$ = R(StartList(N($1))); }
    | declarations declaration      { $$ = R(ExtendList(N($1), N($2))); }
    | declarations error            { $$ = R(Report(*parser, N($1), kMsgIncorrectDeclaration)); }
    ;

expression_statement
    : ';'                           { $$ = R(EmptyStatement(*parser, N($1))); }
    | expression ';'                { $$ = R(Keep(ExpressionStatement(*parser, N($1)), N($2))); }
    | expression error              { $$ = R(ExpressionStatement(*parser, Report(*parser, N($1), kMsgSemicolonExpr))); }
    | error ';'                     { $$ = R(ErrorNode(*parser, N($2), kMsgExpressionError)); yyerrok; }
    ;

if_head
    : IF '(' expression ')'         { $$ = R(Keep(IfHead(*parser, N($3)), N($1), N($2), N($4))); }
    | IF '(' error ')'              { $$ = R(Keep(IfHead(*parser, ErrorNode(*parser, N($2), kMsgExpressionError)), N($1), N($4))); yyerrok; }
    | IF error                      { $$ = R(IfHead(*parser, ErrorNode(*parser, N($1), kMsgOpenParenIf))); }
    | IF '(' error                  { $$ = R(Keep(IfHead(*parser, ErrorNode(*parser, N($2), kMsgIfExpression)), N($1))); }
    | IF '(' expression error       { $$ = R(Keep(IfHead(*parser, Report(*parser, N($3), kMsgCloseParenIf)), N($1), N($2))); }
    ;

switch_head
    : SWITCH '(' expression ')'     { $$ = R(Keep(SwitchHead(*parser, N($1), N($3)), N($2), N($4))); }
    | SWITCH '(' error ')'          { $$ = R(Keep(SwitchHead(*parser, N($1), ErrorNode(*parser, N($2), 0)), N($4))); yyerrok; }
    | SWITCH error                  { $$ = R(SwitchHead(*parser, Report(*parser, N($1), kMsgParenSwitch), nullptr)); }
    | SWITCH '(' error              { $$ = R(SwitchHead(*parser, N($1), ErrorNode(*parser, N($2), kMsgSwitchExpression))); }
    | SWITCH '(' expression error   { $$ = R(Keep(SwitchHead(*parser, N($1), Report(*parser, N($3), kMsgParenSwitch)), N($2))); }
    ;

selection
    : if_head statement             { $$ = R(IfStatement(*parser, N($1), N($2))); }
    | if_head statement ELSE statement
        { $$ = R(Keep(IfElseStatement(*parser, N($1), N($2), N($4)), N($3))); }
    | switch_head statement         { $$ = R(SwitchStatement(*parser, N($1), N($2))); }
    | if_head error                 { $$ = R(StatementError(*parser, N($1), kMsgIfStatement, KC_IF)); }
    | if_head error ELSE statement
        { $$ = R(IfElseStatement(*parser, N($1), ErrorNode(*parser, N($3), 0), N($4))); yyerrok; }
    | if_head statement ELSE error
        { $$ = R(IfElseStatement(*parser, N($1), N($2), ErrorNode(*parser, N($3), 0))); }
    | switch_head error             { $$ = R(StatementError(*parser, N($1), kMsgSwitchStatement, KC_SWITCH)); }
    ;

while_head
    : WHILE '(' expression ')'      { $$ = R(Keep(WhileHead(*parser, N($3)), N($1), N($2), N($4))); }
    | WHILE '(' error ')'           { $$ = R(Keep(WhileHead(*parser, ErrorNode(*parser, N($2), kMsgExpressionError)), N($1), N($4))); yyerrok; }
    | WHILE error                   { $$ = R(WhileHead(*parser, ErrorNode(*parser, N($1), kMsgOpenParenWhile))); }
    | WHILE '(' expression error    { $$ = R(Keep(WhileHead(*parser, Report(*parser, N($3), kMsgCloseParenWhile)), N($1), N($2))); }
    ;

do_head
    : DO                            { $$ = R(DoHead(*parser, N($1))); }
    ;

for_init
    : expression_statement
    | declaration                   { $$ = R(BlockDeclaration(*parser, N($1))); }
    ;

for_head
    : FOR '(' for_init expression_statement ')'
        { $$ = R(Keep(ForHead(*parser, N($1), N($3), N($4), nullptr), N($2), N($5))); }
    | FOR '(' for_init expression_statement expression ')'
        { $$ = R(Keep(ForHead(*parser, N($1), N($3), N($4), N($5)), N($2), N($6))); }
    | FOR '(' error ')'
        { $$ = R(Keep(ForHead(*parser, N($1), ErrorNode(*parser, N($2), kMsgExpressionError), nullptr, nullptr), N($4))); yyerrok; }
    ;

iteration
    : while_head statement          { $$ = R(WhileStatement(*parser, N($1), N($2))); }
    | do_head statement while_head ';'
        { $$ = R(Keep(DoStatement(*parser, N($1), N($2), N($3)), N($4))); }
    | for_head statement            { $$ = R(ForStatement(*parser, N($1), N($2))); }
    | for_head error                { $$ = R(StatementError(*parser, N($1), kMsgForStatement, KC_FOR)); }
    | while_head error              { $$ = R(StatementError(*parser, N($1), kMsgWhileStatement, KC_WHILE)); }
    | do_head statement error
        { $$ = R(Keep(Report(*parser, N($2), kMsgWhileDoWhile), StatementError(*parser, N($1), 0, KC_DO))); }
    | do_head error while_head ';'
        { $$ = R(Keep(DoStatement(*parser, Report(*parser, N($1), kMsgExpressionError), nullptr, N($3)), N($4))); yyerrok; }
    | do_head statement while_head error
        { $$ = R(DoStatement(*parser, N($1), N($2), Report(*parser, N($3), kMsgSemicolonDoWhile))); }
    ;

jump
    : GOTO IDENTIFIER ';'           { $$ = R(Keep(GotoStatement(N($2)), N($1), N($3))); }
    | CONTINUE ';'                  { $$ = R(Keep(ContinueStatement(*parser, N($1)), N($2))); }
    | BREAK ';'                     { $$ = R(Keep(BreakStatement(*parser, N($1)), N($2))); }
    | RETURN ';'                    { $$ = R(Keep(ReturnStatement(N($1), nullptr), N($2))); }
    | RETURN expression ';'         { $$ = R(Keep(ReturnStatement(N($1), N($2)), N($3))); }
    | GOTO error ';'                { $$ = R(Keep(ErrorNode(*parser, N($1), kMsgGotoLabel), N($3))); yyerrok; }
    | GOTO IDENTIFIER error         { $$ = R(Keep(GotoStatement(Report(*parser, N($2), kMsgSemicolonGoto)), N($1))); }
    | CONTINUE error                { $$ = R(ErrorNode(*parser, N($1), kMsgSemicolonContinue)); }
    | BREAK error                   { $$ = R(ErrorNode(*parser, N($1), kMsgSemicolonBreak)); }
    | RETURN error ';'              { $$ = R(Keep(ErrorNode(*parser, N($1), kMsgSemicolonReturn), N($3))); yyerrok; }
    | RETURN expression error       { $$ = R(ReturnStatement(N($1), Report(*parser, N($2), kMsgSemicolonReturn))); }
    ;

/* ---- Inline assembler ---- */

asm_statement
    : ASM_BEGIN asm_lines ASM_END   { $$ = R(Keep(AsmStatement(*parser, EndList(N($2))), N($1), N($3))); }
    | ASM_BEGIN asm_instruction ASM_END
        { $$ = R(Keep(AsmStatement(*parser, N($2)), N($1), N($3))); }
    | ASM_BEGIN error               { $$ = R(ErrorNode(*parser, N($1), kMsgInvalidAsm)); }
    | ASM_BEGIN error ASM_END       { $$ = R(Keep(ErrorNode(*parser, N($1), kMsgInvalidAsm), N($3))); yyerrok; }
    | ASM_BEGIN asm_lines error     { $$ = R(Keep(ErrorNode(*parser, EndList(N($2)), kMsgInvalidAsm), N($1))); }
    ;

asm_lines
    : asm_line                      { $$ = R(StartList(N($1))); }
    | asm_lines asm_line            { $$ = R(ExtendList(N($1), N($2))); }
    ;

asm_line
    : ';'                           { $$ = R(AsmInstruction(*parser, N($1), nullptr)); }
    | asm_instruction ';'           { $$ = R(Keep(N($1), N($2))); }
    ;

asm_instruction
    : asm_opcode                    { $$ = R(AsmInstruction(*parser, N($1), nullptr)); }
    | asm_opcode asm_operands       { $$ = R(AsmInstruction(*parser, N($1), N($2))); }
    | IDENTIFIER ':'                { $$ = R(Keep(AsmLabel(*parser, N($1)), N($2))); }
    | error ':'                     { $$ = R(ErrorNode(*parser, N($2), kMsgInvalidLabel)); yyerrok; }
    | asm_opcode error              { $$ = R(AsmInstruction(*parser, Report(*parser, N($1), kMsgInvalidOperand), nullptr)); }
    ;

asm_opcode
    : IDENTIFIER
    ;

asm_operands
    : asm_operand                   { $$ = R(StartList(N($1))); }
    | asm_operands ',' asm_operand  { $$ = R(Keep(ExtendList(N($1), N($3)), N($2))); }
    | asm_operands error asm_operand
        { $$ = R(ExtendList(Report(*parser, N($1), kMsgCommaParameters), N($3))); yyerrok; }
    | asm_operands error            { $$ = R(Report(*parser, N($1), kMsgInvalidOperand)); }
    ;

asm_operand
    : asm_indexed                   { $$ = R(AsmOperand(nullptr, N($1))); }
    | asm_prefix asm_indexed        { $$ = R(AsmOperand(N($1), N($2))); }
    ;

asm_prefix
    : ASM_LOW | ASM_HIGH | ASM_OFFSET | ASM_PTR | ASM_DWORD
    ;

asm_indexed
    : asm_atom
    | asm_indexed '[' CONSTANT ']'  { $$ = R(Keep(AsmIndex(N($1), N($3)), N($2), N($4))); }
    | asm_indexed '[' error ']'     { $$ = R(Keep(N($1), Report(*parser, N($2), kMsgConstantExpected), N($4))); yyerrok; }
    | asm_indexed '[' CONSTANT error
        { $$ = R(Keep(N($1), N($2), Report(*parser, N($3), kMsgBracketExpr))); }
    ;

asm_atom
    : IDENTIFIER | CONSTANT | STRING_LITERAL
    ;

/* ---- Program ---- */

source
    : %empty                        { EmptySource(*parser); }
    | external_declarations
    ;

external_declarations
    : external_declaration
    | external_declarations external_declaration
    | external_declarations error   { EndExternal(*parser); }
    | error                         { EndExternal(*parser); }
    ;

external_declaration
    : function_definition           { ExternalFunction(*parser, N($1)); EndExternal(*parser); }
    | function_definition ';'       { N($2); ExternalFunction(*parser, N($1)); EndExternal(*parser); }
    | declaration                   { ExternalDeclaration(*parser, N($1)); EndExternal(*parser); }
    | error ';'                     { Report(*parser, N($2), kMsgIncorrectDeclaration); yyerrok; EndExternal(*parser); }
    ;

function_definition
    : specifiers declarator block   { $$ = R(FunctionDefinition(*parser, N($1), N($2), nullptr, N($3))); }
    | declarator block              { $$ = R(FunctionDefinition(*parser, nullptr, N($1), nullptr, N($2))); }
    | specifiers declarator declarations block
        { $$ = R(FunctionDefinition(*parser, N($1), N($2), EndList(N($3)), N($4))); }
    | declarator declarations block
        { $$ = R(FunctionDefinition(*parser, nullptr, N($1), EndList(N($2)), N($3))); }
    | '}'                           { Report(*parser, N($1), kMsgUnexpectedBrace); $$ = nullptr; }
    ;

%%

// The token numbers are the node kinds of the rest of the compiler.
static constexpr bool Same(int token, int kind) {
    return token == kind;
}
static_assert(Same(KC_IDENTIFIER, kTokIdentifier) && Same(KC_CONSTANT, kTokConstant) && Same(KC_STRING_LITERAL, kTokString));
static_assert(Same(KC_SIZEOF, kTokSizeof) && Same(KC_INC_OP, kTokIncrement) && Same(KC_DEC_OP, kTokDecrement));
static_assert(Same(KC_LEFT_OP, kTokShiftLeft) && Same(KC_RIGHT_OP, kTokShiftRight) && Same(KC_LE_OP, kTokLessEqual));
static_assert(Same(KC_GE_OP, kTokGreaterEqual) && Same(KC_EQ_OP, kTokEqual) && Same(KC_NE_OP, kTokNotEqual));
static_assert(Same(KC_AND_OP, kTokAndAnd) && Same(KC_OR_OP, kTokOrOr));
static_assert(Same(KC_MUL_ASSIGN, kTokMulAssign) && Same(KC_DIV_ASSIGN, kTokDivAssign) && Same(KC_MOD_ASSIGN, kTokModAssign));
static_assert(Same(KC_ADD_ASSIGN, kTokAddAssign) && Same(KC_SUB_ASSIGN, kTokSubAssign) && Same(KC_LEFT_ASSIGN, kTokShlAssign));
static_assert(Same(KC_RIGHT_ASSIGN, kTokShrAssign) && Same(KC_AND_ASSIGN, kTokAndAssign) && Same(KC_XOR_ASSIGN, kTokXorAssign));
static_assert(Same(KC_OR_ASSIGN, kTokOrAssign) && Same(KC_TYPE_NAME, kTokTypename) && Same(KC_TYPEDEF, kTokTypedef));
static_assert(Same(KC_EXTERN, kTokExtern) && Same(KC_STATIC, kTokStatic) && Same(KC_CONST, kTokConst));
static_assert(Same(KC_VOLOTILE, kTokVolotile) && Same(KC_AUTO, kTokAuto) && Same(KC_REGISTER, kTokRegister));
static_assert(Same(KC_INIT, kTokInit) && Same(KC_NOINIT, kTokNoinit) && Same(KC_INLINE, kTokInline));
static_assert(Same(KC_TASK, kTokTask) && Same(KC_PROC, kTokProc) && Same(KC_LOCAL, kTokLocal) && Same(KC_GLOBAL, kTokGlobal));
static_assert(Same(KC_STATUS, kTokStatus) && Same(KC_DBLOCK, kTokDblock) && Same(KC_SCREEN, kTokScreen));
static_assert(Same(KC_MESSAGE, kTokMessage) && Same(KC_VARIABLE, kTokVariable) && Same(KC_FONT, kTokFont));
static_assert(Same(KC_BITMAP, kTokBitmap) && Same(KC_PALETTE, kTokPalette) && Same(KC_SHORT, kTokShort));
static_assert(Same(KC_LONG, kTokLong) && Same(KC_SIGNED, kTokSigned) && Same(KC_UNSIGNED, kTokUnsigned));
static_assert(Same(KC_VOID, kTokVoid) && Same(KC_INT, kTokInt) && Same(KC_CHAR, kTokChar));
static_assert(Same(KC_CASE, kTokCase) && Same(KC_DEFAULT, kTokDefault) && Same(KC_IF, kTokIf) && Same(KC_ELSE, kTokElse));
static_assert(Same(KC_SWITCH, kTokSwitch) && Same(KC_WHILE, kTokWhile) && Same(KC_DO, kTokDo) && Same(KC_FOR, kTokFor));
static_assert(Same(KC_GOTO, kTokGoto) && Same(KC_CONTINUE, kTokContinue) && Same(KC_BREAK, kTokBreak));
static_assert(Same(KC_RETURN, kTokReturn) && Same(KC_ASM_BEGIN, kTokAsmBegin) && Same(KC_ASM_END, kTokAsmEnd));
static_assert(Same(KC_ASM_LOW, kTokLow) && Same(KC_ASM_HIGH, kTokHigh) && Same(KC_ASM_OFFSET, kTokOffset));
static_assert(Same(KC_ASM_PTR, kTokPtr) && Same(KC_ASM_DWORD, kTokDword));

// 1048 at the token read ahead (the run-time has counted the error).
static int yyreport_syntax_error(const yypcontext_t* context, KoCParser* parser) {
    parser->SyntaxError(yypcontext_token(context) == YYSYMBOL_YYEOF);
    return 0;
}

int KoCParser::Parse() {
    return kocparse(this);
}
