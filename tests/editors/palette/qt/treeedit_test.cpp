// The palette editor's tree edits, clipboard, Undo and the integrated
// environment's command line in the main window, offscreen, over a copy of
// the fixture project:
//   demo.prj
//     Default: System_Palette (1, flags 1)
//     Screens: Warm (2), Cool (3), Camera (4, flags 2)
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include "editors/common/koinifile.h"
#include "editors/common/qt/koenvironment.h"
#include "editors/palette/model/kopaletteclip.h"
#include "editors/palette/model/kopalettedata.h"
#include "editors/palette/qt/kopaltreemodel.h"
#include "tests/editors/palette/qt/paledtest.h"

namespace {

using namespace KoPalEdt;
using paledtest::BoxCapture;
using paledtest::NodeOf;
using paledtest::TreeText;
using paledtest::ViewText;

// The Groups tree of the fixture as TreeText prints it, two spaces per level. After an undo,
// comparing against it proves the whole tree is back.
const char* const kDemoTree =
    "demo.prj\n  Default\n    System_Palette\n  Screens\n    Warm\n    Cool\n    Camera\n";

class TreeEditTest : public paledtest::WindowTest {
protected:
    // Answers the first node in Groups with that label, or nullptr if there is none. Tests rely on
    // the suffixed labels (_1, _2) of copies being unique.
    KoPalNode* Node(const std::string& label) const { return NodeOf(window->Project().Groups(), label); }
    // Each palette of Groups with its id, flags, image and colours.
    std::string Palettes() const {
        // Each palette of Groups gives one line, "Name #id/flags/image count: values". A palette
        // without a colour handle prints -1 as count and no values.
        std::string out;
        window->Project().Groups().ForEach([&](KoPalNode* n) {
            // Group and project nodes are skipped, so only palettes appear in the text.
            if (n->Kind() != kKindPalette) return;
            KoPaletteData* p = n->Data();
            const std::unique_ptr<Kovra::KoLogPalette> colors = p->CreatePaletteHandle();
            out += n->Text() + " #" + std::to_string(p->Id()) + "/" + std::to_string(p->Flags()) + "/" +
                   std::to_string(n->Image()) + " " + std::to_string(colors ? colors->Count() : -1) +
                   ":";
            for (int i = 0; colors && i < colors->Count(); ++i)
                out += " " + std::to_string(colors->At(i).Value());
            out += "\n";
        });
        return out;
    }
    void Trigger(QAction* action) {
        // A disabled QAction ignores trigger(), so the check makes a disabled command fail loudly.
        // The fatal failure only leaves this helper, and the calling test goes on.
        ASSERT_TRUE(action->isEnabled()) << action->text().toStdString();
        action->trigger();
        // Handles work the action queued before the test looks at the result.
        QCoreApplication::processEvents();
    }
    // Runs the queued events until `done` holds or a generous deadline passes.
    template <typename Done>
    static bool WaitFor(Done done) {
        // Polls every 10 ms for at most 30 s. qWait also runs events, so queued work can make
        // done() true.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < end)
            QTest::qWait(10);
        // done() is checked once more, so a condition met at the deadline still counts as success.
        return done();
    }
    // Runs the queued events until the window has closed.
    bool WaitClosed() {
        // The window is closed once it is no longer visible.
        return WaitFor([this] { return !window->isVisible(); });
    }
    const TMainForm::KoPalActions& a() const { return window->Actions(); }
};

TEST_F(TreeEditTest, DeleteAGroupAndUndo) {
    OpenProject();
    Select("Warm");
    const std::string palettes = Palettes();
    window->SelectNode(window->GroupsView(), Node("Screens"));
    // The one editor is Warm's, opened by Select. It must be gone after the group is deleted.
    ASSERT_EQ(window->EditorCount(), 1);
    {
        BoxCapture box(Kovra::kIdYes);
        Trigger(a().editDelete);
        // Exactly one question, for the group as a whole, not one per palette in it.
        ASSERT_EQ(box.texts.size(), 1u);
        EXPECT_EQ(box.texts[0],
                  "Do you really want to delete the group 'Screens' and all items of the group?");
    }
    EXPECT_EQ(TreeText(window->Project().Groups()), "demo.prj\n  Default\n    System_Palette\n");
    EXPECT_EQ(window->EditorCount(), 0);  // Warm's window went with it
    // After the delete the selection moves to Default, the node left before the removed group.
    EXPECT_EQ(window->SelectedNode(), Node("Default"));
    window->ShowPage(kPageScreens);
    // The Screens page no longer lists the deleted palettes: Alarms shows no children.
    EXPECT_EQ(ViewText(window->ScreensView()),
              "demo.prj\n  Alarms\n  Main\n    System_Palette\n  Setup\n    System_Palette\n");
    window->ShowPage(kPageGroups);
    // The group and its three palettes went as a single undo item.
    EXPECT_EQ(window->UndoItems().size(), 1u);

    Trigger(a().editUndo);
    EXPECT_EQ(TreeText(window->Project().Groups()), kDemoTree);
    // Compares order, ids, flags, images and every colour, so the undo must rebuild the palettes
    // exactly, not just their labels.
    EXPECT_EQ(Palettes(), palettes);  // order, ids, colours, flags
    EXPECT_FALSE(window->CanUndo());
    EXPECT_FALSE(a().editUndo->isEnabled());
    EXPECT_EQ(window->SelectedNode(), Node("Screens"));
    window->ShowPage(kPageScreens);
    EXPECT_NE(ViewText(window->ScreensView()).find("  Alarms\n    Cool\n"), std::string::npos);

    // Answered No: nothing goes.
    window->ShowPage(kPageGroups);
    Select("Cool");
    // This capture answers No until the end of the test body, and its destructor then puts back
    // the earlier handler.
    BoxCapture no(Kovra::kIdNo);
    Trigger(a().editDelete);
    EXPECT_EQ(no.texts[0], "Do you really want to delete the palette 'Cool'?");
    EXPECT_EQ(TreeText(window->Project().Groups()), kDemoTree);
    // Answering No records nothing to undo.
    EXPECT_FALSE(window->CanUndo());
}

TEST_F(TreeEditTest, NewItemsAndUndo) {
    OpenProject();
    Select("Warm");
    // With Warm selected, New inserts a palette right after it.
    Trigger(a().editNew);
    KoPalNode* first = window->SelectedNode();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Text(), "Palette_1");
    // The fixture's ids run from 1 to 4, so the new palette gets 5.
    EXPECT_EQ(first->Data()->Id(), 5);
    EXPECT_EQ(window->ActiveEditor()->Palette(), first->Data());  // selecting it showed it
    // Palette_1 is now selected, so Palette_2 goes right after it.
    Trigger(a().editNew);
    EXPECT_EQ(TreeText(window->Project().Groups()),
              "demo.prj\n  Default\n    System_Palette\n  Screens\n    Warm\n    Palette_1\n    Palette_2\n"
              "    Cool\n    Camera\n");
    // Selecting each new palette opened its window: Warm, Palette_1 and Palette_2.
    EXPECT_EQ(window->EditorCount(), 3);
    // With the root selected, New creates a group (Group_1) instead of a palette.
    window->SelectNode(window->GroupsView(), window->Project().Groups().Root());
    Trigger(a().editNew);
    EXPECT_EQ(window->SelectedNode()->Text(), "Group_1");

