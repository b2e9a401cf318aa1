// The editors' undo stack: the walk over nested items, replay, clearing.
#include "editors/common/koundostack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Kovra;

class Item : public KoUndoItemBase<Item> {
public:
    Item(const std::string& name, uint8_t kind = kUndoDelete) : KoUndoItemBase(kind, 0) { text = name; }
};

using Stack = KoUndoStack<Item>;

// Adds an item named `name` to `stack`; the item, to nest further items in.
Item& Add(Stack& stack, const std::string& name, uint8_t kind = kUndoDelete) {
    stack.Push(std::make_unique<Item>(name, kind));
    return *stack.Items().back();
}

// The names the replay of the top item visits.
std::vector<std::string> Replayed(Stack& stack) {
    std::vector<std::string> names;
    stack.Replay([&](Item& item) {
        names.push_back(item.text);
        return true;
    });
    return names;
}

// T holds A (older) and B; B holds b1 and b2 (newer).
void BuildGroup(Stack& stack) {
    Add(stack, "older");
    Item& t = Add(stack, "T");
    Add(t.NestedStack(), "A");
    Item& b = Add(t.NestedStack(), "B");
    Add(b.NestedStack(), "b1");
    Add(b.NestedStack(), "b2");
}

TEST(UndoStack, ReplayVisitsTheItemThenItsNestedItemsNewestFirst) {
    Stack stack;
    BuildGroup(stack);
    EXPECT_EQ(Replayed(stack), (std::vector<std::string>{"T", "B", "b2", "b1", "A"}));
    // The walk used up the nested items; the item itself stays for the view.
    ASSERT_EQ(stack.Count(), 2);
    EXPECT_EQ(stack.Items().back()->text, "T");
    EXPECT_FALSE(stack.Items().back()->HasNested());
    stack.DropTop();
    EXPECT_FALSE(stack.Descending());
    EXPECT_EQ(Replayed(stack), (std::vector<std::string>{"older"}));
}

TEST(UndoStack, TopAndPopStepThroughTheWalk) {
    Stack stack;
    EXPECT_EQ(stack.Top(), nullptr);
    stack.Pop();  // nothing to do
    EXPECT_EQ(stack.GetTopText(), "");
    BuildGroup(stack);
    std::vector<std::string> texts;
    for (int i = 0; i < 5; ++i) {
        texts.push_back(stack.GetTopText());
        stack.Pop();
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"T", "B", "b2", "b1", "A"}));
    EXPECT_EQ(stack.Top(), nullptr);  // the nested stack is empty
    stack.Pop();                      // and stays so
    EXPECT_EQ(stack.Top(), nullptr);
    EXPECT_TRUE(stack.Descending());
}

TEST(UndoStack, ReplayStopsAtAnItemWithoutKindOrWhenAsked) {
    Stack stack;
    Item& t = Add(stack, "T");
    Add(t.NestedStack(), "a");
    Add(t.NestedStack(), "none", kUndoNone);
    Add(t.NestedStack(), "c");
    EXPECT_EQ(Replayed(stack), (std::vector<std::string>{"T", "c"}));

    Stack other;
    Item& u = Add(other, "U");
    Add(u.NestedStack(), "x");
    std::vector<std::string> names;
    other.Replay([&](Item& item) {
        names.push_back(item.text);
        return false;
    });
    EXPECT_EQ(names, (std::vector<std::string>{"U"}));
}

TEST(UndoStack, ForEachVisitsEveryItemAndClearEmpties) {
    Stack stack;
    BuildGroup(stack);
    std::vector<std::string> names;
    stack.ForEach([&](Item& item) { names.push_back(item.text); });
    EXPECT_EQ(names, (std::vector<std::string>{"T", "B", "b2", "b1", "A", "older"}));
    EXPECT_FALSE(stack.Push(nullptr));
    stack.Clear();
    EXPECT_TRUE(stack.Empty());
    EXPECT_EQ(stack.Top(), nullptr);
}

TEST(UndoStack, CreateSubStackReplacesTheNestedItems) {
    Item item("T");
    EXPECT_EQ(item.SubStack(), nullptr);
    EXPECT_FALSE(item.HasNested());
    Add(item.NestedStack(), "a");
    EXPECT_TRUE(item.HasNested());
    item.CreateSubStack();
    EXPECT_FALSE(item.HasNested());
    EXPECT_NE(item.SubStack(), nullptr);
    EXPECT_EQ(item.nodeIndex, -1);
    EXPECT_EQ(item.secondIndex, -1);
}

}  // namespace
