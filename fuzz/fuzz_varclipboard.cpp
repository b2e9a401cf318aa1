// Pasting clipboard text into a variable editor project. The first byte
// chooses the tree and format (Groups: the variable format; Texts: the text
// format, "CSV" or plain text), the rest is the clipboard's text. The paste
// is taken back by Undo, then the whole project is copied; a text list also
// takes the text from the clipboard.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editors/variables/model/kotextlist.h"
#include "editors/variables/model/kovarclip.h"
#include "editors/variables/model/kovardocument.h"
#include "editors/variables/model/kovarstrings.h"
#include "fuzz/fuzzworkdir.h"
#include "support/textfile.h"

namespace {

using namespace Kovra;
using namespace KoVarEdt;

// A project of one group with a TEXT variable on list 3, and list 3.
const std::string& Folder() {
    static const std::string folder = [] {
        const std::string& made = KoFuzzWorkDir("fuzz_varclipboard");
        if (made.empty()) return std::string();
        const std::string dir = made + "/";
        KoWriteFileAtomic(dir + "p.kvf",
                          "[Group]\nGroup0=G\n\n[Variable]\nVariable1=Label\n\n"
                          "[Variable1]\nGroup=Group0\nDataword=100\nType=8\nParam1=3\nParam2=0\n");
        KoWriteFileAtomic(dir + "p.ktf", "[Textlist]\nTextlist3=Colors\n\n[Textlist3]\n0=Red\n1=Green\n");
        return dir;
    }();
    return folder;
}

class FuzzView : public KoVarView {
public:
    int view = 0;
    KoVarNode* selected = nullptr;
    mutable KoMemClipboard clipboard;
    int ShowMessageBox(const std::string&, unsigned) override { return kIdCancel; }
    int CurrentView() const override { return view; }
    void SetCurrentView(int v) override { view = v; }
    KoVarNode* CurrentTreeNode() const override { return selected; }
    void SelectTreeNode(KoVarNode* node) override { selected = node; }
    KoClipboardPort* Clipboard() const override { return &clipboard; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool strings = (KoInstallVarModelStrings(), true);
    (void)strings;
    if (Folder().empty() || size < 1) return 0;
    const int choice = data[0] % 4;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    static const int formats[] = {kCfVariable, kCfTextList, kCfCsv, kCfText};

    FuzzView view;
    KoVarDocument doc(&view);
    if (!doc.OpenFile(Folder() + "p.kvf", true)) std::abort();
    const KoTreeView tree = choice == 0 ? KoTreeView::Groups : KoTreeView::Texts;
    view.view = static_cast<int>(tree);
    view.selected = doc.Tree(tree).FindFirst([](const KoVarNode* n) { return n->GetKind() != kNodeProject; });
    view.clipboard.Put(formats[choice], text);
    doc.EditPaste();
    doc.EditUndo();
    if (!doc.GetUndoStack().Empty()) std::abort();
    view.view = static_cast<int>(KoTreeView::Groups);
    view.selected = doc.Groups().FirstNode();
    doc.EditCopy();

    KoTextList list(nullptr);
    view.clipboard.Clear();
    view.clipboard.Put(formats[choice], text);
    list.PasteFromClipboard(&view.clipboard);
    return 0;
}