    // One undo per creation: first Group_1, then Palette_2, then Palette_1.
    Trigger(a().editUndo);
    Trigger(a().editUndo);
    Trigger(a().editUndo);
    EXPECT_EQ(TreeText(window->Project().Groups()), kDemoTree);
    EXPECT_EQ(window->EditorCount(), 1);
    EXPECT_EQ(window->SelectedNode(), Node("Warm"));
    // The palette table also shrinks back to the fixture's four entries.
    EXPECT_EQ(window->Project().Table().Count(), 4);
    EXPECT_FALSE(window->CanUndo());
}

TEST_F(TreeEditTest, CopyOfOnePaletteOffersFourFormats) {
    OpenProject();
    Select("Camera");
    Trigger(a().editCopy);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // Removes the four-character ".kpf" from the current file, so "/t/demo.kpf" gives "/t/demo"
    // and the private text names "/t/demo.prj".
    const std::string prj =
        window->Project().CurrentFile().substr(0, window->Project().CurrentFile().size() - 4);
    EXPECT_EQ(
        data->data(kMimePrivate).toStdString(),
        "{{Project: " + prj +
            ".prj\r\n{{Palette:\r\n4\r\nCamera\r\n4\r\n0\r\n5592405\r\n11184810\r\n16777215\r\nPalette}}\r\n"
            "Project}}\r\n");
    EXPECT_EQ(data->text().toStdString(),
              "Camera\r\n0\t0\t0\r\n85\t85\t85\r\n170\t170\t170\r\n255\t255\t255\r\n\r\n");
    EXPECT_EQ(data->data(kMimeCsv).toStdString(),
              "Camera\r\n0, 0, 0\r\n85, 85, 85\r\n170, 170, 170\r\n255, 255, 255\r\n\r\n");
    // The length 20 is given because the bytes contain NULs. Built from a plain char pointer, the
    // string would end at the first NUL.
    EXPECT_EQ(data->data(kMimePalette).toStdString(), std::string("\x00\x03\x04\x00"
                                                                  "\x00\x00\x00\x00"
                                                                  "\x55\x55\x55\x00"
                                                                  "\xAA\xAA\xAA\x00"
                                                                  "\xFF\xFF\xFF\x00",
                                                                  20));
    // A copy makes Paste available.
    EXPECT_TRUE(a().editPaste->isEnabled());

    // A group of one palette: four formats; of three: three.
    Select("Default");
    // Default holds a single palette, so its copy still offers the palette format.
    Trigger(a().editCopy);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(kMimePalette));
    Select("Screens");
    Trigger(a().editCopy);
    data = QGuiApplication::clipboard()->mimeData();
    for (const char* format : {kMimePrivate, kMimeCsv, kMimeText})
        EXPECT_TRUE(data->hasFormat(format)) << format;
    // A group of three palettes has no single palette to offer, so the palette format is missing.
    EXPECT_FALSE(data->hasFormat(kMimePalette));
    EXPECT_EQ(data->text().toStdString().substr(0, 23), "Group: Screens\r\nWarm\r\n2");
}

