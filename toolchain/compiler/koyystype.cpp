// Construction, ownership, binding and chains of syntax-tree nodes.
#include "toolchain/compiler/koyystype.h"

#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

#include "toolchain/compiler/kocompiler.h"
#include "toolchain/compiler/kofuncitem.h"
#include "toolchain/compiler/kolabitem.h"
#include "toolchain/compiler/komessages.h"
#include "toolchain/compiler/kosymtable.h"
#include "toolchain/compiler/kotypes.h"
#include "toolchain/compiler/kovaritem.h"

namespace {

// The four kinds from kKindLabel to kKindJump are exactly the kinds BindLabel gives a node.
// SetKind keeps a label binding only while the node moves among them.
bool IsLabelKind(int32_t kind) {
    return kind >= kKindLabel && kind <= kKindJump;
}

}  // namespace

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer the pool is off, so every node is its own global allocation and the
// sanitizer can watch each one.
#define KO_NODE_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KO_NODE_POOL 0
#endif
#endif
#ifndef KO_NODE_POOL
#define KO_NODE_POOL 1
#endif

#if KO_NODE_POOL
// A free node's place.
struct FreeNode {
    // The link lives in the first bytes of the free slot itself, so a free list needs no storage
    // of its own.
    FreeNode* next;
};

constexpr size_t kNodesPerBlock = 256;
// Rounds the node size up to a multiple of the strictest fundamental alignment, so every slot in a
// block starts aligned. With 16-byte alignment, a size of 200 becomes (200 + 15) & ~15 = 208.
constexpr size_t kNodeSize =
    (sizeof(KoYYSTYPE) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);

// Each thread frees into and takes from its own list; the blocks stay for
// the process, so a node may end on any thread. The list lies in the
// threads' static storage, reached without a call.
#if defined(__GNUC__)
__attribute__((tls_model("initial-exec")))
#endif
thread_local FreeNode* freeNodes = nullptr;

// Gets one block of kNodesPerBlock slots, records it in the process-wide list and returns all its
// slots linked as a free list. The caller installs that list as its thread's freeNodes.
FreeNode* NewBlock() {
    static std::mutex mutex;
    // Never freed: nodes of any thread may live in a block until the end.
    static auto* blocks = new std::vector<void*>;
    // The global operator new aligns for max_align_t, so slot 0 and each kNodeSize step after it
    // stay aligned.
    void* block = ::operator new(kNodeSize* kNodesPerBlock);
    {
        // Only the shared block list needs the lock; the free lists are per thread.
        const std::lock_guard<std::mutex> lock(mutex);
        blocks->push_back(block);
    }
    char* bytes = static_cast<char*>(block);
    FreeNode* list = nullptr;
    // Walking from the last slot down and pushing each one on the front leaves slot 0 at the head,
    // so slots are handed out in rising address order. The i-- > 0 form counts 255 down to 0
    // without wrapping an unsigned index.
    for (size_t i = kNodesPerBlock; i-- > 0;) {
        auto* node = reinterpret_cast<FreeNode*>(bytes + i * kNodeSize);
        node->next = list;
        list = node;
    }
    return list;
}
#endif

}  // namespace

void* KoYYSTYPE::operator new(size_t size) {
#if KO_NODE_POOL
    // Only requests of exactly sizeof(KoYYSTYPE) are pooled; any other size goes to the global
    // allocator. The head of this thread's list is popped, and a fresh block is made when the list
    // is empty.
    if (size == sizeof(KoYYSTYPE)) {
        if (!freeNodes) freeNodes = NewBlock();
        FreeNode* node = freeNodes;
        freeNodes = node->next;
        return node;
    }
#endif
    return ::operator new(size);
}

void KoYYSTYPE::operator delete(void* node, size_t size) noexcept {
    if (!node) return;
#if KO_NODE_POOL
    // The sized delete receives the size that new was asked for, so a pooled slot goes back to a
    // pool. It goes to the freeing thread's list, which may not be the one it came from.
    if (size == sizeof(KoYYSTYPE)) {
        auto* free = static_cast<FreeNode*>(node);
        free->next = freeNodes;
        freeNodes = free;
        return;
    }
#else
    (void)size;
#endif
    // The unsized form: clang declares the sized one only with -fsized-deallocation.
    ::operator delete(node);
}

