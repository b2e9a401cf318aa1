// Declaration builders: specifiers, array checks, initialisers, string
// character lists and inline-assembler lines.
#include <cstdint>
#include <string>

#include "toolchain/compiler/buildhelpers.h"
#include "toolchain/compiler/kobuilders.h"
#include "toolchain/compiler/kocodegen.h"
#include "toolchain/compiler/kocompiler.h"
#include "toolchain/compiler/kolabitem.h"
#include "toolchain/compiler/kolexer.h"
#include "toolchain/compiler/komessages.h"
#include "toolchain/compiler/kosymtable.h"
#include "toolchain/compiler/kotypes.h"
#include "toolchain/compiler/kovaritem.h"

namespace {

// The type given to every character value taken from a string or run.
constexpr uint32_t kSigned16 = kTypeInt | kType16 | kTypeSigned;

// The number of values a chain of initialisers stands for.
int32_t ChainLength(const KoYYSTYPE* chain) {
    // A run counts its characters and any other node counts one: a run of 5 followed by two values
    // gives 7.
    int32_t n = 0;
    for (const KoYYSTYPE* p = chain; p; p = p->next.get())
        n += p->kind == kKindCharRun ? p->CharRunLength() : 1;
    return n;
}

// The node holding the value at `index` of a chain of initialisers.
const KoYYSTYPE* NodeOfValue(const KoYYSTYPE* chain, int32_t index) {
    // Steps over runs by their lengths, and an index past the end stops at the last node; the
    // chain must not be null. With a run of 3 followed by x and y, index 3 gives x and index 4
    // gives y.
    const KoYYSTYPE* p = chain;
    while (p->next) {
        const int32_t length = p->kind == kKindCharRun ? p->CharRunLength() : 1;
        if (index < length) break;
        index -= length;
        p = p->next.get();
    }
    return p;
}

bool IsOpenArray(const KoVarItem* item) {
    return item->dims && item->dims->state == KoDimList::kOpen;
}

// The braces level an initialiser records on its first element.
int32_t NestingLevel(const KoYYSTYPE* first) {
    // The braces level is the dimension count of the first element; an element with no dimensions
    // counts as level 0.
    return first && first->dims ? first->dims->count : 0;
}

// A constant holding an element count, at the position of `at`.
KoNodePtr CountNode(const KoYYSTYPE* at, int32_t count) {
    const auto value = static_cast<uint32_t>(count);
    return std::make_unique<KoYYSTYPE>(at, value, KoTypeOfValue(value));
}

}  // namespace

void ClearNestingMarks(KoYYSTYPE* chain) {
    for (KoYYSTYPE* p = chain; p; p = p->next.get()) {
        // Only a mark with no entries and in the empty state is removed; the array bit then stays
        // only on a reference to an array variable.
        if (!p->dims || p->dims->entries || p->dims->state != KoDimList::kEmpty) continue;
        p->dims.reset();
        const bool arrayVariable = p->var && (p->var->typeWord & kTypeArray) && IsVarRef(p);
        if (!arrayVariable) p->typeWord &= ~kTypeArray;
    }
}

// Every declarator receives the specifier's type, storage, area and operation bits by OR.
KoNodePtr ApplySpecifiers(KoNodePtr specifier, KoNodePtr declarators) {
    if (!specifier) return declarators;
    // A type name of an array type gives its dimensions to every declarator.
    const bool typeDimensions =
        (specifier->classWord & kClassOwnsName) && (specifier->typeWord & kTypeArray) && specifier->dims;
    for (KoYYSTYPE* d = declarators.get(); d; d = d->next.get()) {
        d->typeWord |= specifier->typeWord;
        d->storageWord |= specifier->storageWord;
        d->areaWord |= specifier->areaWord;
        d->opFlags |= specifier->opFlags;
        // Each declarator gets its own copy of the type's dimension list.
        if (typeDimensions) d->AppendDimensions(std::make_unique<KoDimList>(*specifier->dims), true);
    }
    return declarators;
}