TEST_F(TreeEditTest, PasteOfColoursBesideTheExistingOne) {
    OpenProject();
    // Calls the in-place rename's handler directly, without the line edit.
    window->LabelEdited(Node("Screens"), "Colours");
    ASSERT_NE(Node("Colours"), nullptr);
    Select("Colours");
    Trigger(a().editCopy);
    // Pasting with the group selected adds a copy of the whole group after it. Each label that is
    // already in use gets a "_1" suffix.
    Trigger(a().editPaste);
    EXPECT_EQ(
        TreeText(window->Project().Groups()),
        "demo.prj\n  Default\n    System_Palette\n  Colours\n    Warm\n    Cool\n    Camera\n  Colours_1\n"
        "    Warm_1\n    Cool_1\n    Camera_1\n");
    EXPECT_EQ(window->SelectedNode(), Node("Colours_1"));
    const KoPaletteData* camera = Node("Camera_1")->Data();
    // The fixture's ids end at 4, and Camera_1 is the third pasted palette, which gives it 7.
    EXPECT_EQ(camera->Id(), 7);  // new ids, while the copied palettes exist
    // Camera's flags (2 in the fixture) are not carried over to the copy.
    EXPECT_EQ(camera->Flags(), 0);
    EXPECT_EQ(Node("Camera_1")->Image(), kImagePalette);
    EXPECT_EQ(camera->Entry(1).Value(), 5592405u);
    // Two undo items: the rename of Screens and the paste.
    ASSERT_EQ(window->UndoItems().size(), 2u);

    // Undo takes all four nodes and the three palettes back and closes their windows.
    Select("Cool_1");
    ASSERT_EQ(window->EditorCount(), 1);
    Trigger(a().editUndo);
    EXPECT_EQ(TreeText(window->Project().Groups()),
              "demo.prj\n  Default\n    System_Palette\n  Colours\n    Warm\n    Cool\n    Camera\n");
    EXPECT_EQ(window->EditorCount(), 0);
    // The pasted palettes also leave the palette table, which is back to four entries.
    EXPECT_EQ(window->Project().Table().Count(), 4);

    // Another program's palette: Palette_1 with a new id next to the selected palette.
    auto bytes = std::make_unique<QMimeData>();
    Kovra::KoLogPalette colours(3);
    // Entry 2 becomes {1, 2, 3, 0}, which reads back below as 0x030201, with the first byte
    // lowest.
    colours.Set(2, {1, 2, 3, 0});
    bytes->setData(kMimePalette, QByteArray::fromStdString(colours.ToBytes()));
    // The clipboard now holds only the palette format, as from another program.
    QGuiApplication::clipboard()->setMimeData(bytes.release());
    Select("Warm");
    Trigger(a().editPaste);
    KoPalNode* pasted = window->SelectedNode();
    EXPECT_EQ(pasted->Text(), "Palette_1");
    // Index 1 places the pasted palette right after Warm, which is at index 0 in Screens.
    EXPECT_EQ(pasted->Index(), 1);
    // Id 8, although the undo removed the ids up to 7 from the table: ids already handed out are
    // not reused.
    EXPECT_EQ(pasted->Data()->Id(), 8);
    EXPECT_EQ(pasted->Data()->Entry(2).Value(), 0x030201u);
}

