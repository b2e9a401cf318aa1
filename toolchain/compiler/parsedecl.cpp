// Grammar actions of declarations: specifiers, declarators, parameters, type
// names and initialisers.
#include <cstdint>

#include "toolchain/compiler/buildhelpers.h"
#include "toolchain/compiler/kobuilders.h"
#include "toolchain/compiler/kocparser.h"
#include "toolchain/compiler/kosymtable.h"
#include "toolchain/compiler/kovaritem.h"
#include "toolchain/compiler/parseactions.h"

namespace {

// The word each specifier keyword sets.
struct SpecifierBits {
    // The keyword token to match, followed by the bits it ORs into typeWord, storageWord, areaWord
    // and opFlags.
    int32_t token;
    uint32_t type;
    uint32_t storage;
    uint32_t area;
    uint32_t routine;
};

// Each keyword sets bits in exactly one of the four words. The lookup stops at the first match,
// and a token that is not listed leaves the word unchanged.
const SpecifierBits kSpecifiers[] = {
    {kTokExtern, 0, kStoreExtern, 0, 0},
    {kTokStatic, 0, kStoreStatic, 0, 0},
    {kTokConst, 0, kStoreConst, 0, 0},
    {kTokAuto, 0, kStoreAuto, 0, 0},
    {kTokRegister, 0, kStoreRegister, 0, 0},
    {kTokVolotile, 0, kStoreVolotile, 0, 0},
    {kTokTypedef, 0, kStoreTypedef, 0, 0},
    {kTokInit, 0, kStoreInit, 0, 0},
    {kTokNoinit, 0, kStoreNoinit, 0, 0},
    {kTokInline, 0, kStoreInline, 0, 0},
    {kTokVoid, kTypeVoid, 0, 0, 0},
    {kTokShort, kType16, 0, 0, 0},
    {kTokLong, kType32, 0, 0, 0},
    {kTokSigned, kTypeSigned, 0, 0, 0},
    {kTokUnsigned, kTypeUnsigned, 0, 0, 0},
    {kTokInt, kTypeInt, 0, 0, 0},
    {kTokChar, kTypeChar, 0, 0, 0},
    {kTokLocal, 0, 0, kAreaLocal, 0},
    {kTokGlobal, 0, 0, kAreaGlobal, 0},
    {kTokStatus, 0, 0, kAreaStatus, 0},
    {kTokDblock, 0, 0, kAreaDblock, 0},
    {kTokScreen, 0, 0, kAreaScreen, 0},
    {kTokMessage, 0, 0, kAreaMessage, 0},
    {kTokVariable, 0, 0, kAreaVariable, 0},
    {kTokFont, 0, 0, kAreaFont, 0},
    {kTokBitmap, 0, 0, kAreaBitmap, 0},
    {kTokPalette, 0, 0, kAreaPalette, 0},
    {kTokTask, 0, 0, 0, kRoutineTask},
    {kTokProc, 0, 0, 0, kRoutineProc},
};

// Whether a parameter is a single nameless "void" (an empty list written out).
bool IsNamelessVoid(const KoYYSTYPE* parameter) {
    // Only a chain of one element qualifies, with type exactly void. A pointer adds a type bit,
    // and a dimension adds a list, so neither "void*" nor "void[]" counts as an empty list.
    return parameter && !parameter->next && parameter->kind == kKindEmpty &&
           parameter->typeWord == kTypeVoid && !parameter->dims;
}

}  // namespace

// Bits are ORed in, so a repeated keyword adds nothing; "long long" sets the same bit as "long".
KoNodePtr SpecifierWord(KoNodePtr word) {
    if (word->kind == kKindVarRef) {
        // A type name (the lexer's reference to the type) takes over its type's
        // words and dimensions; it keeps the name but is no identifier to resolve.
        word->ExpandTypedef();
        if (word->kind == kTokIdentifier) word->kind = kTokTypename;
        return word;
    }
    for (const SpecifierBits& bits : kSpecifiers) {
        if (bits.token != word->kind) continue;
        word->typeWord |= bits.type;
        word->storageWord |= bits.storage;
        word->areaWord |= bits.area;
        word->opFlags |= bits.routine;
        break;
    }
    return word;
}

// Specifiers collect in the first node. Its position moves to the latest word, and the first node
// also takes on the word's kClassOwnsName bit.
KoNodePtr MergeSpecifiers(KoNodePtr specifiers, KoNodePtr word) {
    if (!specifiers) return word;
    if (!word) return specifiers;
    specifiers->MergeAttributes(specifiers.get(), word.get());
    specifiers->classWord |= word->classWord & kClassOwnsName;
    specifiers->line = word->line;
    specifiers->column = word->column;
    return specifiers;
}

