// A paste of any clipboard text into a palette project: it either makes
// nodes, which one Undo takes back, or is refused with KoPaletteBlockError
// and leaves the project as it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "editors/common/kobackup.h"
#include "editors/palette/model/kopaletteclip.h"
#include "editors/palette/model/kopalettecopy.h"
#include "editors/palette/model/kopaletteedit.h"

namespace {

// Keeps every undo item the editor pushes in a stack of its own, so the test can count the items
// after a paste and replay them.
struct Ports : KoPalEdt::KoPalEditPorts {
    KoPalEdt::KoPalUndoStack undo;
    bool PushUndo(std::unique_ptr<KoPalEdt::KoUndoItem> item) override { return undo.Push(std::move(item)); }
};

// The tree with each palette's id and entry count.
std::string State(const KoPalEdt::KoPaletteProject& project) {
    std::string out;
    // Each node gives its text and image index, and a palette node adds its id and entry count;
    // the table's count at the end also catches a palette left in the table without a node.
    project.Groups().ForEach([&](KoPalEdt::KoPalNode* n) {
        out += n->Text() + "/" + std::to_string(n->ImageIndex());
        if (const KoPalEdt::KoPaletteData* p = n->Data())
            out += "#" + std::to_string(p->Id()) + ":" + std::to_string(p->Count());
        out += "\n";
    });
    return out + std::to_string(project.Table().Count());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace KoPalEdt;
    KoPaletteProject project;
    Ports ports;
    KoPalTree& tree = project.Groups();
    // A fixed project: a project root, one group, and palette 3 "Red" with two entries on the node
    // anchor.
    KoPalNode* root = tree.Add(nullptr, "p.prj", kImageProject);
    KoPalNode* group = tree.Add(root, "Colours", kImageGroup);
    auto palette = std::make_unique<KoPaletteData>();
    palette->SetId(3);
    palette->SetName("Red");
    palette->AllocEntries(2);
    KoPaletteData* red = project.Table().AddPalette(palette);
    KoPalNode* anchor = tree.Add(group, "Red", kImagePalette, red);

    const std::string before = State(project);
    const Kovra::KoStringList lines =
        GlobalToStringList(std::string_view(reinterpret_cast<const char*>(data), size));
    KoPalTreeEditor editor(project, ports);
    try {
        // An odd input size pastes at the palette node and an even size pastes at the root; the
        // loop below checks the same 222 as the upper bound of every palette node's entry count.
        editor.Paste(size % 2 ? anchor : root, lines, nullptr, 222);
    } catch (const KoPaletteBlockError&) {
        // A refused paste must leave the tree and table exactly as in the snapshot and push
        // nothing.
        if (State(project) != before || !ports.undo.Empty()) __builtin_trap();
        return 0;
    }
    if (ports.undo.Count() != 1) __builtin_trap();
    tree.ForEach([](KoPalNode* n) {
        if (n->Kind() == kKindPalette && (!n->Data() || n->Data()->Count() > 222)) __builtin_trap();
    });
    // Replaying the single item must bring back the snapshot taken before the paste.
    editor.Replay(ports.undo);
    ports.undo.DropTop();
    if (State(project) != before) __builtin_trap();
    return 0;
}