void CheckArrayDeclaration(KoYYSTYPE* declarators) {
    for (KoYYSTYPE* d = declarators; d; d = d->next.get()) {
        // Only array variables with a dimension list are checked. A variable size is an error, and
        // an open array with an initialiser takes its size from the initialiser's values, a string
        // counting by its run length.
        if (!IsVarRef(d) || !(d->var->typeWord & kTypeArray) || !d->var->dims) continue;
        KoVarItem* item = d->var;
        if (item->dims->state == KoDimList::kVariable) {
            d->ErrorName(kMsgArraySize);
        } else if (IsOpenArray(item) && d->right) {
            if (d->right->kind == kTokString) d->right = StringsToCharRuns(std::move(d->right));
            const int32_t count = ChainLength(d->right.get());
            if (count == 0) {
                d->ErrorName(kMsgOpenArray);
            } else {
                item->dims->SetOpenSize(CountNode(d, count));
            }
        }
    }
}

// Builds an initialiser list whose left chain starts with an empty head and holds the code for
// each declarator: element assignments, run assignments for strings, or a bound inline result.
// Static values are not in the chain; they are appended to the variable's own values.
KoNodePtr LocalInitializers(KoNodePtr declarators) {
    if (!declarators) return declarators;
    auto list = std::make_unique<KoYYSTYPE>(declarators.get(), kKindInitList);
    KoChainBuilder elements;
    elements.Add(std::make_unique<KoYYSTYPE>(declarators.get(), kKindEmpty));  // the list's head
    bool any = false;
    auto add = [&](KoNodePtr element) {
        elements.Add(std::move(element));
        any = true;
    };
    KoNodePtr d = std::move(declarators);
    while (d) {
        // Each declarator is detached from the rest and handled alone; an error skips to the rest.
        KoNodePtr rest = d->TakeNext();
        if (!IsVarRef(d.get())) {
            d->ErrorName(kMsgInvalidVariable);
            d = std::move(rest);
            continue;
        }
        KoVarItem* item = d->var;
        const bool array = (item->typeWord & kTypeArray) != 0;
        int32_t capacity = 1;
        // A scalar takes 1 value and a fixed array its element count; an open array takes up to
        // 0x7FFF, and its size is then set from the count.
        if (array) capacity = IsOpenArray(item) ? 0x7FFF : item->ElementCount();
        int32_t count = 0;
        if (d->right) {
            KoNodePtr init = std::move(d->right);
            item->SetInitialized();
            const bool fromString = init->kind == kTokString || init->kind == kKindCharRun;
            // A static array keeps its strings as runs; other variables
            // assign character by character.
            const bool keepRuns =
                fromString && (item->storageWord & kStoreStatic) && !(item->typeWord & kTypeReference);
            // A non-reference array keeps strings as runs; any other variable gets a list of
            // single characters.
            if (fromString && array && !(item->typeWord & kTypeReference)) {
                init = StringsToCharRuns(std::move(init));
            } else if (fromString) {
                init = StringToCharList(std::move(init));
            }
            // A warning is given when the braces level differs from the dimension count, as for a
            // two-dimensional array given one level of braces.
            if (array && item->dims && NestingLevel(init.get()) != item->dims->count)
                d->WarningName(kMsgPartlyBracketed);
            ClearNestingMarks(init.get());
            if (IsInlineCall(init.get())) {
                // An inline call's result is bound into the declarator and counts as one value.
                if (!BindInlineResult(init.get(), d.get())) init->ErrorName(kMsgCannotReturn);
                add(std::move(init));
                count = 1;
            } else {
                const int32_t elementSize = ElementSize(item->typeWord);
                // Appends at the end of the static values, which is kept at hand.
                KoYYSTYPE* staticTail = item->inits ? item->inits->Last() : nullptr;
                auto keepStatic = [&](KoNodePtr element) {
                    KoYYSTYPE* added = element.get();
                    if (staticTail) {
                        staticTail->next = std::move(element);
                    } else {
                        item->inits = std::move(element);
                    }
                    staticTail = added;
                };
                while (init) {
                    KoNodePtr element = std::move(init);
                    init = element->TakeNext();
                    if (element->kind == kKindCharRun) {
                        // A static run that fits stays whole in the static values.
                        if (keepRuns && count + element->CharRunLength() <= capacity) {
                            count += element->CharRunLength();
                            keepStatic(std::move(element));
                            continue;
                        }
                        if (!keepRuns && array && count + element->CharRunLength() <= capacity &&
                            !(item->typeWord & kTypeReference)) {
                            // A non-static array gets one run-initialisation node: a copy of the
                            // declarator on the left, the start index in value, and the run on the
                            // right. With count 3 and a run of 4, it records 3 and count becomes
                            // 7. GenerateCharRunInit expands such a node.
                            auto run = std::make_unique<KoYYSTYPE>(element.get(), kKindCharRunInit);
                            run->left = d->CopyOne();
                            run->value = static_cast<uint32_t>(count);
                            count += element->CharRunLength();
                            run->right = std::move(element);
                            add(std::move(run));
                            continue;
                        }
                        // Too long: its characters one by one, up to the first one too many.
                        element->dims.reset();
                        // With its mark cleared first, the run's characters carry level 0. They go
                        // back in front of the rest, so the count check below stops at the first
                        // character too many.
                        element->next = std::move(init);
                        init = StringToCharList(std::move(element));
                        ClearNestingMarks(init.get());
                        continue;
                    }
                    // With capacity 3 the fourth value is reported and the loop ends; the
                    // remaining values are destroyed with init.
                    if (count >= capacity) {
                        element->ErrorText(item->GetName().c_str(), kMsgTooManyInits);
                        break;  // the rest is dropped
                    }
                    if (element->kind == kTokIdentifier) element->Resolve();
                    element->MarkUsed();
                    // A reference may only be initialised with a variable.
                    if ((item->typeWord & kTypeReference) && !element->IsVariableNode())
                        element->ErrorName(kMsgReferenceTarget);
                    if (item->storageWord & kStoreStatic) {
                        keepStatic(std::move(element));
                    } else {
                        auto assign =
                            NewOperator(element.get(), '=', kOpCommutative | kOpImmediate, kClassAssign);
                        assign->left = d->CopyOne();
                        // The element offset is count times the element size, a size of 0 or less
                        // counting as 1: count 2 with size 2 gives 4.
                        if (array)
                            assign->left->SetConstantIndex(count * (elementSize > 0 ? elementSize : 1));
                        assign->SetAssignedItem(item);
                        assign->right = std::move(element);
                        UpdateDepth(assign.get());
                        add(std::move(assign));
                    }
                    ++count;
                }
            }
        } else if (item->typeWord & kTypeReference) {
            d->ErrorName(kMsgReferenceInit);
        } else if (item->storageWord & kStoreConst) {
            d->ErrorName(kMsgConstUninitialized);
        }
        // An open array takes the number of values actually placed as its size; with none it is an
        // error.
        if (IsOpenArray(item)) {
            if (count == 0) {
                d->ErrorName(kMsgOpenArray);
            } else {
                item->dims->SetOpenSize(CountNode(d.get(), count));
            }
        }
        d = std::move(rest);
    }
    if (any) list->left = elements.Take();
    return list;
}