KoYYSTYPE::KoYYSTYPE(KoCompiler* compiler) : compiler(compiler) {}

KoYYSTYPE::KoYYSTYPE(KoCompiler* compiler, int32_t line, int32_t column, int32_t kind)
    : compiler(compiler), kind(kind), line(line), column(column) {}

KoYYSTYPE::KoYYSTYPE(KoCompiler* compiler, int32_t line, int32_t column, std::string_view text, int32_t kind)
    : compiler(compiler), kind(kind), line(line), column(column), name_(text), ownsName_(true) {}

KoYYSTYPE::KoYYSTYPE(KoCompiler* compiler, int32_t line, int32_t column, uint32_t value, uint32_t typeWord)
    : compiler(compiler), kind(kTokConstant), line(line), column(column), value(value), typeWord(typeWord) {}

KoYYSTYPE::KoYYSTYPE(KoCompiler* compiler, int32_t line, int32_t column, KoVarItem* item, bool keep)
    : compiler(compiler), line(line), column(column) {
    // SetVariable runs after the member initialisers. With keep it leaves the attribute words at
    // their zero defaults.
    SetVariable(item, keep);
}

KoYYSTYPE::KoYYSTYPE(const KoYYSTYPE* at) {
    // Only compiler, line and column come from `at`. With a null `at` the compiler stays null, and
    // the reporters then stay silent for this node.
    CopyPosition(at);
}

KoYYSTYPE::KoYYSTYPE(const KoYYSTYPE* at, int32_t kind) : kind(kind) {
    CopyPosition(at);
}

KoYYSTYPE::KoYYSTYPE(const KoYYSTYPE* at, std::string_view text, int32_t kind)
    : kind(kind), name_(text), ownsName_(true) {
    CopyPosition(at);
}

KoYYSTYPE::KoYYSTYPE(const KoYYSTYPE* at, uint32_t value, uint32_t typeWord)
    : kind(kTokConstant), value(value), typeWord(typeWord) {
    CopyPosition(at);
}

KoYYSTYPE::KoYYSTYPE(const KoYYSTYPE* at, KoVarItem* item, bool keep) {
    CopyPosition(at);
    SetVariable(item, keep);
}

void KoYYSTYPE::CopyPosition(const KoYYSTYPE* at) {
    if (!at) return;
    compiler = at->compiler;
    line = at->line;
    column = at->column;
}

namespace {

// Copies the fields and operands of one node, not its chain.
void CopyFields(KoYYSTYPE* to, const KoYYSTYPE& from) {
    // Items are shared as pointers. The name, label binding and chain are left to the caller, and
    // listTail is not copied, so it stays null.
    to->compiler = from.compiler;
    to->kind = from.kind;
    to->line = from.line;
    to->column = from.column;
    to->value = from.value;
    to->var = from.var;
    to->func = from.func;
    to->assigned = from.assigned;
    to->classWord = from.classWord;
    to->typeWord = from.typeWord;
    to->storageWord = from.storageWord;
    to->areaWord = from.areaWord;
    to->opFlags = from.opFlags;
    to->depth = from.depth;
    if (from.dims) to->dims = std::make_unique<KoDimList>(*from.dims);
    // The operands are copied through the copy constructor, so each operand's own next chain comes
    // along as well.
    if (from.left) to->left = std::make_unique<KoYYSTYPE>(*from.left);
    if (from.right) to->right = std::make_unique<KoYYSTYPE>(*from.right);
}

}  // namespace

// Only the operands recurse here; the next chain is copied in a loop.
KoYYSTYPE::KoYYSTYPE(const KoYYSTYPE& other) {
    // The next chain is copied node by node so that long statement chains
    // need no deep recursion.
    CopyFields(this, other);
    CopyName(other);
    KoYYSTYPE* tail = this;
    for (const KoYYSTYPE* p = other.next.get(); p; p = p->next.get()) {
        // Each chain node is made with this node's compiler, and CopyFields then overwrites that
        // with the source node's compiler.
        tail->next = std::make_unique<KoYYSTYPE>(compiler);
        tail = tail->next.get();
        CopyFields(tail, *p);
        tail->CopyName(*p);
    }
}

