// The editors' undo stack: a stack of undo items, each of which may own a
// nested stack of further items that one Undo takes back together (a paste,
// a deleted group with its members, a move with the shifted neighbours).
// There is no redo and no depth limit. Each editor has its own item class,
// derived from KoUndoItemBase, and its own replay of the item kinds; the
// stack and the walk over nested items are shared.
//
// The walk: Top and Pop together visit one top-level item T and everything
// nested in it, depth first: T itself, then its nested items from the newest
// to the oldest, each before its own nested items. Because nested items are
// taken back newest first, positions recorded at the time of each change
// still hold when it is taken back.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace Kovra {

template <class Item>
class KoUndoStack;

// Item kinds both editors record.
constexpr uint8_t kUndoNone = 0;
constexpr uint8_t kUndoInsert = 1;
constexpr uint8_t kUndoDelete = 2;
constexpr uint8_t kUndoMove = 3;
constexpr uint8_t kUndoModify = 4;

// What every undo item holds; `Item` is the editor's item class deriving
// from it.
template <class Item>
class KoUndoItemBase {
public:
    KoUndoItemBase(uint8_t itemKind, uint8_t itemSubKind) : kind(itemKind), subKind(itemSubKind) {}
    KoUndoItemBase(const KoUndoItemBase&) = delete;
    KoUndoItemBase& operator=(const KoUndoItemBase&) = delete;

    // kUndoInsert ... kUndoModify; kUndoNone ends a replay.
    uint8_t kind;
    // What a modify item changed (the editor's numbering); 0 unspecified.
    uint8_t subKind;
    // A node's text (a deleted group's name, a changed item's name).
    std::string text;
    // Absolute index of the node the change concerns; -1 none.
    int32_t nodeIndex = -1;
    // For a move: the node's absolute index before the move; -1 otherwise.
    int32_t secondIndex = -1;

    // The nested stack; none while the item is no group.
    KoUndoStack<Item>* SubStack() const { return subStack_.get(); }
    // Gives the item a new, empty nested stack, replacing an older one.
    KoUndoStack<Item>& CreateSubStack() {
        subStack_ = std::make_unique<KoUndoStack<Item>>();
        return *subStack_;
    }
    // The nested stack, made on first use.
    KoUndoStack<Item>& NestedStack() { return subStack_ ? *subStack_ : CreateSubStack(); }
    // Whether nested items are present.
    bool HasNested() const { return subStack_ && !subStack_->Empty(); }

protected:
    ~KoUndoItemBase() = default;

private:
    std::unique_ptr<KoUndoStack<Item>> subStack_;
};

template <class Item>
class KoUndoStack {
public:
    KoUndoStack() = default;
    ~KoUndoStack() { Clear(); }
    KoUndoStack(const KoUndoStack&) = delete;
    KoUndoStack& operator=(const KoUndoStack&) = delete;

    bool Empty() const { return items_.empty(); }
    // The number of top-level items.
    int Count() const { return static_cast<int>(items_.size()); }
    // The top-level items, oldest first.
    const std::deque<std::unique_ptr<Item>>& Items() const { return items_; }

    // Appends an item as the new top; false for none.
    bool Push(std::unique_ptr<Item> item) {
        if (!item) return false;
        items_.push_back(std::move(item));
        return true;
    }

    // The item the walk stands at: the top item, or while the descend flag
    // is set the answer of the top item's nested stack; none when empty.
    Item* Top() const {
        if (items_.empty()) return nullptr;
        Item* top = items_.back().get();
        if (!descend_) return top;
        const KoUndoStack* nested = top->SubStack();
        return nested ? nested->Top() : nullptr;
    }

    // Advances the walk by one item: the top item itself is passed by
    // setting the descend flag; after that each call removes the nested item
    // just visited once its own nested items are all visited.
    void Pop() {
        if (items_.empty()) return;
        if (!descend_) {
            descend_ = true;
            return;
        }
        KoUndoStack* nested = items_.back()->SubStack();
        if (!nested || nested->items_.empty()) return;
        Item* current = nested->items_.back().get();
        if (current->HasNested()) nested->Pop();
        if (!current->HasNested()) {
            nested->descend_ = false;
            nested->items_.pop_back();
        }
    }

    bool Descending() const { return descend_; }
    void SetDescend(bool descend) { descend_ = descend; }

    // The text of the item Top gives; empty when none.
    std::string GetTopText() const {
        const Item* top = Top();
        return top ? top->text : std::string();
    }

    // Takes back the top-level item: calls `replay` for it and everything
    // nested in it in walk order while the items have a kind and `replay`
    // answers true. The item stays on the stack (the caller may still read
    // it, then calls DropTop).
    void Replay(const std::function<bool(Item&)>& replay) {
        descend_ = false;
        for (Item* item = Top(); item && item->kind != kUndoNone; item = Top()) {
            if (!replay(*item)) break;
            Pop();
        }
    }

    // Removes and destroys the top-level item; the descend flag is cleared.
    void DropTop() {
        descend_ = false;
        if (!items_.empty()) items_.pop_back();
    }

    // Calls `visit` for every item, newest first, each before its nested
    // items (which come newest first as well).
    void ForEach(const std::function<void(Item&)>& visit) const {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            visit(**it);
            if (const KoUndoStack* nested = (*it)->SubStack()) nested->ForEach(visit);
        }
    }

    // Removes and destroys all items, newest first.
    void Clear() {
        descend_ = false;
        while (!items_.empty())
            items_.pop_back();
    }

private:
    std::deque<std::unique_ptr<Item>> items_;
    bool descend_ = false;
};

}  // namespace Kovra