TEST_F(TreeEditTest, AFailedPasteIsTakenBackAndReported) {
    OpenProject();
    auto data = std::make_unique<QMimeData>();
    // A group of two palettes. The first (id 9) is valid; the second has an entry count of 99999.
    data->setData(kMimePrivate,
                  "{{Project: x.prj\r\n{{Group: G\r\n{{Palette:\r\n9\r\nOk\r\n1\r\n5\r\nPalette}}\r\n"
                  "{{Palette:\r\n1\r\nBad\r\n99999\r\n5\r\n6\r\n7\r\nPalette}}\r\nGroup}}\r\nProject}}\r\n");
    QGuiApplication::clipboard()->setMimeData(data.release());
    Select("Warm");
    paledtest::ErrorCapture errors;
    Trigger(a().editPaste);
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_EQ(errors.errors[0], "'99999' is not a valid entry count (0 to 65535)");
    EXPECT_EQ(TreeText(window->Project().Groups()), kDemoTree);
    // The valid first palette is also gone: the failed paste is taken back as a whole, not only
    // its bad part.
    EXPECT_EQ(window->Project().Table().Find(9), nullptr);
    EXPECT_FALSE(window->CanUndo());  // closing asks nothing
}

TEST_F(TreeEditTest, RenameInPlace) {
    OpenProject();
    // The window must be active so the in-place line edit receives the typed keys.
    QApplication::setActiveWindow(window.get());
    Select("Screens");
    Trigger(a().editRename);
    // The in-place editor is a QLineEdit created inside the view's viewport.
    auto* edit = window->GroupsView()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, "A b!_x");  // blanks and signs are not typed
    EXPECT_EQ(edit->text().toStdString(), "Ab_x");
    QTest::keyClick(edit, Qt::Key_Return);
    // The editor commits, then the rename runs from the event queue.
    WaitFor([this] { return Node("Ab_x") != nullptr; });
    ASSERT_NE(Node("Ab_x"), nullptr) << TreeText(window->Project().Groups());
    EXPECT_EQ(Node("Ab_x")->Kind(), kKindGroup);
    EXPECT_TRUE(window->CanUndo());
    Trigger(a().editUndo);
    // The undo gives the group its old label back.
    EXPECT_NE(Node("Screens"), nullptr);

    // Protected palettes and the project keep their labels.
    EXPECT_FALSE(window->LabelEditing(Node("System_Palette")));
    EXPECT_FALSE(window->LabelEditing(window->Project().Groups().Root()));
    Select("Camera");
    // Camera has flags 2 in the fixture, and with it selected Rename is disabled.
    EXPECT_FALSE(a().editRename->isEnabled());

    // A label in use: the question; No keeps the old one.
    {
        BoxCapture box(Kovra::kIdNo);
        window->LabelEdited(Node("Cool"), "Warm");
        ASSERT_EQ(box.texts.size(), 1u);
        EXPECT_EQ(
            box.texts[0],
            "The label 'Warm' is already used in the project or contain special signs and was changed to "
            "'Warm_1'!\n\nDo you accept the new label?");
    }
    // Answering No keeps "Cool", and no undo item is recorded.
    EXPECT_NE(Node("Cool"), nullptr);
    EXPECT_FALSE(window->CanUndo());
}

TEST_F(TreeEditTest, RenameOfAPaletteInItsWindow) {
    OpenProject();
    TEditorForm* editor = Select("Warm");
    // Renaming the palette's node must also update its open window.
    window->LabelEdited(Node("Warm"), "Hot");
    QTabWidget* tabs = window->MainTabControl();
    EXPECT_EQ(editor->Caption(), "Hot");
    EXPECT_EQ(tabs->tabText(tabs->indexOf(editor)).toStdString(), "Hot");
    EXPECT_EQ(editor->Palette()->Name(), "Hot");
    Trigger(a().editUndo);
    // Undo restores the label on the same palette object the window shows, so the window keeps
    // showing the node's palette.
    EXPECT_EQ(Node("Warm")->Data(), editor->Palette());
    EXPECT_EQ(editor->Caption(), "Warm");
    EXPECT_EQ(tabs->tabText(tabs->indexOf(editor)).toStdString(), "Warm");
    EXPECT_EQ(editor->Palette()->Name(), "Warm");
}