// Handles each variable that has an initialiser. No initialiser is allowed on noinit storage, or
// on an extern or const variable in the resources area. Strings become runs; an open array takes
// its size from the value count, and a fixed one must hold them all. Accepted values move to the
// variable's own values, and rejected ones are destroyed.
KoNodePtr GlobalInitializers(KoNodePtr declarators) {
    for (KoYYSTYPE* d = declarators.get(); d; d = d->next.get()) {
        if (!IsVarRef(d)) continue;
        KoVarItem* item = d->var;
        if (!d->right) {
            if (IsOpenArray(item)) d->ErrorName(kMsgOpenArray);
            continue;
        }
        KoNodePtr init = std::move(d->right);
        if (item->storageWord & kStoreNoinit) {
            d->ErrorName(kMsgNoinitInit);
            continue;
        }
        if ((item->areaWord & kAreaResources) && (item->storageWord & (kStoreExtern | kStoreConst))) {
            d->ErrorName(kMsgConstChanged);
            continue;
        }
        item->SetInitialized();
        if (init->kind == kTokString) init = StringsToCharRuns(std::move(init));
        ClearNestingMarks(init.get());
        const int32_t count = ChainLength(init.get());
        if (IsOpenArray(item)) {
            if (count == 0) {
                d->ErrorName(kMsgOpenArray);
                continue;
            }
            item->dims->SetOpenSize(CountNode(d, count));
        } else {
            const int32_t capacity = (item->typeWord & kTypeArray) ? item->ElementCount() : 1;
            if (count > capacity) {
                // Reported at the first element too many, as for a local array.
                NodeOfValue(init.get(), capacity)->ErrorText(item->GetName().c_str(), kMsgTooManyInits);
                continue;
            }
        }
        item->inits = std::move(init);
    }
    return declarators;
}

