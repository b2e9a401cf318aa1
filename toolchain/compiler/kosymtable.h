// The symbol-table manager of one compilation: functions, globals, the scope
// blocks and labels of the function being compiled, the jump stack, the pool of
// free temporaries and the queues of pending declarations.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolchain/compiler/kofuncitem.h"
#include "toolchain/compiler/kolabitem.h"
#include "toolchain/compiler/kosymtree.h"
#include "toolchain/compiler/kovaritem.h"

class KoBlockItem;
class KoCompiler;
class KoYYSTYPE;

class KoSymTable {
public:
    explicit KoSymTable(KoCompiler* compiler);
    KoSymTable(const KoSymTable&) = delete;
    KoSymTable& operator=(const KoSymTable&) = delete;
    ~KoSymTable();

    // Resets the per-function state after an external declaration.
    void EndFunction();

    // Scope blocks, opened and closed by the lexer at "{" and "}".
    void OpenBlock();
    void CloseBlock();

    // Temporaries and string constants.
    void ReleaseTemporary(KoVarItem* item);
    KoVarItem* TakeFreeTemporary(uint32_t typeWord);
    KoVarItem* NewTemporary(uint32_t typeWord);
    KoVarItem* NewString(int32_t length);

    // Declarations.
    void CheckDeclaration(KoVarItem* item, const KoYYSTYPE* node);
    bool DeclareLocals(KoYYSTYPE* declarators);
    KoVarItem* AddLocal(std::unique_ptr<KoVarItem> item, const KoYYSTYPE* node);
    bool AddInlineBlocks(KoBlockItem* blocks);
    bool DeclareGlobals(KoYYSTYPE* declarators);
    KoVarItem* AddGlobal(std::unique_ptr<KoVarItem> item, const KoYYSTYPE* node);
    bool DeclareFunctions(KoYYSTYPE* declarators);

    // Look-ups.
    KoVarItem* FindLocal(std::string_view name) const;
    KoVarItem* FindGlobal(std::string_view name) const;
    KoVarItem* FindTypedef(std::string_view name) const;
    KoFuncItem* FindFunction(std::string_view name) const;
    KoLabItem* FindLabel(std::string_view name) const { return labels_->Find(name); }

    // Labels of the function being compiled.
    KoLabItem* ReferenceLabel(KoYYSTYPE* node);
    KoLabItem* ReferenceGeneratedLabel(KoLabItem* label, KoYYSTYPE* node);
    KoLabItem* DefineLabel(KoYYSTYPE* node);
    KoLabItem* DefineGeneratedLabel(KoLabItem* label);
    // Enters a label (a name in use gives 1056; the label is kept aside).
    KoLabItem* AddLabel(std::unique_ptr<KoLabItem> label);
    // A new generated label, entered.
    KoLabItem* NewLabel();
    void CheckLabels(const KoYYSTYPE* node);

    // Jump stack.
    KoLabItem* PushJmp(int32_t kind);
    void PopJmp(int32_t kind);
    KoLabItem* GetJumpLabel(int32_t n) const;
    KoLabItem* BreakLabel() const;
    KoLabItem* ContinueLabel() const;
    size_t JumpDepth() const { return jumps_.size(); }

    // Pending declarations and the end of the compilation.
    void QueueVariable(KoVarItem* item);
    void QueueFunction(KoFuncItem* item);
    void WritePending();
    void CheckUnused();
    // Takes an item out of the pending queue (before it is destroyed).
    void Unqueue(const KoVarItem* item);

    // The next number of a generated label, and the return of the last one.
    int32_t TakeLabelNumber() { return labelCounter_++; }
    void ReturnLabelNumber(int32_t number);
    // The creation number of a new item (orders the pool of temporaries).
    uint64_t NextSerial() { return ++serial_; }

    KoCompiler* compiler = nullptr;
    KoSymTree<KoFuncItem> functions;
    KoSymTree<KoVarItem> globals;
    KoSymTree<KoVarItem> globalTypedefs;
    std::unique_ptr<KoBlockItem> rootBlock;
    std::unique_ptr<KoBlockItem> inlineBlocks;  // holds, does not own, the inline blocks
    KoBlockItem* currentBlock = nullptr;
    KoFuncItem* currentFunction = nullptr;
    int32_t blockCounter = 0;
    int32_t nestingLevel = 0;
    int32_t callCount = 0;
    int32_t stringCounter = 0;
    int32_t parserCounter = 0;
    int32_t statementCounter = 0;
    int32_t temporaryCounter = 0;

    // Whether an item waits in a pending queue.
    bool IsPending(const KoVarItem* item) const { return KoQueueHolds(pendingVariables_, item); }
    bool IsPending(const KoFuncItem* item) const { return KoQueueHolds(pendingFunctions_, item); }

private:
    void DestroyVariable(std::unique_ptr<KoVarItem> item);
    void UnqueueBlock(KoBlockItem* block);
    // A message at the node with `name`, or without position when none.
    void ReportAt(const KoYYSTYPE* node, const std::string& name, uint16_t number, bool warning);

    std::unique_ptr<KoSymTree<KoLabItem>> labels_;
    std::vector<std::unique_ptr<KoJump>> jumps_;       // newest last
    std::vector<std::unique_ptr<KoLabItem>> orphans_;  // generated labels whose name was taken
    std::map<uint64_t, KoVarItem*> freeTemps_;         // by creation order
    KoSymQueue<KoFuncItem> pendingFunctions_;
    KoSymQueue<KoVarItem> pendingVariables_;
    int32_t labelCounter_ = 0;
    int32_t labelBase_ = 0;
    uint64_t serial_ = 0;
};
