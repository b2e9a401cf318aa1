// Labels and the nodes bound to them.
#include "toolchain/compiler/kolabitem.h"

#include <algorithm>

#include "support/hashvalue.h"
#include "toolchain/compiler/kocompiler.h"
#include "toolchain/compiler/kosymtable.h"
#include "toolchain/compiler/kowords.h"
#include "toolchain/compiler/koyystype.h"

KoLabItem::KoLabItem(KoCompiler* compiler, std::string_view name, bool generated)
    : compiler(compiler), name(name), hash(hashValue(name)), flags(generated ? kGenerated : 0) {}

// A null node gives an empty name with that name's hash. Only an identifier node that owns its
// name passes the name on.
KoLabItem::KoLabItem(const KoYYSTYPE* node) {
    if (!node) {
        hash = hashValue(name);
        return;
    }
    compiler = node->compiler;
    if (node->kind == kTokIdentifier && node->OwnsName()) name = node->Name();
    hash = hashValue(name);
}

// Clears the back-pointers of every still-bound node, so that no node keeps pointing at a
// destroyed label.
KoLabItem::~KoLabItem() {
    for (KoYYSTYPE* node : nodes_) {
        node->label_ = nullptr;
        node->labelSlot_ = KoYYSTYPE::kNoSlot;
        node->jumpMember_ = false;
    }
    // A destroyed generated label gives its number back when it was the newest.
    if (IsGenerated() && number >= 0 && compiler && compiler->SymTable())
        compiler->SymTable()->ReturnLabelNumber(number);
}

void KoLabItem::SetName(std::string_view newName) {
    name.assign(newName.data(), newName.size());
    hash = hashValue(name);
}

// Without a compiler or symbol table the number is 0, so the label is "@L0".
std::unique_ptr<KoLabItem> KoLabItem::NewGenerated(KoCompiler* compiler) {
    KoSymTable* table = compiler ? compiler->SymTable() : nullptr;
    const int32_t n = table ? table->TakeLabelNumber() : 0;
    auto label = std::make_unique<KoLabItem>(compiler, "@L" + std::to_string(n), true);
    label->number = n;
    return label;
}

// Works on a copy of the node list, so the loop is unaffected if AddJump alters the list of
// `from`. Only nodes marked as jumps move; other bound nodes stay with `from`.
bool KoLabItem::MoveJumps(KoLabItem* from, KoLabItem* to) {
    if (!from || !to || from == to) return false;
    const std::vector<KoYYSTYPE*> nodes = from->nodes_;
    for (KoYYSTYPE* node : nodes) {
        if (node->jumpMember_) to->AddJump(node);
    }
    return true;
}

void KoLabItem::AddJump(KoYYSTYPE* node) {
    if (!node) return;
    node->SetJump(this);
    node->jumpMember_ = true;
}

bool KoLabItem::HasJumps() const {
    return JumpCount() > 0;
}

// Bound nodes that are not jumps are left out of the count.
size_t KoLabItem::JumpCount() const {
    return static_cast<size_t>(
        std::count_if(nodes_.begin(), nodes_.end(), [](const KoYYSTYPE* n) { return n->jumpMember_; }));
}

// Each node knows its place in the label's list, so that binding and
// unbinding take constant time however many jumps a label has.
void KoLabItem::Bind(KoYYSTYPE* node) {
    // Binding a node that already sits in its recorded slot changes nothing, so repeated binds
    // never add duplicates.
    if (node->labelSlot_ < nodes_.size() && nodes_[node->labelSlot_] == node) return;
    node->labelSlot_ = nodes_.size();
    nodes_.push_back(node);
}

// Removes the node by moving the last entry into the freed slot and updating that entry's slot.
// For example, unbinding a from [a, b, c] leaves [c, b] with c in slot 0, so the list's order is
// not kept.
void KoLabItem::Unbind(KoYYSTYPE* node) {
    const size_t slot = node->labelSlot_;
    if (slot < nodes_.size() && nodes_[slot] == node) {
        nodes_[slot] = nodes_.back();
        nodes_[slot]->labelSlot_ = slot;
        nodes_.pop_back();
    }
    node->labelSlot_ = KoYYSTYPE::kNoSlot;
    node->jumpMember_ = false;
}
