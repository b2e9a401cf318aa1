// Grammar actions of the program: function definitions and external
// declarations, handed to the code generator as each one is complete.
#include <cstdint>

#include "toolchain/compiler/buildhelpers.h"
#include "toolchain/compiler/kobuilders.h"
#include "toolchain/compiler/kocompiler.h"
#include "toolchain/compiler/kocparser.h"
#include "toolchain/compiler/kofuncitem.h"
#include "toolchain/compiler/komessages.h"
#include "toolchain/compiler/kosymtable.h"
#include "toolchain/compiler/parseactions.h"

namespace {

// A specifier word with none of these bits states no return type.
constexpr uint32_t kTypeBits =
    kTypeVoid | kType16 | kType32 | kTypeSigned | kTypeUnsigned | kTypeInt | kTypeChar;

// Once any error has been counted, nothing more is handed to the code generator, though
// declarations are still entered into the symbol table.
bool NoErrorYet(const KoCParser& parser) {
    return parser.compiler->ErrorCount() == 0;
}

}  // namespace

KoNodePtr FunctionDefinition(KoCParser& parser, KoNodePtr specifiers, KoNodePtr declarator,
                             KoNodePtr declarations, KoNodePtr body) {
    if (!declarator) return declarator;
    if (specifiers) {
        // A specifier list without a type, such as a lone "static", is reported and the function
        // is made void.
        if (!(specifiers->typeWord & kTypeBits)) {
            specifiers->Error(kMsgReturnType);
            specifiers->typeWord |= kTypeVoid;
        }
        // A declarator that is not a function, such as a plain variable followed by a body, is
        // reported as an expression error.
        if (!(declarator->classWord & kClassFunction)) declarator->Error(kMsgExpressionError);
    } else {
        // Without specifiers the function has no type word: it is a void one.
        declarator->Error(kMsgReturnType);
        // The error goes on the body when there is one, so that the message points there.
        if (!(declarator->classWord & kClassFunction))
            (body ? body.get() : declarator.get())->Error(kMsgExpressionError);
        // The made-up specifiers take the declarator's position.
        specifiers = std::make_unique<KoYYSTYPE>(declarator.get());
        specifiers->typeWord = kTypeVoid;
    }
    if (declarations) {
        // Old-style parameter declarations are declared, but not accepted.
        declarator->Error(kMsgParameterTypes);
        // The old-style parameter declarations still become locals, so the body can resolve them.
        // They also hang on declarator->left, which DeclareFunctions treats as a parameter list
        // when checking a task signature.
        parser.symTable->DeclareLocals(declarations.get());
        declarator->left = std::move(declarations);
    }
    // The area depends on the nesting level at which the definition is parsed.
    specifiers->areaWord |= parser.symTable->nestingLevel == 0 ? kAreaGlobal : kAreaLocal;
    specifiers->SetKind(kKindFunctionType);
    specifiers->classWord = kClassVariable;
    specifiers->areaWord |= kAreaFunction;
    // The specifiers become the declarator's right node, which DeclareFunctions reads as the
    // function's type for its checks.
    declarator->right = std::move(specifiers);
    parser.symTable->DeclareFunctions(declarator.get());
    KoNodePtr start = BodyStartNode(*declarator);
    KoNodePtr end = FunctionEndNode(*declarator);
    // The function is chained as its declarator, the body-start node, the body and the end node,
    // in that order.
    return Chain(std::move(declarator), std::move(start), std::move(body), std::move(end));
}

void ExternalFunction(KoCParser& parser, KoNodePtr definition) {
    if (!definition || !NoErrorYet(parser)) return;
    // Only a function-reference node carries a function item; any other definition is handed over
    // as it is.
    KoFuncItem* function = definition->kind == kKindFuncRef ? definition->func : nullptr;
    if (function && (function->storageWord & kStoreInline)) {
        // Kept as the body that each call expands.
        function->SetInlineBody(definition.get());
        return;
    }
    // Labels are checked on the tree as parsed: generating it frees its jumps.
    parser.symTable->CheckLabels(definition.get());
    parser.HandOver(*definition);
}

void ExternalDeclaration(KoCParser& parser, KoNodePtr declaration) {
    if (!declaration) return;
    KoSymTable& table = *parser.symTable;
    // A declaration that enters no global variable is tried as a function prototype instead.
    if (table.DeclareGlobals(declaration.get())) {
        // A typedef only names a type, so nothing is generated for it.
        if (declaration->storageWord & kStoreTypedef) return;
        CheckArrayDeclaration(declaration.get());
        // Global initializers are built after the array check, and the resulting tree is the one
        // handed over.
        declaration = GlobalInitializers(std::move(declaration));
        if (NoErrorYet(parser)) parser.HandOver(*declaration);
    } else if (table.DeclareFunctions(declaration.get())) {
        if (NoErrorYet(parser)) parser.HandOver(*declaration);
    }
}

void EndExternal(KoCParser& parser) {
    parser.symTable->EndFunction();
}

void EmptySource(KoCParser& parser) {
    parser.compiler->Warning(kMsgEmptySource);
}