// Turns each string or run into a chain of 16-bit signed character constants and passes other
// nodes through. A string adds one braces level to its own: a string at level 1 yields characters
// recorded at level 2.
KoNodePtr StringToCharList(KoNodePtr strings) {
    KoChainBuilder out;
    while (strings) {
        KoNodePtr node = std::move(strings);
        strings = node->TakeNext();
        if (node->kind != kTokString && node->kind != kKindCharRun) {
            out.Add(std::move(node));
            continue;
        }
        // A run already records its braces level.
        int32_t level = node->dims ? node->dims->count : 0;
        if (node->kind == kTokString) {
            node->kind = kKindCharRun;
            ++level;
        }
        KoChainBuilder list;
        const int32_t length = node->CharRunLength();
        for (int32_t i = 0; i < length; ++i)
            list.Add(std::make_unique<KoYYSTYPE>(node.get(), node->CharRunValue(i), kSigned16));
        KoNodePtr characters = list.Take();
        // The first character records the braces level: a string stands for
        // one level of braces of its own.
        characters->SetDimensionCount(level);
        out.Add(std::move(characters));
    }
    return out.Take();
}

// Changes strings in place into runs, each one braces level deeper; other nodes are left as they
// are.
KoNodePtr StringsToCharRuns(KoNodePtr strings) {
    for (KoYYSTYPE* p = strings.get(); p; p = p->next.get()) {
        if (p->kind != kTokString) continue;
        p->kind = kKindCharRun;
        p->typeWord = kSigned16;
        p->SetDimensionCount((p->dims ? p->dims->count : 0) + 1);
    }
    return strings;
}

// Expands a run-initialisation node. Character i goes to element value + i, at byte offset (value
// + i) times the element size, so with value 3 and size 2 the first goes to offset 6. Each
// assignment is generated as a statement or passed to the code generator's Assign.
void GenerateCharRunInit(const KoYYSTYPE* node, bool statement) {
    const KoYYSTYPE* run = node->right.get();
    if (!node->left || !run) return;
    KoVarItem* item = node->left->var;
    const int32_t elementSize = item ? ElementSize(item->typeWord) : 1;
    const int32_t length = run->CharRunLength();
    for (int32_t i = 0; i < length; ++i) {
        auto assign = NewOperator(run, '=', kOpCommutative | kOpImmediate, kClassAssign);
        assign->left = node->left->CopyOne();
        const int32_t index = static_cast<int32_t>(node->value) + i;
        assign->left->SetConstantIndex(index * (elementSize > 0 ? elementSize : 1));
        assign->SetAssignedItem(item);
        assign->right = std::make_unique<KoYYSTYPE>(run, run->CharRunValue(i), kSigned16);
        UpdateDepth(assign.get());
        if (statement) {
            assign->GenerateCode();
        } else if (KoCodeGen* gen = node->compiler ? node->compiler->CodeGen() : nullptr) {
            gen->Assign(assign.get());
        }
    }
}

KoNodePtr InlineAsmNode(KoNodePtr opcode, KoNodePtr operands) {
    if (!opcode) return opcode;
    // A lone ';' gives an empty inline-assembler line; a label opcode has its label flagged as an
    // inline-assembler label.
    if (opcode->kind == ';') return std::make_unique<KoYYSTYPE>(opcode.get(), kKindInlineAsm);
    if (opcode->kind == kKindLabel && opcode->Label()) opcode->Label()->flags |= KoLabItem::kInlineAsm;
    auto line = std::make_unique<KoYYSTYPE>(opcode.get(), kKindInlineAsm);
    line->left = std::move(opcode);
    line->right = std::move(operands);
    return line;
}