void KoYYSTYPE::CopyName(const KoYYSTYPE& from) {
    name_ = from.name_;
    ownsName_ = from.ownsName_;
    // The copy is registered with the same label through Bind. The copy's destructor or ClearValue
    // later balances this with Unbind.
    if (from.label_) {
        label_ = from.label_;
        label_->Bind(this);
    }
}

KoNodePtr KoYYSTYPE::CopyOne() const {
    // The same copy as the copy constructor, but next is left empty.
    auto copy = std::make_unique<KoYYSTYPE>(compiler);
    CopyFields(copy.get(), *this);
    copy->CopyName(*this);
    return copy;
}

KoYYSTYPE::~KoYYSTYPE() {
    // Each move assignment destroys the previous node after its next has already been taken out,
    // so the chain dies one node at a time without recursion. The operands below still recurse.
    KoNodePtr chain = std::move(next);
    while (chain)
        chain = std::move(chain->next);
    right.reset();
    left.reset();
    dims.reset();
    // The node leaves its label's list last, after its children are gone.
    if (label_) label_->Unbind(this);
}

// Empties the value slot (label binding, variable, function and constant). The kind and the
// attribute words are kept.
void KoYYSTYPE::ClearValue() {
    if (label_) label_->Unbind(this);
    label_ = nullptr;
    jumpMember_ = false;
    var = nullptr;
    func = nullptr;
    value = 0;
}

void KoYYSTYPE::SetKind(int32_t newKind) {
    // An owned name is dropped on every kind change, even to the same kind.
    if (ownsName_) {
        name_.clear();
        ownsName_ = false;
    }
    // Turning a jump into a false exit keeps the label; turning it into a constant unbinds it.
    if (label_ && !IsLabelKind(newKind)) ClearValue();
    kind = newKind;
}

void KoYYSTYPE::SetName(std::string_view newName) {
    // The label is unbound before the kind changes. The kind is set directly, and the old name is
    // replaced by assign.
    ClearValue();
    kind = kTokIdentifier;
    name_.assign(newName.data(), newName.size());
    ownsName_ = true;
}

void KoYYSTYPE::SetConstant(uint32_t newValue) {
    SetKind(kTokConstant);
    // ClearValue zeroes value, so the new constant is stored after it. The type word is kept.
    ClearValue();
    value = newValue;
}

void KoYYSTYPE::SetVariable(KoVarItem* item, bool keep) {
    SetKind(kKindVarRef);
    ClearValue();
    classWord = kClassVariable;
    var = item;
    // With keep the node keeps its own words, such as a type already given to it. A null item
    // binds nothing and copies nothing.
    if (item && !keep) {
        typeWord = item->typeWord;
        storageWord = item->storageWord;
        areaWord = item->areaWord;
    }
}

void KoYYSTYPE::UseVariable(KoVarItem* item, bool keep) {
    // Binds first, then resolves a still unbound identifier. Only a variable reference becomes an
    // argument use, so an identifier that stays unresolved keeps its kind.
    if (item) SetVariable(item, keep);
    if (kind == kTokIdentifier) Resolve();
    if (kind == kKindVarRef) kind = kKindVarArg;
}

void KoYYSTYPE::SetOperand(KoVarItem* item) {
    // The kind is not changed. The value slot is cleared only when a label is bound, so an unbound
    // node keeps its constant value.
    if (label_) ClearValue();
    func = nullptr;
    classWord = kClassOperand;
    var = item;
    if (item) {
        typeWord = item->typeWord;
        storageWord = item->storageWord;
        areaWord = item->areaWord;
    }
}

void KoYYSTYPE::SetTemporary(KoVarItem* item) {
    // SetKind comes first so that an owned name is freed. The item counts as initialised from here
    // on.
    SetKind(kKindTemporary);
    SetOperand(item);
    if (item) item->SetInitialized();
}

void KoYYSTYPE::SetFunction(KoFuncItem* item) {
    SetKind(kKindFuncRef);
    ClearValue();
    classWord = kClassFunction;
    func = item;
    if (item) {
        storageWord = item->storageWord;
        // Only the task and proc bits are taken from the item's kindWord; the other operator flags
        // stay. The type word is left alone.
        opFlags =
            (opFlags & ~(kRoutineTask | kRoutineProc)) | (item->kindWord & (kRoutineTask | kRoutineProc));
    }
}