// Nesting level 0 adds the global area, and any deeper level adds the local one. Only the first
// declarator's class decides whether this is a function declaration. In that case the specifiers
// are hung as its right operand instead of being applied to each declarator.
KoNodePtr Declaration(KoCParser& parser, KoNodePtr specifiers, KoNodePtr declarators) {
    declarators = EndList(std::move(declarators));
    if (!specifiers) return declarators;
    specifiers->areaWord |= parser.symTable->nestingLevel == 0 ? kAreaGlobal : kAreaLocal;
    if (declarators && (declarators->classWord & kClassFunction)) {
        // A function declaration: the specifiers become its type.
        specifiers->SetKind(kKindFunctionType);
        specifiers->classWord = kClassVariable;
        specifiers->areaWord |= kAreaFunction;
        declarators->right = std::move(specifiers);
        return declarators;
    }
    return ApplySpecifiers(std::move(specifiers), std::move(declarators));
}

// The list node's position follows the latest declarator.
KoNodePtr NextDeclarator(KoNodePtr list, KoNodePtr declarator) {
    if (list && declarator) {
        list->line = declarator->line;
        list->column = declarator->column;
    }
    return ExtendList(std::move(list), std::move(declarator));
}

// A missing declarator drops its initialiser with it.
KoNodePtr InitDeclarator(KoNodePtr declarator, KoNodePtr initializer) {
    if (!declarator) return declarator;
    declarator->right = ToValue(std::move(initializer));
    return declarator;
}

KoNodePtr PointerDeclarator(KoNodePtr declarator) {
    declarator->typeWord |= kTypePointer;
    declarator->AddIndex(nullptr, false);
    return declarator;
}

KoNodePtr NameDeclarator(KoNodePtr identifier) {
    identifier->classWord = kClassVariable;
    return identifier;
}

KoNodePtr ArrayDeclarator(KoNodePtr declarator, KoNodePtr dimension) {
    declarator->classWord = kClassVariable;
    declarator->AddIndex(std::move(dimension), true);
    return declarator;
}

// The parameters enter the symbol table as locals while the declarator is parsed, before any body.
KoNodePtr FunctionDeclarator(KoCParser& parser, KoNodePtr declarator, KoNodePtr parameters) {
    declarator->classWord = kClassFunction;
    parameters = EndList(std::move(parameters));
    // f(void) declares no parameter.
    if (IsNamelessVoid(parameters.get())) parameters.reset();
    if (parameters) {
        parser.symTable->DeclareLocals(parameters.get());
        declarator->left = std::move(parameters);
    }
    return declarator;
}

// The names are kept as the function's left operand but, unlike in FunctionDeclarator, they are
// not declared here.
KoNodePtr NamesDeclarator(KoNodePtr declarator, KoNodePtr names) {
    declarator->classWord = kClassFunction;
    declarator->left = EndList(std::move(names));
    return declarator;
}

// The parameter bit is set on the specifiers first, so the declarator takes it over through
// ApplySpecifiers or the copy below.
KoNodePtr Parameter(KoNodePtr specifiers, KoNodePtr declarator) {
    specifiers->areaWord |= kAreaParam;
    if (declarator) return ApplySpecifiers(std::move(specifiers), std::move(declarator));
    // Specifiers alone: a nameless parameter.
    auto nameless = std::make_unique<KoYYSTYPE>(specifiers.get());
    nameless->typeWord = specifiers->typeWord;
    nameless->storageWord = specifiers->storageWord;
    nameless->areaWord = specifiers->areaWord;
    nameless->opFlags = specifiers->opFlags;
    // Dimensions are moved over only when the specifiers own a name and have an array type.
    if ((specifiers->classWord & kClassOwnsName) && (specifiers->typeWord & kTypeArray) && specifiers->dims)
        nameless->AppendDimensions(std::move(specifiers->dims), true);
    nameless->classWord = kClassVariable;
    return nameless;
}

KoNodePtr TypeName(KoNodePtr words, KoNodePtr abstract) {
    if (!words) return abstract;
    words->Append(std::move(abstract));
    return words;
}

// Without a base, a fresh node is made at `at`. The class bit is ORed in here, whereas
// AbstractFunction replaces the class.
KoNodePtr AbstractArray(KoNodePtr at, KoNodePtr base, KoNodePtr dimension) {
    KoNodePtr node = base ? std::move(base) : std::make_unique<KoYYSTYPE>(at.get());
    node->classWord |= kClassVariable;
    node->AddIndex(std::move(dimension), true);
    return node;
}

KoNodePtr AbstractFunction(KoNodePtr at, KoNodePtr base, KoNodePtr parameters) {
    KoNodePtr node = base ? std::move(base) : std::make_unique<KoYYSTYPE>(at.get());
    node->classWord = kClassFunction;
    node->left = EndList(std::move(parameters));
    return node;
}

// Each enclosing brace level raises the first element's dimension count by one. A first element
// with count 0 gets 1, and at the next brace level out it gets 2.
KoNodePtr BracedInitializer(KoNodePtr initializers) {
    if (!initializers) return initializers;
    // The first element records how deeply the braces nest.
    const int32_t level = initializers->dims ? initializers->dims->count : 0;
    initializers->SetDimensionCount(level + 1);
    return initializers;
}
