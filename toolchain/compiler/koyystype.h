// The syntax-tree node of the compiler, which is also the parser's value type:
// a kind, a source position, one value slot, links and four attribute words.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "toolchain/compiler/kodimlist.h"
#include "toolchain/compiler/kowords.h"

class KoCompiler;
class KoVarItem;
class KoFuncItem;
class KoLabItem;
class KoYYSTYPE;

// The owner of a node and of everything the node owns.
using KoNodePtr = std::unique_ptr<KoYYSTYPE>;

class KoYYSTYPE {
public:
    // An empty node (kind 0) at line and column 0.
    explicit KoYYSTYPE(KoCompiler* compiler);
    // A token node of `kind`.
    KoYYSTYPE(KoCompiler* compiler, int32_t line, int32_t column, int32_t kind);
    // An identifier (257) or string (259) node owning a copy of `text`.
    KoYYSTYPE(KoCompiler* compiler, int32_t line, int32_t column, std::string_view text, int32_t kind);
    // A constant (258).
    KoYYSTYPE(KoCompiler* compiler, int32_t line, int32_t column, uint32_t value, uint32_t typeWord);
    // A variable reference (SetVariable).
    KoYYSTYPE(KoCompiler* compiler, int32_t line, int32_t column, KoVarItem* item, bool keep);
    // The same at the compiler and position of `at`.
    explicit KoYYSTYPE(const KoYYSTYPE* at);
    KoYYSTYPE(const KoYYSTYPE* at, int32_t kind);
    KoYYSTYPE(const KoYYSTYPE* at, std::string_view text, int32_t kind);
    KoYYSTYPE(const KoYYSTYPE* at, uint32_t value, uint32_t typeWord);
    KoYYSTYPE(const KoYYSTYPE* at, KoVarItem* item, bool keep);
    // Deep copy: an owned name is copied, items are shared, the index list,
    // both operands and the whole next chain are copied.
    KoYYSTYPE(const KoYYSTYPE& other);
    KoYYSTYPE& operator=(const KoYYSTYPE&) = delete;
    // Deletes the next chain, both operands, the index list and an owned name.
    ~KoYYSTYPE();
    // Nodes come from blocks of the compiler's own and go back to a free
    // list: a compilation makes and frees a great many of them.
    static void* operator new(size_t size);
    static void operator delete(void* node, size_t size) noexcept;

    // Frees an owned name and sets the kind.
    void SetKind(int32_t kind);
    // Makes the node an identifier owning a copy of `name`.
    void SetName(std::string_view name);
    // Makes the node a constant (the type word is kept).
    void SetConstant(uint32_t value);
    // Binds the node as a variable reference; copies the item's words unless `keep`.
    void SetVariable(KoVarItem* item, bool keep = false);
    // Optionally binds first, resolves an identifier, and marks an argument use.
    void UseVariable(KoVarItem* item = nullptr, bool keep = false);
    // Binds the node to the variable an operation computes into (class 8).
    void SetOperand(KoVarItem* item);
    // Makes the node a temporary (kind 6) of `item`, which becomes initialised.
    void SetTemporary(KoVarItem* item);
    // Makes the node a function reference.
    void SetFunction(KoFuncItem* item);
    // Makes the node a call (resolving an identifier first).
    void SetCall();
    // Bind the node to a label as a definition, false exit, true exit or jump.
    void SetLabel(KoLabItem* label);
    void SetFalseExit(KoLabItem* label);
    void SetTrueExit(KoLabItem* label);
    void SetJump(KoLabItem* label);
    // Records the item an assignment writes.
    void SetAssignedItem(KoVarItem* item);

    // Chains: append a chain (returns the appended node / this node), the last
    // node, splice a chain directly behind this node, cut the chain behind it.
    KoYYSTYPE* Append(KoNodePtr chain);
    KoYYSTYPE* Concat(KoNodePtr chain);
    KoYYSTYPE* Last();
    void InsertAfter(KoNodePtr chain);
    KoNodePtr TakeNext() { return std::move(next); }
    // A copy of this node alone: its operands and index list, not its chain.
    KoNodePtr CopyOne() const;
    KoYYSTYPE* FindFalseExit();
    KoYYSTYPE* FindTrueExit();

    // A type name used as a type takes over the type's words and dimensions.
    void ExpandTypedef();
    // Reports contradicting type bits (1052) and normalises the type word.
    void CheckTypeWord();
    // This node's words become the OR of `a` and `b` (either may be this node).
    void MergeAttributes(KoYYSTYPE* a, KoYYSTYPE* b);
    // Adds an index or dimension (owned from now on); null adds an open one.
    void AddIndex(KoNodePtr entry, bool arrayMark);
    void SetConstantIndex(int32_t offset);
    void SetDimensionCount(int32_t count);
    void AppendDimensions(std::unique_ptr<KoDimList> other, bool arrayMark);
    void CopyDimensions(const KoYYSTYPE* other);

