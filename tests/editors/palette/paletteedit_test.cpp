// The Groups tree's edits without windows: placement and move tables,
// identifiers, New Item, Delete, Rename, drag and drop, Copy, Paste and Undo.
#include "editors/palette/model/kopaletteedit.h"

#include <gtest/gtest.h>

#include <set>

#include "editors/common/kobackup.h"
#include "editors/palette/model/kopaletteclip.h"
#include "editors/palette/model/kopalettecopy.h"
#include "editors/palette/model/kopalettegen.h"
#include "editors/palette/model/kopaletteplace.h"
#include "tests/editors/palette/paltest.h"

namespace {

using Kovra::KoPaletteEntry;
using namespace KoPalEdt;

// What the edits ask of the windows; the undo stack.
struct FakePorts : KoPalEditPorts {
    // Every item the editor pushes lands here. Project::Undo replays and drops the top, so tests
    // undo in reverse push order.
    KoPalUndoStack undo;
    // PaletteWindowOpen answers from this set, and PaletteDeleting erases from it, so a deleted
    // palette no longer counts as shown.
    std::set<const KoPaletteData*> windows;  // palettes shown in a window
    // Keeps the deleting, reload and window calls in the order the editor makes them, so tests
    // compare whole sequences.
    std::vector<std::string> calls;
    // Copied into each stamped item's selectedIndex. It stays -1 unless a test sets it, as
    // DeleteAGroupWithThreePalettesAndUndo does with 3.
    int selected = -1;
    void StampUndoItem(KoUndoItem& item) const override {
        item.view = kPageGroups;
        item.selectedIndex = selected;
    }
    // Returns whatever the stack's Push returns.
    bool PushUndo(std::unique_ptr<KoUndoItem> item) override { return undo.Push(std::move(item)); }
    void PaletteDeleting(KoPaletteData* p) override {
        // The palette's name is recorded before it leaves the window set, so the expected strings
        // read "deleting Red" and so on.
        calls.push_back("deleting " + p->Name());
        windows.erase(p);
    }
    bool PaletteWindowOpen(const KoPaletteData* p) const override { return windows.count(p) != 0; }
    void ReloadPaletteWindow(KoPaletteData* p) override { calls.push_back("reload " + p->Name()); }
    // RenameOfAPaletteInAWindow expects "window Crimson Crimson", so the palette already carries
    // the new name when the editor calls this.
    void RenamePaletteWindow(KoPaletteData* p, const std::string& name) override {
        calls.push_back("window " + p->Name() + " " + name);
    }
};

// demo.prj
//   Default: System_Palette (id 1, flags 1, the system colours)
//   Colours: Red (id 3: red, black), Green (id 5: 3 entries), Blue (id 7, flags 2: 2 entries)
//   Empty
struct Project {
    KoPaletteProject project;
    FakePorts ports;
    // The editor is declared after project and ports, so both exist when it is built from them.
    // The same holds for tree, which refers into project.
    KoPalTreeEditor editor{project, ports};
    KoPalTree& tree = project.Groups();
    KoPalNode* root;