void KoYYSTYPE::SetCall() {
    // The class is set to function even when the node does not become a call.
    classWord = kClassFunction;
    if (kind == kTokIdentifier) Resolve();
    // An identifier that Resolve cannot bind to a function stays as it is.
    if (kind != kKindFuncRef || !func) return;
    kind = kKindCall;
    func->SetUsed();
    // Only calls of non-inline functions are counted, judged by the storage word SetFunction
    // copied. A task called this way is still turned into a call, but it is reported.
    if (!(storageWord & kStoreInline) && compiler && compiler->SymTable()) ++compiler->SymTable()->callCount;
    if (opFlags & kRoutineTask) ErrorName(kMsgTaskCalled);
}

void KoYYSTYPE::BindLabel(KoLabItem* label, int32_t newKind) {
    // Binding the same label again keeps the registration and the jump count. A different label
    // unbinds the old one and resets jumpMember_ before the new Bind. The constant value is not
    // cleared.
    SetKind(newKind);
    var = nullptr;
    func = nullptr;
    if (label_ != label) {
        if (label_) label_->Unbind(this);
        label_ = label;
        jumpMember_ = false;
        if (label) label->Bind(this);
    }
}

void KoYYSTYPE::SetLabel(KoLabItem* label) {
    BindLabel(label, kKindLabel);
}
void KoYYSTYPE::SetFalseExit(KoLabItem* label) {
    BindLabel(label, kKindFalseExit);
}
void KoYYSTYPE::SetTrueExit(KoLabItem* label) {
    BindLabel(label, kKindTrueExit);
}
void KoYYSTYPE::SetJump(KoLabItem* label) {
    BindLabel(label, kKindJump);
}

void KoYYSTYPE::SetAssignedItem(KoVarItem* item) {
    assigned = item;
}

KoYYSTYPE* KoYYSTYPE::Last() {
    KoYYSTYPE* p = this;
    while (p->next)
        p = p->next.get();
    return p;
}

KoYYSTYPE* KoYYSTYPE::Append(KoNodePtr chain) {
    KoYYSTYPE* appended = chain.get();
    // Returns the head of the appended chain, or null for an empty one; this node stays the head
    // of the whole list. Concat returns this node for parser actions that go on building.
    if (chain) Last()->next = std::move(chain);
    return appended;
}

KoYYSTYPE* KoYYSTYPE::Concat(KoNodePtr chain) {
    Append(std::move(chain));
    return this;
}

void KoYYSTYPE::InsertAfter(KoNodePtr chain) {
    if (!chain) return;
    // The old rest hangs behind the last node of `chain`: A->B with X->Y gives A->X->Y->B.
    KoYYSTYPE* last = chain->Last();
    last->next = std::move(next);
    next = std::move(chain);
}

KoYYSTYPE* KoYYSTYPE::FindFalseExit() {
    // The search starts with this node itself and returns the first match.
    for (KoYYSTYPE* p = this; p; p = p->next.get()) {
        if (p->kind == kKindFalseExit) return p;
    }
    return nullptr;
}

KoYYSTYPE* KoYYSTYPE::FindTrueExit() {
    for (KoYYSTYPE* p = this; p; p = p->next.get()) {
        if (p->kind == kKindTrueExit) return p;
    }
    return nullptr;
}

void KoYYSTYPE::ExpandTypedef() {
    // Applies only to a variable reference whose item is a typedef. The typedef bit and the local
    // and global area bits are not carried into the use.
    if (kind != kKindVarRef || !var || !(var->storageWord & kStoreTypedef)) return;
    KoVarItem* type = var;
    typeWord = type->typeWord;
    storageWord = type->storageWord & ~kStoreTypedef;
    areaWord = type->areaWord & ~(kAreaLocal | kAreaGlobal);
    if ((type->typeWord & kTypeArray) && type->dims) {
        dims = std::make_unique<KoDimList>(*type->dims);
        typeWord |= kTypeArray;
    }
    // SetName clears var, so the item is read through `type`. The OwnsName class lets
    // MergeAttributes take these dimensions over.
    SetName(type->name);
    classWord = kClassOwnsName;
}