TEST_F(TreeEditTest, DragAndDropAndUndo) {
    OpenProject();
    Select("Cool");
    // With Cool selected, a group is a valid target. Cool itself and no node at all are not.
    EXPECT_TRUE(window->GroupsDragOver(Node("Default")));
    EXPECT_FALSE(window->GroupsDragOver(Node("Cool")));
    EXPECT_FALSE(window->GroupsDragOver(nullptr));
    // Cool moves into Default ahead of System_Palette and leaves Screens.
    window->GroupsDragDrop(Node("Default"));
    EXPECT_EQ(TreeText(window->Project().Groups()),
              "demo.prj\n  Default\n    Cool\n    System_Palette\n  Screens\n    Warm\n    Camera\n");
    Trigger(a().editUndo);
    EXPECT_EQ(TreeText(window->Project().Groups()), kDemoTree);
    // The undo also selects the moved node again.
    EXPECT_EQ(window->SelectedNode(), Node("Cool"));
    // The root is not dragged.
    window->SelectNode(window->GroupsView(), window->Project().Groups().Root());
    // With the root selected nothing can be dragged, even onto a group.
    EXPECT_FALSE(window->GroupsDragOver(Node("Default")));
    // The view lets nodes other than the root be dragged.
    const auto* model = window->GroupsView()->model();
    const QModelIndex root = model->index(0, 0);
    // The model answers the same rule through its flags: no drag flag for the root, a drag flag
    // for its children.
    EXPECT_FALSE(model->flags(root) & Qt::ItemIsDragEnabled);
    EXPECT_TRUE(model->flags(model->index(0, 0, root)) & Qt::ItemIsDragEnabled);
}

TEST_F(TreeEditTest, ASaveEndsUndo) {
    OpenProject();
    Select("Cool");
    BoxCapture box(Kovra::kIdYes);
    Trigger(a().editDelete);
    // The save must empty the undo list, so Undo is disabled afterwards.
    Trigger(a().fileSave);
    EXPECT_FALSE(a().editUndo->isEnabled());
    // The saved file no longer has Cool's entry, whose id is 3.
    EXPECT_EQ(project.dir.Read("demo.kpf").find("Palette3=Cool"), std::string::npos);
}

// --- the command line

TEST_F(TreeEditTest, HandOverOfTheOpenFileStillRunsItsCommand) {
    // The project is open through -kovra and has an unsaved new palette.
    OpenProject({"-kovra"});
    Select("Warm");
    Trigger(a().editNew);
    ASSERT_TRUE(window->CanUndo());
    // The same file again, with the command in lower case.
    Kovra::KoStringList lines{"-kovra", project.Kpf(), "-command=close"};
    EXPECT_TRUE(window->ProcessCmdLine(0, &lines));
    // The file was not reopened, so the unsaved change and its undo item survive.
    EXPECT_TRUE(window->CanUndo());  // not opened again
    EXPECT_TRUE(window->CloseWatch()->IsActive());
    EXPECT_TRUE(window->windowState() & Qt::WindowMinimized);
    // The command word is stored in upper case.
    EXPECT_EQ(window->Command(), "CLOSE");
    EXPECT_TRUE(WaitClosed());  // saved, then closed without a question
    // The new palette, id 5, reached the file before the window closed.
    EXPECT_NE(project.dir.Read("demo.kpf").find("Palette5=Palette_1"), std::string::npos);
}