    // Binds identifiers of the tree to symbols; true when all were found.
    bool Resolve();
    // Binds an inline-assembler operand.
    void ResolveAsmOperand();
    // Binds nodes owning `name` to the variable of `variable`.
    bool ReplaceName(std::string_view name, const KoYYSTYPE* variable);
    // Rebinds references to the parameter `param` to the variable of `variable`.
    bool ReplaceVariable(const KoVarItem* param, const KoYYSTYPE* variable);
    // Turns the returns of an inline body into result assignments and jumps.
    bool ReturnsToResult(KoFuncItem* function, KoLabItem* endLabel);

    // The text by which messages name the node.
    std::string GetName() const;
    // Reporters at the node's position.
    void Error(uint16_t number) const;
    void ErrorName(uint16_t number) const;
    void ErrorText(const char* text, uint16_t number) const;
    void Warning(uint16_t number) const;
    void WarningName(uint16_t number) const;
    void WarningText(const char* text, uint16_t number) const;

    // Marks the items the node uses.
    void MarkUsed();

    // The generation walk. Generate writes the pending declarations and then
    // the code of the chain that begins with this node; GenerateCode the code
    // alone. Both free the chain behind this node (the node itself stays).
    void Generate();
    void GenerateCode();
    // One pass of jump optimisation over the chain; true when it changed it.
    bool OptimizeJumps();
    // Simplifies the condition of a conditional jump; true when it changed it.
    bool SimplifyCondition();
    // The depth of the subtree below the node, counted from `depth`.
    int32_t Depth(int32_t depth) const;
    // Hands the node to the emitter operation of its kind.
    void Emit();

    bool IsVariableNode() const {
        return kind == kKindVarRef || kind == kKindVarArg || (classWord & kClassOperand) != 0;
    }
    bool OwnsName() const { return ownsName_; }
    // The number of values a character run (kind kKindCharRun) stands for:
    // the characters between the quotes of its name and a zero.
    int32_t CharRunLength() const { return name_.size() >= 2 ? static_cast<int32_t>(name_.size() - 1) : 1; }
    // The value at `index` of a character run.
    uint32_t CharRunValue(int32_t index) const {
        const auto i = static_cast<size_t>(index) + 1;
        return i + 1 < name_.size() ? static_cast<unsigned char>(name_[i]) : 0u;
    }
    // The number of nodes made so far in this process.
    static uint64_t CreatedCount() { return Counter::created.load(std::memory_order_relaxed); }
    // The most nodes alive at once since the last ResetPeakCount.
    static uint64_t PeakCount() { return Counter::peak.load(std::memory_order_relaxed); }
    static void ResetPeakCount() { Counter::peak.store(Counter::live.load(std::memory_order_relaxed)); }
    const std::string& Name() const { return name_; }
    KoLabItem* Label() const { return label_; }

    KoCompiler* compiler = nullptr;
    int32_t kind = 0;
    int32_t line = 0;
    int32_t column = 0;
    uint32_t value = 0;             // constant value (kind 258)
    KoVarItem* var = nullptr;       // kinds 1, 2, 6 and class 8
    KoFuncItem* func = nullptr;     // kinds 3, 4
    KoVarItem* assigned = nullptr;  // target recorded by an assignment
    KoNodePtr next;
    KoNodePtr left;
    KoNodePtr right;
    std::unique_ptr<KoDimList> dims;
    uint32_t classWord = 0;
    uint32_t typeWord = 0;
    uint32_t storageWord = 0;
    uint32_t areaWord = 0;
    uint32_t opFlags = 0;
    // Nesting of operations below the node (bounds the depth of expressions).
    int32_t depth = 0;
    // While the parser builds a list headed by this node: its last node.
    KoYYSTYPE* listTail = nullptr;

private:
    friend class KoLabItem;
    // Counts every node made, whichever constructor makes it.
    struct Counter {
        Counter() {
            created.fetch_add(1, std::memory_order_relaxed);
            const uint64_t now = live.fetch_add(1, std::memory_order_relaxed) + 1;
            uint64_t seen = peak.load(std::memory_order_relaxed);
            while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
            }
        }
        Counter(const Counter&) : Counter() {}
        Counter& operator=(const Counter&) { return *this; }
        ~Counter() { live.fetch_sub(1, std::memory_order_relaxed); }
        static inline std::atomic<uint64_t> created{0};
        static inline std::atomic<uint64_t> live{0};
        static inline std::atomic<uint64_t> peak{0};
    };
    Counter counter_;
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);
    void ClearValue();
    void BindLabel(KoLabItem* label, int32_t newKind);
    void CopyPosition(const KoYYSTYPE* at);
    void CopyName(const KoYYSTYPE& from);

    std::string name_;
    bool ownsName_ = false;
    KoLabItem* label_ = nullptr;
    bool jumpMember_ = false;     // counted among the label's jumps
    size_t labelSlot_ = kNoSlot;  // place in the label's list of nodes
};