void KoYYSTYPE::CheckTypeWord() {
    const uint32_t t = typeWord;
    // 0x7E covers kType16 through kTypeChar, so void with any size, sign, int or char bit is
    // reported. The word is normalised even after the report, except for typedefs.
    const bool bad = ((t & kTypeInt) && (t & kTypeChar)) || ((t & kType16) && (t & kType32)) ||
                     ((t & kTypeUnsigned) && (t & kTypeSigned)) ||
                     ((t & (kType16 | kType32)) && (t & kTypeChar)) || ((t & kTypeVoid) && (t & 0x7E));
    if (bad) ErrorName(kMsgInvalidVariable);
    if (!(storageWord & kStoreTypedef)) typeWord = CommonType(this, nullptr);
}

void KoYYSTYPE::MergeAttributes(KoYYSTYPE* a, KoYYSTYPE* b) {
    // ORing into locals first lets `a` or `b` be this node without reading words it has already
    // overwritten.
    uint32_t words[4] = {0, 0, 0, 0};
    for (KoYYSTYPE* n : {a, b}) {
        if (!n) continue;
        words[0] |= n->typeWord;
        words[1] |= n->storageWord;
        words[2] |= n->areaWord;
        words[3] |= n->opFlags;
    }
    typeWord = words[0];
    storageWord = words[1];
    areaWord = words[2];
    opFlags = words[3];
    for (KoYYSTYPE* n : {a, b}) {
        // Dimensions move only from an array operand that owns a name after ExpandTypedef, and
        // never from this node itself.
        if (!n || n == this || !(n->classWord & kClassOwnsName) || !(n->typeWord & kTypeArray) || !n->dims)
            continue;
        AppendDimensions(std::move(n->dims), true);
    }
}

void KoYYSTYPE::AddIndex(KoNodePtr entry, bool arrayMark) {
    if (arrayMark) typeWord |= kTypeArray;
    // A non-constant index is resolved, marked prepared and used. The chain behind it moves into
    // its left operand's chain, else its right operand's chain, else becomes its left operand, so
    // the dimension list holds one node per index.
    if (entry && entry->kind != kTokConstant) {
        entry->Resolve();
        entry->opFlags |= kOpPrepared;
        entry->MarkUsed();
        if (entry->next) {
            KoNodePtr chain = std::move(entry->next);
            if (entry->left) {
                entry->left->Append(std::move(chain));
            } else if (entry->right) {
                entry->right->Append(std::move(chain));
            } else {
                entry->left = std::move(chain);
            }
        }
    }
    if (!dims) dims = std::make_unique<KoDimList>();
    dims->Add(std::move(entry));
}

void KoYYSTYPE::SetConstantIndex(int32_t offset) {
    typeWord |= kTypeArray;
    if (!dims) dims = std::make_unique<KoDimList>();
    // A negative offset marks an open dimension with product 0; otherwise the offset becomes the
    // product.
    if (offset < 0) {
        dims->state = KoDimList::kOpen;
        dims->product = 0;
    } else {
        dims->product = offset;
    }
}

void KoYYSTYPE::SetDimensionCount(int32_t count) {
    typeWord |= kTypeArray;
    if (!dims) dims = std::make_unique<KoDimList>();
    dims->count = count;
}

void KoYYSTYPE::AppendDimensions(std::unique_ptr<KoDimList> other, bool arrayMark) {
    // The array bit is set even when there are no dimensions to add.
    if (arrayMark) typeWord |= kTypeArray;
    if (!other) return;
    if (!dims) {
        dims = std::move(other);
        return;
    }
    dims->Append(*other);
}

void KoYYSTYPE::CopyDimensions(const KoYYSTYPE* other) {
    // Replaces any dimensions this node has; a source without dimensions leaves them alone.
    if (!other || !other->dims || other == this) return;
    dims = std::make_unique<KoDimList>(*other->dims);
}

void KoYYSTYPE::MarkUsed() {
    if ((kind == kKindVarRef || kind == kKindVarArg || (classWord & kClassOperand)) && var) var->SetUsed();
    // Only a temporary passes the mark down, and only to its left operand; right and the chain are
    // not visited.
    if (kind == kKindTemporary && left) left->MarkUsed();
    if (kind == kKindFuncRef && func) func->SetUsed();
}