TEST_F(TreeEditTest, AnotherFileAsksAsOpenDoes) {
    OpenProject();
    Select("Warm");
    Trigger(a().editNew);
    // A copy of the project under another name, so opening it is a real change of file.
    const std::string other = project.dir.Write("other.kpf", project.dir.Read("demo.kpf"));
    Kovra::KoStringList lines{other};
    {
        BoxCapture cancel(Kovra::kIdCancel);
        EXPECT_TRUE(window->ProcessCmdLine(0, &lines));  // the user kept the project
        ASSERT_EQ(cancel.texts.size(), 1u);
        EXPECT_EQ(cancel.texts[0],
                  "The file '" + project.Kpf() + "' was modified! Do you want to save the changes?");
    }
    EXPECT_EQ(window->Project().CurrentFile(), project.Kpf());
    EXPECT_TRUE(window->CanUndo());

    // The same file under another spelling, or through a link, is not opened again.
    ASSERT_EQ(symlink(project.Kpf().c_str(), (project.dir / "link.kpf").c_str()), 0);
    // A "./" in the path and a symlink both lead to the open file. They are recognized as the same
    // file, so nothing is asked and the changes stay.
    for (const std::string& same : {project.dir / "./demo.kpf", project.dir / "link.kpf"}) {
        BoxCapture none(Kovra::kIdCancel);
        Kovra::KoStringList again{same};
        EXPECT_FALSE(window->ProcessCmdLine(0, &again));
        EXPECT_TRUE(none.texts.empty()) << same;
        EXPECT_TRUE(window->CanUndo()) << same;
    }

    BoxCapture no(Kovra::kIdNo);
    // Answering No drops the changes and opens the other file, so the undo list is empty.
    EXPECT_FALSE(window->ProcessCmdLine(0, &lines));
    EXPECT_EQ(window->Project().CurrentFile(), other);
    EXPECT_FALSE(window->CanUndo());
}

TEST_F(TreeEditTest, AdaptTakesThePaletteFromTheBitmap) {
    // The file table names the bitmap LOGO, the name that -bitmap uses.
    project.dir.Write("demo.kft", "[Files]\ndemo.kpf=DEMO_PALETTES\nlogo.bmp=LOGO\n");
    project.dir.Write("logo.bmp", paltest::MakeBmp(4, paltest::Ramp(16), 0));
    // The command is given in mixed case.
    OpenProject({"-kovra", "-palette=Palette2", "-bitmap=LOGO", "-command=Adapt"});
    EXPECT_EQ(window->PaletteArgument(), "Palette2");
    EXPECT_EQ(window->BitmapArgument(), "LOGO");
    // ADAPT saves and closes the window on its own.
    EXPECT_TRUE(WaitClosed());
    const KoMemIniFile ini(project.Kpf());
    // Palette2 now has the bitmap's 16 colours.
    EXPECT_EQ(ini.ReadInteger("Palette2", "Size", 0), 16);
    EXPECT_EQ(ini.ReadInteger("Palette2", "Entry1", 0), 1 + 254 * 256 + 3 * 65536);
    EXPECT_EQ(ini.ReadInteger("Palette3", "Size", 0), 12);  // the others as they were
    // After closing, no project is open.
    EXPECT_FALSE(window->Project().HasFile());
}

TEST_F(TreeEditTest, AdaptThatFindsNothingChangesNothing) {
    const std::string before = project.dir.Read("demo.kpf");
    project.dir.Write("logo.bmp", paltest::MakeBmp(4, paltest::Ramp(16), 0));
    // First a palette the project does not have, then an existing palette with a missing bitmap.
    for (const char* palette : {"-palette=Palette9", "-palette=Palette2"}) {
        Kovra::KoStringList args{"-kovra", project.Kpf(), palette, "-bitmap=missing.bmp", "-command=ADAPT"};
        // The previous pass closed the window, so it is shown again before the next command line.
        window->show();
        EXPECT_TRUE(window->ProcessCmdLine(0, &args));
        EXPECT_TRUE(WaitClosed()) << palette;
        // The file must be byte-for-byte as before.
        EXPECT_EQ(project.dir.Read("demo.kpf"), before) << palette;
    }
    // Another word does nothing but take the command line.
    window->show();
    Kovra::KoStringList other{"-kovra", project.Kpf(), "-command=SAVE"};
    EXPECT_TRUE(window->ProcessCmdLine(0, &other));
    // 50 ms gives any queued close a chance to run before visibility is checked.
    QTest::qWait(50);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->Project().HasFile());
}

TEST_F(TreeEditTest, AnUnknownFileWithKovraIsCreated) {
    Kovra::KoStringList args{"-kovra", project.dir / "x.kpf"};
    // With -kovra, a file that does not exist is created at once with the golden new-project
    // bytes.
    EXPECT_TRUE(window->ProcessCmdLine(1, &args));
    std::ifstream golden(paltest::Fixture("new_project.kpf"), std::ios::binary);
    EXPECT_EQ(project.dir.Read("x.kpf"), std::string(std::istreambuf_iterator<char>(golden), {}));
    EXPECT_FALSE(window->CanUndo());
}

}  // namespace