    // Builds demo.prj with three groups and four palettes, matching the layout described above the
    // struct.
    Project() {
        root = tree.Add(nullptr, "demo.prj", kImageProject);
        KoPalNode* def = tree.Add(root, "Default", kImageGroup);
        KoPalNode* colours = tree.Add(root, "Colours", kImageGroup);
        tree.Add(root, "Empty", kImageGroup);
        std::vector<KoPaletteEntry> system(SystemColors().begin(), SystemColors().end());
        AddPalette(def, 1, "System_Palette", kPalFlagSystem, system);
        AddPalette(colours, 3, "Red", 0, {{255, 0, 0, 0}, {0, 0, 0, 0}});
        AddPalette(colours, 5, "Green", 0, {{0, 255, 0, 0}, {0, 128, 0, 0}, {10, 20, 30, 0}});
        AddPalette(colours, 7, "Blue", kPalFlagAuto, {{0, 0, 255, 0}, {0, 0, 128, 0}});
        // With 7 as the last id, the first palette NewItem creates gets id 8.
        project.Table().SetLastId(7);
    }
    // Stores the palette in the table first, then hangs a node for it under the group. The node
    // uses the pointer the table returns and an image chosen by PaletteImage. The expected tree
    // shows image 2 for flags 0 and image 4 for flags 1 and 2. An empty entry list allocates no
    // entries.
    KoPalNode* AddPalette(KoPalNode* group, int32_t id, const std::string& name, int32_t flags,
                          const std::vector<KoPaletteEntry>& entries) {
        auto p = std::make_unique<KoPaletteData>();
        p->SetId(id);
        p->SetName(name);
        p->SetFlags(flags);
        p->AllocEntries(static_cast<uint16_t>(entries.size()));
        for (size_t i = 0; i < entries.size(); ++i)
            p->SetEntry(static_cast<int>(i), entries[i]);
        KoPaletteData* added = project.Table().AddPalette(p);
        return tree.Add(group, name, PaletteImage(added), added);
    }
    // Returns the first node in ForEach order whose label matches exactly, with case counting.
    // Returns null when no label matches.
    KoPalNode* Node(const std::string& label) const {
        KoPalNode* found = nullptr;
        tree.ForEach([&](KoPalNode* n) {
            if (!found && n->Text() == label) found = n;
        });
        return found;
    }
    // The tree with each palette's id, flags, image, name (when it differs
    // from the label) and colours.
    std::string Text() const {
        // Each line is the indented label plus, for a palette, " #id/flags/image" and the entry
        // values. Entry values pack red in the low byte, green times 256 and blue times 65536. Red
        // {255,0,0} gives 255, green 255 gives 65280, and blue 255 gives 16711680. Groups and the
        // project add nothing after the label; a palette node without data adds " (none)".
        return paltest::IndentedTree(tree, [](const KoPalNode* n) {
            const KoPaletteData* p = n->Data();
            if (!p) return std::string(n->Kind() == kKindPalette ? " (none)" : "");
            std::string s = " #" + std::to_string(p->Id()) + "/" + std::to_string(p->Flags()) + "/" +
                            std::to_string(n->ImageIndex());
            if (p->Name() != n->Text()) s += " name " + p->Name();
            s += " [";
            for (int i = 0; i < p->Count(); ++i)
                s += (i ? " " : "") + std::to_string(p->Entry(i).Value());
            return s + "]";
        });
    }
    // Replay works on the top of the stack, so DropTop must follow it. A failed ASSERT here leaves
    // only this helper; the calling test goes on.
    void Undo() {
        ASSERT_FALSE(ports.undo.Empty());
        editor.Replay(ports.undo);
        ports.undo.DropTop();
    }
};

// --- placement and move tables

TEST(PaletteTreeRules, PlacementOfANewNode) {
    // kind is what InsertTreeNode creates, anchor is the node it is given, and parent and index
    // are where the new node must end up.
    struct Case {
        int kind;
        const char* anchor;
        const char* parent;  // null: no place
        int index;
    };
    // A group goes first under the project when anchored on it, and right after the anchor's group
    // otherwise. For example, Empty at index 2 gives 3, and Green inside Colours (index 1) gives
    // 2. A palette goes first in the first group when anchored on the project, first in an anchor
    // group, and right after an anchor palette. A project kind gets no place.
    const Case cases[] = {
        {kKindGroup, "demo.prj", "demo.prj", 0},  {kKindGroup, "Default", "demo.prj", 1},
        {kKindGroup, "Empty", "demo.prj", 3},     {kKindGroup, "Green", "demo.prj", 2},
        {kKindPalette, "demo.prj", "Default", 0}, {kKindPalette, "Empty", "Empty", 0},
        {kKindPalette, "Red", "Colours", 1},      {kKindPalette, "Blue", "Colours", 3},
        {kKindProject, "Red", nullptr, 0},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case, since every insertion changes the tree.
        Project p;
        KoPalNode* node = InsertTreeNode(p.tree, c.kind, p.Node(c.anchor));
        if (!c.parent) {
            EXPECT_EQ(node, nullptr) << c.anchor;
            continue;
        }
        ASSERT_NE(node, nullptr) << c.anchor;
        EXPECT_EQ(node->Parent(), p.Node(c.parent)) << c.anchor;
        EXPECT_EQ(node->Index(), c.index) << c.anchor;
        EXPECT_EQ(node->ImageIndex(), c.kind == kKindGroup ? kImageGroup : kImagePalette);
        EXPECT_EQ(node->Text(), "");
        EXPECT_TRUE(node->Parent()->Expanded());
    }
    // A palette has no place in a project without groups.
    KoPalTree tree;
    KoPalNode* root = tree.Add(nullptr, "p.prj", kImageProject);
    EXPECT_EQ(InsertTreeNode(tree, kKindPalette, root), nullptr);
    EXPECT_EQ(tree.Count(), 1);
}

TEST(PaletteTreeRules, DropOntoATarget) {
    struct Case {
        const char* node;
        const char* target;
        bool moved;
        const char* order;
    };
    // A group dropped on the project becomes its first child. A group dropped on a group or on a
    // palette goes after the target's group. A palette dropped on the project becomes first in
    // Default, and one dropped on a group goes last in it. A palette dropped on a palette goes
    // right after the target, whether it moves up (Blue onto Red) or down (Red onto Blue). A
    // refused drop must leave the order untouched.
    const Case cases[] = {
        {"Empty", "demo.prj", true, "demo.prj Empty Default System_Palette Colours Red Green Blue"},
        {"Default", "Colours", true, "demo.prj Colours Red Green Blue Default System_Palette Empty"},
        {"Empty", "System_Palette", true, "demo.prj Default System_Palette Empty Colours Red Green Blue"},
        {"Default", "Green", true, "demo.prj Colours Red Green Blue Default System_Palette Empty"},
        {"Blue", "demo.prj", true, "demo.prj Default Blue System_Palette Colours Red Green Empty"},
        {"Red", "Empty", true, "demo.prj Default System_Palette Colours Green Blue Empty Red"},
        {"Red", "Green", true, "demo.prj Default System_Palette Colours Green Red Blue Empty"},
        {"Blue", "Red", true, "demo.prj Default System_Palette Colours Red Blue Green Empty"},
        {"Red", "Blue", true, "demo.prj Default System_Palette Colours Green Blue Red Empty"},
        {"Red", "Red", false, nullptr},
        {"Colours", "Green", false, nullptr},  // below itself
        {"demo.prj", "Empty", false, nullptr},
        {"Red", nullptr, false, nullptr},
    };
    // ForEach order of the fresh fixture. The order strings show parents visited before their
    // children.
    const std::string unchanged = "demo.prj Default System_Palette Colours Red Green Blue Empty";
    for (const Case& c : cases) {
        Project p;
        const bool moved = MoveTreeNode(p.tree, p.Node(c.node), c.target ? p.Node(c.target) : nullptr);
        EXPECT_EQ(moved, c.moved) << c.node << " onto " << (c.target ? c.target : "nothing");
        std::string order;
        p.tree.ForEach([&](KoPalNode* n) { order += (order.empty() ? "" : " ") + n->Text(); });
        EXPECT_EQ(order, c.order ? c.order : unchanged)
            << c.node << " onto " << (c.target ? c.target : "nothing");
    }
    // Onto a screen node, and a palette onto a project without groups (counts as moved).
    KoPalTree tree;
    KoPalNode* root = tree.Add(nullptr, "p.prj", kImageProject);
    KoPalNode* screen = tree.Add(root, "Main", kImageScreen);
    KoPalNode* loose = tree.Add(root, "loose", kImagePalette);
    EXPECT_FALSE(MoveTreeNode(tree, loose, screen));
    EXPECT_TRUE(MoveTreeNode(tree, loose, root));
    EXPECT_EQ(loose->Index(), 1);
}

TEST(PaletteTreeRules, Identifiers) {
    Project p;
    // Renaming Empty to A makes A a taken group label for the group cases below.
    p.tree.SetText(p.Node("Empty"), "A");
    struct Case {
        int kind;
        const char* name;
        const char* identifier;
    };
    // Blanks and '-' become '_', while '@' stays. A trailing "_digits" or lone "_" is cut off
    // before checking, so Red_2 becomes Red, and because Red is taken that yields Red_1. Cyan_12
    // becomes the free Cyan. Digits without an underscore, as in Green12, stay. A leading digit
    // turns into '_'. The unknown kind 99 is still cleaned.
    const Case cases[] = {
        {kKindGroup, "", "Group_1"},
        {kKindPalette, "", "Palette_1"},
        {kKindPalette, "Red", "Red_1"},
        {kKindPalette, "red", "red"},  // labels compared with regard to case
        {kKindPalette, "Dark red", "Dark_red"},
        {kKindPalette, "Red_2", "Red_1"},
        {kKindPalette, "Green12", "Green12"},
        {kKindPalette, "Cyan_12", "Cyan"},
        {kKindPalette, "Cyan_", "Cyan"},
        {kKindPalette, "Palette_3", "Palette_3"},  // the kind's word keeps its number
        {kKindPalette, "9lives", "_lives"},
        {kKindPalette, "a@b-c", "a@b_c"},
        {kKindPalette, "_12", "_12"},
        {kKindGroup, "A", "A_1"},
        {kKindGroup, "Colours", "Colours_1"},
        {kKindGroup, "Red", "Red"},  // palettes do not count for groups
        {kKindGroup, "Group 2", "Group_2"},
        {99, "x y", "x_y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeIdentifier(p.tree, c.kind, c.name), c.identifier) << c.name;
    // Numbers are counted up past the ones in use.
    p.AddPalette(p.Node("A"), 20, "Red_1", 0, {});
    p.AddPalette(p.Node("A"), 21, "Palette_1", 0, {});
    EXPECT_EQ(MakeIdentifier(p.tree, kKindPalette, "Red"), "Red_2");
    EXPECT_EQ(MakeIdentifier(p.tree, kKindPalette, ""), "Palette_2");
    EXPECT_EQ(MakeIdentifier(p.tree, kKindPalette, "Palette_1"), "Palette_2");
}

// --- edits and their undo

TEST(PaletteEdit, NewItemsAndTheirUndo) {
    Project p;
    const std::string before = p.Text();
    // Anchored on Red, the new palette goes right after it in Colours.
    KoPalNode* first = p.editor.NewItem(p.Node("Red"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Text(), "Palette_1");
    EXPECT_EQ(first->Parent(), p.Node("Colours"));
    EXPECT_EQ(first->Index(), 1);
    ASSERT_NE(first->Data(), nullptr);
    EXPECT_EQ(first->Data()->Id(), 8);  // after the last id
    EXPECT_EQ(first->Data()->Name(), "Palette_1");
    // The new palette gets no entries when it is created.
    EXPECT_FALSE(first->Data()->HasEntries());  // read on first use
    KoPalNode* second = p.editor.NewItem(first);
    EXPECT_EQ(second->Text(), "Palette_2");
    EXPECT_EQ(second->Index(), 2);
    KoPalNode* group = p.editor.NewItem(p.root);
    EXPECT_EQ(group->Text(), "Group_1");
    EXPECT_EQ(group->Index(), 0);
    ASSERT_EQ(p.ports.undo.Count(), 3);
    EXPECT_EQ(p.ports.undo.Items()[0]->kind, kUndoInsert);
    // Absolute indexes count every node in ForEach order: demo.prj 0, Default 1, System_Palette 2,
    // Colours 3, Red 4, and the new Palette_1 5. Group_1, pushed last at the top of the project,
    // is 1.
    EXPECT_EQ(p.ports.undo.Items()[0]->nodeIndex, 5);
    EXPECT_EQ(p.ports.undo.Items()[2]->nodeIndex, 1);

    // Undo runs in reverse. Group_1 goes first and has no palette, so only the two palettes reach
    // PaletteDeleting, Palette_2 before Palette_1.
    p.Undo();
    p.Undo();
    p.Undo();
    EXPECT_EQ(p.Text(), before);
    EXPECT_EQ(p.project.Table().Count(), 4);
    EXPECT_EQ(p.ports.calls, (std::vector<std::string>{"deleting Palette_2", "deleting Palette_1"}));

    // No free id: no node, nothing recorded.
    const int32_t last = p.project.Table().LastId();
    // Every id below 256 becomes taken except the table's last id. NewItem then finds no id to use
    // and returns null, adding no node and no undo item.
    for (int id = 0; id < 256; ++id)
        if (!p.project.Table().Find(id) && id != last) p.AddPalette(p.Node("Empty"), id, "x", 0, {});
    const int count = p.tree.Count();
    EXPECT_EQ(p.editor.NewItem(p.Node("Red")), nullptr);
    EXPECT_EQ(p.tree.Count(), count);
    EXPECT_TRUE(p.ports.undo.Empty());
}

TEST(PaletteEdit, DeleteAGroupWithThreePalettesAndUndo) {
    Project p;
    const std::string before = p.Text();
    // Red {255,0,0} shows as 255, and Green's third entry {10,20,30} as 10 + 20·256 + 30·65536 =
    // 1971210.
    EXPECT_EQ(before,
              "demo.prj\n  Default\n    System_Palette #1/1/4 [0 16777215 12435389 8355711 4079166 4145151 "
              "255 127 63 "
              "4194111 48640 32512 16128 16727871 12451840 8323072 4128768 12452030 8323199 16776960 8355584 "
              "4194303 65535 8371967 4161535 12484607 8339455 8388479 12484479 4177087 32639 16255]\n"
              "  Colours\n    Red #3/0/2 [255 0]\n    Green #5/0/2 [65280 32768 1971210]\n"
              "    Blue #7/2/4 [16711680 8388608]\n  Empty\n");
    // Green is shown in a window, yet the expected calls hold only the three deletions.
    p.ports.windows.insert(p.Node("Green")->Data());
    p.ports.selected = 3;
    EXPECT_TRUE(p.editor.DeleteNode(p.Node("Colours"), nullptr));
    EXPECT_EQ(p.Text(), before.substr(0, before.find("  Colours")) + "  Empty\n");
    EXPECT_EQ(p.project.Table().Count(), 1);
    EXPECT_EQ(p.ports.calls, (std::vector<std::string>{"deleting Red", "deleting Green", "deleting Blue"}));
    ASSERT_EQ(p.ports.undo.Count(), 1);
    const KoUndoItem& item = *p.ports.undo.Items()[0];
    EXPECT_EQ(item.kind, kUndoDelete);
    // 3 is the absolute index of Colours. Each nested item has index 4, the first row below
    // Colours, because the palettes are removed one at a time and each in turn sits there.
    EXPECT_EQ(item.nodeIndex, 3);
    EXPECT_EQ(item.text, "Colours");
    EXPECT_EQ(item.selectedIndex, 3);
    ASSERT_NE(item.SubStack(), nullptr);
    ASSERT_EQ(item.SubStack()->Count(), 3);
    for (const auto& nested : item.SubStack()->Items())
        EXPECT_EQ(nested->nodeIndex, 4);
    // The third nested item holds Blue's palette with its auto flag, which Undo must restore.
    EXPECT_EQ(item.SubStack()->Items()[2]->Palette()->Flags(), kPalFlagAuto);

    p.Undo();
    EXPECT_EQ(p.Text(), before);  // order, ids, colours, flags and images back
    EXPECT_TRUE(p.ports.undo.Empty());
}

TEST(PaletteEdit, DeleteTheProjectsContentIsOneItem) {
    Project p;
    const std::string before = p.Text();
    // Deleting the project node returns false even though it empties the project. The single undo
    // item holds one nested item per group.
    EXPECT_FALSE(p.editor.DeleteNode(p.root, nullptr));  // the project node stays
    EXPECT_EQ(p.Text(), "demo.prj\n");
    EXPECT_EQ(p.project.Table().Count(), 0);
    ASSERT_EQ(p.ports.undo.Count(), 1);
    EXPECT_EQ(p.ports.undo.Items()[0]->SubStack()->Count(), 3);
    p.Undo();
    EXPECT_EQ(p.Text(), before);  // the system palette keeps its protection

    // An empty project records nothing.
    KoPalTree& tree = p.tree;
    // The second deletion empties the project again. After Clear, deleting from the empty project
    // records nothing.
    p.editor.DeleteNode(p.root, nullptr);
    p.ports.undo.Clear();
    EXPECT_FALSE(p.editor.DeleteNode(tree.Root(), nullptr));
    EXPECT_TRUE(p.ports.undo.Empty());
}

TEST(PaletteEdit, DeleteQuestionAndNeighbour) {
    Project p;
    {
        // The capture answers No to every box while it lives, so ConfirmDelete returns false and
        // its texts can be compared.
        paltest::MessageCapture box(Kovra::kIdNo);
        EXPECT_FALSE(ConfirmDelete(p.Node("Colours")));
        EXPECT_FALSE(ConfirmDelete(p.root));
        // An empty label appears in the question as three question marks.
        p.tree.SetText(p.Node("Red"), "");
        EXPECT_FALSE(ConfirmDelete(p.Node("Colours")->Item(0)));
        EXPECT_EQ(box.texts,
                  (std::vector<std::string>{
                      "Do you really want to delete the group 'Colours' and all items of the group?",
                      "Do you really want to delete all groups and palettes of the project 'demo.prj'?",
                      "Do you really want to delete the palette '\?\?\?'?"}));
        EXPECT_EQ(box.flags[0], Kovra::kMbYesNo | Kovra::kMbIconQuestion);
    }
    paltest::MessageCapture yes(Kovra::kIdYes);
    EXPECT_TRUE(ConfirmDelete(p.Node("Green")));
    // NodeAfterDelete picks the next sibling, then the previous one, and returns null for an only
    // child such as System_Palette.
    EXPECT_EQ(NodeAfterDelete(p.Node("Green")), p.Node("Blue"));
    EXPECT_EQ(NodeAfterDelete(p.Node("Blue")), p.Node("Green"));
    EXPECT_EQ(NodeAfterDelete(p.Node("System_Palette")), nullptr);
}

TEST(PaletteEdit, RenameAsksForAnIdentifier) {
    Project p;
    p.tree.SetText(p.Node("Empty"), "A");
    KoPalNode* b = p.editor.NewItem(p.root);  // Group_1
    // Clear drops the insertion of Group_1, so only the three renames are counted below.
    p.ports.undo.Clear();
    {
        paltest::MessageCapture box(Kovra::kIdNo);
        // The question appears whenever the identifier differs from the typed label. On No, Rename
        // returns false, the label stays and nothing is recorded.
        EXPECT_FALSE(p.editor.Rename(b, "A"));
        ASSERT_EQ(box.texts.size(), 1u);
        EXPECT_EQ(box.texts[0],
                  "The label 'A' is already used in the project or contain special signs and was changed to "
                  "'A_1'!\n\nDo you accept the new label?");
        EXPECT_EQ(box.flags[0], Kovra::kMbYesNo | Kovra::kMbIconWarning);
    }
    EXPECT_EQ(b->Text(), "Group_1");
    EXPECT_TRUE(p.ports.undo.Empty());
    KoPalNode* red = p.Node("Red");
    {
        paltest::MessageCapture box(Kovra::kIdYes);
        EXPECT_TRUE(p.editor.Rename(b, "A"));
        EXPECT_EQ(b->Text(), "A_1");
        // Lime_2 is not in use, but the suffix is cut and the free Lime is proposed. The second
        // answer of Yes makes this box's count 2.
        EXPECT_TRUE(p.editor.Rename(red, "Lime_2"));  // no Lime: proposes Lime
        EXPECT_EQ(
            box.texts.back(),
            "The label 'Lime_2' is already used in the project or contain special signs and was changed to "
            "'Lime'!\n\nDo you accept the new label?");
        EXPECT_EQ(box.texts.size(), 2u);
    }
    EXPECT_EQ(red->Text(), "Lime");
    // A free identifier asks nothing; a protected palette is not renamed.
    paltest::MessageCapture none(Kovra::kIdNo);
    KoPalNode* green = p.Node("Green");
    EXPECT_TRUE(p.editor.Rename(green, "Olive"));
    EXPECT_EQ(green->Data()->Name(), "Olive");  // the next save writes the new name
    // Blue carries the auto flag and the project node is not a palette, so both renames return
    // false without a question.
    EXPECT_FALSE(p.editor.Rename(p.Node("Blue"), "Navy"));
    EXPECT_FALSE(p.editor.Rename(p.root, "x"));
    EXPECT_TRUE(none.texts.empty());
    // The three items are b to A_1, Red to Lime and Green to Olive, and Undo replays them from the
    // last.
    ASSERT_EQ(p.ports.undo.Count(), 3);
    const KoUndoItem& item = *p.ports.undo.Items()[2];
    EXPECT_EQ(item.kind, kUndoChange);
    EXPECT_EQ(item.text, "Green");
    EXPECT_EQ(item.Palette(), nullptr);  // no window showed it

    p.Undo();  // label and name back
    EXPECT_EQ(green->Text(), "Green");
    EXPECT_EQ(green->Data()->Name(), "Green");
    p.Undo();
    EXPECT_EQ(red->Text(), "Red");
    EXPECT_EQ(red->Data()->Name(), "Red");
    p.Undo();
    EXPECT_EQ(b->Text(), "Group_1");
}

TEST(PaletteEdit, RenameOfAPaletteInAWindow) {
    Project p;
    KoPalNode* red = p.Node("Red");
    p.ports.windows.insert(red->Data());
    EXPECT_TRUE(p.editor.Rename(red, "Crimson"));
    EXPECT_EQ(red->Data()->Name(), "Crimson");
    const KoUndoItem& item = *p.ports.undo.Items()[0];
    // With a window open, the item keeps a palette under the old name, marked as a rename copy.
    EXPECT_EQ(item.subKind, kUndoSubRenameCopy);
    ASSERT_NE(item.Palette(), nullptr);
    EXPECT_EQ(item.Palette()->Name(), "Red");
    // The window shows another colour meanwhile; Undo gives back name and colours.
    red->Data()->SetEntry(1, {1, 2, 3, 0});
    p.Undo();
    EXPECT_EQ(red->Text(), "Red");
    EXPECT_EQ(red->Data()->Name(), "Red");
    // Entry 1 was {0,0,0} before the change, so value 0 shows the colours came back with the name.
    // The window is then told to reload.
    EXPECT_EQ(red->Data()->Entry(1).Value(), 0u);
    EXPECT_EQ(p.ports.calls, (std::vector<std::string>{"window Crimson Crimson", "reload Red"}));
}

TEST(PaletteEdit, ChangeItemsGiveBackColoursAndFlags) {
    Project p;
    KoPaletteData* system = p.Node("System_Palette")->Data();
    // A change item pushed by hand. After the palette is regenerated, Undo brings back its count,
    // entry 5 and flags.
    auto item = std::make_unique<KoUndoItem>(kUndoChange);
    item->text = system->Name();
    item->SetPalette(system);
    p.ports.PushUndo(std::move(item));
    system->Generate(kModeOptimal);
    p.Undo();
    EXPECT_EQ(system->Count(), kSystemColorCount);
    EXPECT_EQ(system->Entry(5), SystemColors()[5]);
    EXPECT_EQ(system->Flags(), kPalFlagSystem);
}

TEST(PaletteEdit, DragAndItsUndo) {
    struct Case {
        const char* node;
        const char* target;
        const char* order;
    };
    // Each move follows the drop rules checked in DropOntoATarget. Colours goes up to first under
    // the project, and Blue lands after System_Palette inside Default.
    const Case cases[] = {
        {"Red", "Empty", "demo.prj Default System_Palette Colours Green Blue Empty Red"},
        {"Blue", "System_Palette", "demo.prj Default System_Palette Blue Colours Red Green Empty"},
        {"Default", "Green", "demo.prj Colours Red Green Blue Default System_Palette Empty"},
        {"Colours", "demo.prj",
         "demo.prj Colours Red Green Blue Default System_Palette Empty"},  // up past a group
        {"Empty", "Default", "demo.prj Default System_Palette Empty Colours Red Green Blue"},
        {"Red", "Green", "demo.prj Default System_Palette Colours Green Red Blue Empty"},
    };
    for (const Case& c : cases) {
        Project p;
        const std::string before = p.Text();
        KoPalNode* node = p.Node(c.node);
        // The moved node is collapsed first, so the check that it is expanded afterwards shows
        // that Drop expands it.
        p.tree.SetExpanded(node, false);
        ASSERT_TRUE(p.editor.Drop(node, p.Node(c.target))) << c.node;
        std::string order;
        p.tree.ForEach([&](KoPalNode* n) { order += (order.empty() ? "" : " ") + n->Text(); });
        EXPECT_EQ(order, c.order);
        EXPECT_TRUE(node->Expanded());
        ASSERT_EQ(p.ports.undo.Count(), 1);
        EXPECT_EQ(p.ports.undo.Items()[0]->kind, kUndoMove);
        // The move item records the node's absolute index after the move.
        EXPECT_EQ(p.ports.undo.Items()[0]->nodeIndex, p.tree.AbsoluteIndex(node));
        p.Undo();
        EXPECT_EQ(p.Text(), before) << c.node << " onto " << c.target;
    }
    Project p;
    EXPECT_FALSE(p.editor.Drop(p.Node("Red"), p.Node("Red")));
    EXPECT_TRUE(p.ports.undo.Empty());
}

// --- clipboard

TEST(PaletteClipboard, TextsOfOnePaletteAndOfAGroup) {
    Project p;
    // In the private text the given path appears with a .prj ending. A palette block holds the id,
    // name, entry count and one value per entry. The plain text and CSV give the label, one red,
    // green, blue line per entry and a blank line. All lines end in CR LF.
    KoPalClipTexts red = CopyNodeTexts(p.Node("Red"), "/p/demo.kpf");
    EXPECT_EQ(
        red.privateText,
        "{{Project: /p/demo.prj\r\n{{Palette:\r\n3\r\nRed\r\n2\r\n255\r\n0\r\nPalette}}\r\nProject}}\r\n");
    EXPECT_EQ(red.text, "Red\r\n255\t0\t0\r\n0\t0\t0\r\n\r\n");
    EXPECT_EQ(red.csv, "Red\r\n255, 0, 0\r\n0, 0, 0\r\n\r\n");
    EXPECT_EQ(red.paletteCount, 1);
    EXPECT_EQ(red.palette, p.Node("Red")->Data());

    // The plain text names the project by file name only. Each group nests inside the project
    // block, and the empty group Lonely is still written as an open and close pair.
    p.tree.SetText(p.Node("Empty"), "Lonely");
    KoPalClipTexts all = CopyNodeTexts(p.root, "/p/demo.kpf");
    EXPECT_EQ(all.paletteCount, 4);
    EXPECT_EQ(all.text.substr(0, 43), "Project: demo.prj\r\nGroup: Default\r\nSystem_P");
    EXPECT_NE(all.text.find("\r\n\r\nGroup: Colours\r\nRed\r\n255\t0\t0\r\n"), std::string::npos);
    EXPECT_NE(all.csv.find("Blue\r\n0, 0, 255\r\n0, 0, 128\r\n\r\nGroup: Lonely\r\n"), std::string::npos);
    EXPECT_NE(all.privateText.find("Palette}}\r\nGroup}}\r\n{{Group: Colours\r\n{{Palette:\r\n3\r\n"),
              std::string::npos);
    const std::string end = "Palette}}\r\nGroup}}\r\n{{Group: Lonely\r\nGroup}}\r\nProject}}\r\n";
    ASSERT_GT(all.privateText.size(), end.size());
    EXPECT_EQ(all.privateText.substr(all.privateText.size() - end.size()), end);
}

TEST(PaletteClipboard, SplitLines) {
    // The 12 bytes include "d", a NUL and "e". Lines split on CR LF, LF or a lone CR, so "c\r\r\n"
    // gives c and an empty line. The NUL ends the text, so e is dropped. Text("|") puts the
    // separator after every line.
    const Kovra::KoStringList lines = GlobalToStringList(std::string_view("a\r\nb\nc\r\r\nd\0e", 12));
    EXPECT_EQ(lines.Text("|"), "a|b|c||d|");
    // A final line break does not add an empty line.
    EXPECT_EQ(GlobalToStringList("x\r\n").Count(), 1);
}

TEST(PaletteClipboard, PasteOfACopiedGroupAndItsUndo) {
    Project p;
    const std::string before = p.Text();
    const KoPalClipTexts copied = CopyNodeTexts(p.Node("Colours"), "/p/demo.kpf");
    // Red's group is Colours at index 1, so the copy goes to index 2. Each label gets the next
    // free number.
    KoPalNode* first = p.editor.Paste(p.Node("Red"), GlobalToStringList(copied.privateText), nullptr, 256);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Text(), "Colours_1");
    EXPECT_EQ(first->Index(), 2);  // right after the anchor's group
    EXPECT_EQ(
        paltest::IndentedTree(p.tree),
        "demo.prj\n  Default\n    System_Palette\n  Colours\n    Red\n    Green\n    Blue\n  Colours_1\n"
        "    Red_1\n    Green_1\n    Blue_1\n  Empty\n");
    // New ids while the copied palettes exist; colours as copied; no flags.
    const KoPaletteData* blue = p.Node("Blue_1")->Data();
    // The originals still hold 3, 5 and 7, so the copies get 8, 9 and 10. Blue_1 loses Blue's auto
    // flag.
    EXPECT_EQ(p.Node("Red_1")->Data()->Id(), 8);
    EXPECT_EQ(blue->Id(), 10);
    EXPECT_EQ(blue->Name(), "Blue_1");
    EXPECT_EQ(blue->Flags(), 0);
    EXPECT_EQ(blue->Entry(1).Value(), 8388608u);
    ASSERT_EQ(p.ports.undo.Count(), 1);
    // One nested item for the group and one for each of its three palettes.
    EXPECT_EQ(p.ports.undo.Items()[0]->SubStack()->Count(), 4);

    p.Undo();
    EXPECT_EQ(p.Text(), before);
    EXPECT_EQ(p.project.Table().Count(), 4);

    // Into an empty group, in order; pasted again beside the first paste.
    p.editor.Paste(p.Node("Empty"), GlobalToStringList(copied.privateText), nullptr, 256);
    p.editor.Paste(p.Node("Empty"), GlobalToStringList(copied.privateText), nullptr, 256);
    EXPECT_NE(paltest::IndentedTree(p.tree).find("  Empty\n  Colours_2\n    Red_2\n    Green_2\n    Blue_2\n"
                                                 "  Colours_1\n    Red_1\n"),
              std::string::npos);
}

TEST(PaletteClipboard, PasteOfPalettes) {
    Project p;
    // A palette copied alone goes next to the anchor, keeping a free id.
    p.project.Table().DeletePalette(p.Node("Green")->Data());
    p.tree.Delete(p.Node("Green"));
    Kovra::KoStringList lines = GlobalToStringList(
        "{{Project: x.prj\r\n{{Palette:\r\n5\r\nGreen\r\n3\r\n1\r\n2\r\n3\r\nPalette}}\r\nProject}}\r\n");
    KoPalNode* green = p.editor.Paste(p.root, lines, nullptr, 256);
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->Parent(), p.Node("Default"));
    EXPECT_EQ(green->Index(), 0);
    EXPECT_EQ(green->Data()->Id(), 5);
    EXPECT_EQ(green->Data()->Count(), 3);

    // The clipboard's palette bytes: Palette_n with a new id, cut to the limit.
    Kovra::KoLogPalette big(300);
    big.Set(221, {9, 9, 9, 0});
    // The lines are only the start and end markers, so the bytes from big are used. Its 300
    // entries are cut to the limit of 222, the result is named Palette_1 with the next id, 8, and
    // it is placed after Red.
    KoPalNode* bytes = p.editor.Paste(p.Node("Red"), {kBlockStart, kBlockEnd}, &big, 222);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->Text(), "Palette_1");
    EXPECT_EQ(bytes->Data()->Id(), 8);
    EXPECT_EQ(bytes->Data()->Count(), 222);
    EXPECT_EQ(bytes->Data()->Entry(221).Value(), 0x090909u);
    EXPECT_EQ(p.Node("Colours")->Item(1), bytes);

    // A block that cannot be read adds nothing; the next one is read.
    lines = GlobalToStringList(
        "{{Palette:\r\n-1\r\nCyan\r\n1\r\n65535\r\nPalette}}\r\n{{Palette:\r\n1\r\nshort\r\n");
    // The id -1 is not kept: Cyan gets 9, since 8 went to the previous paste. The unfinished
    // second block adds nothing and raises no error.
    KoPalNode* cyan = p.editor.Paste(p.Node("Empty"), lines, nullptr, 256);
    ASSERT_NE(cyan, nullptr);
    EXPECT_EQ(cyan->Text(), "Cyan");
    EXPECT_EQ(cyan->Data()->Id(), 9);

    // A palette has no place in a project without groups.
    KoPaletteProject empty;
    FakePorts ports;
    KoPalTreeEditor editor(empty, ports);
    KoPalNode* root = empty.Groups().Add(nullptr, "e.prj", kImageProject);
    EXPECT_EQ(
        editor.Paste(root, GlobalToStringList(CopyNodeTexts(p.Node("Red"), "x").privateText), nullptr, 256),
        nullptr);
    EXPECT_EQ(empty.Groups().Count(), 1);
    EXPECT_EQ(empty.Table().Count(), 0);
}

TEST(PaletteClipboard, AFailedPasteLeavesNothing) {
    Project p;
    const std::string before = p.Text();
    const Kovra::KoStringList lines = GlobalToStringList(
        "{{Project: x.prj\r\n{{Group: G\r\n{{Palette:\r\n11\r\nOk\r\n1\r\n5\r\nPalette}}\r\n"
        "{{Palette:\r\nnot a number\r\nBad\r\n1\r\n5\r\nPalette}}\r\nGroup}}\r\nProject}}\r\n");
    // The first palette, id 11, is valid, yet after the error neither it nor an undo item remains,
    // and the tree and table are as before.
    try {
        p.editor.Paste(p.Node("Red"), lines, nullptr, 256);
        ADD_FAILURE() << "no error";
    } catch (const KoPaletteBlockError& e) {
        EXPECT_EQ(std::string(e.what()), "'not a number' is not a valid palette id");
    }
    EXPECT_EQ(p.Text(), before);
    EXPECT_EQ(p.project.Table().Count(), 4);
    EXPECT_EQ(p.project.Table().Find(11), nullptr);
    EXPECT_TRUE(p.ports.undo.Empty());
}

TEST(PaletteLabels, EditableLabelsAndTypedKeys) {
    Project p;
    // Only groups and palettes without the system or auto flag take a new label. The project node
    // and null are refused.
    EXPECT_FALSE(LabelEditable(p.root));
    EXPECT_TRUE(LabelEditable(p.Node("Colours")));
    EXPECT_TRUE(LabelEditable(p.Node("Red")));
    EXPECT_FALSE(LabelEditable(p.Node("System_Palette")));
    EXPECT_FALSE(LabelEditable(p.Node("Blue")));
    EXPECT_FALSE(LabelEditable(nullptr));
    // Letters, digits and '_' are label characters. Space, '-', '@', '.' and the byte 0xE4 are
    // not.
    for (char c : std::string("azAZ09_"))
        EXPECT_TRUE(IsLabelCharacter(c)) << c;
    for (char c : std::string(" -@.\xE4"))
        EXPECT_FALSE(IsLabelCharacter(c)) << c;
}

}  // namespace
