// The clipboard port on the system clipboard: every format under its MIME
// type, Windows-1252 text through the widgets' Unicode, and a copy and paste
// of the document through it.
#include "editors/variables/qt/kovarclipqt.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "editors/variables/model/kovardocument.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovarstrings.h"
#include "editors/variables/model/kovartreerules.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace Kovra;
using namespace KoVarEdt;

// Creates one QGuiApplication on the first call and returns that same instance on every later
// call, because the static lambda runs only once. argc and argv are static because QGuiApplication
// keeps references to them, so they must outlive the application. Each test calls this first so
// that the system clipboard exists.
QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "kotest";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        // The platform plugin is chosen inside the QGuiApplication constructor, so the variable
        // must be set before it runs; "offscreen" lets the tests run without a display.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QGuiApplication(argc, argv);
    }();
    return *app;
}

TEST(QtVarClipboard, FormatsTravelUnderTheirMimeTypes) {
    App();
    // The port writes straight to the system clipboard, so whatever an earlier test left there is
    // replaced by the formats set below.
    KoQtVarClipboard clipboard;
    // "\xE4" is a-umlaut in Windows-1252.
    ASSERT_TRUE(clipboard.SetTexts({{kCfVariable, "{{Project: x\xE4.prj\r\nProject}}\r\n"},
                                    {kCfCsv, "Gr\xE4n,1\r\n"},
                                    {kCfText, "Gr\xE4n\t1\r\n"}}));
    // The editor's own format is stored unchanged, as the expected bytes are the same literal that
    // was set. The CSV and plain-text formats are converted for other programs.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat("application/x-kovra-variable-editor"));
    EXPECT_FALSE(data->hasFormat("application/x-kovra-text-editor"));
    EXPECT_EQ(data->data("application/x-kovra-variable-editor"),
              QByteArray("{{Project: x\xE4.prj\r\nProject}}\r\n"));
    EXPECT_EQ(data->data("text/csv"), QByteArray("Gr\xC3\xA4n,1\r\n"));  // UTF-8 for other programs
    EXPECT_EQ(data->text(), QString::fromUtf8("Gr\xC3\xA4n\t1\r\n"));

    // Reading back through the port turns each format into the Windows-1252 bytes that were set. A
    // format that is not on the clipboard gives an empty optional, and so does a number the port
    // has no MIME type for.
    EXPECT_TRUE(clipboard.HasFormat(kCfVariable));
    EXPECT_FALSE(clipboard.HasFormat(kCfTextList));
    EXPECT_EQ(clipboard.GetText(kCfVariable).value_or(""), "{{Project: x\xE4.prj\r\nProject}}\r\n");
    EXPECT_EQ(clipboard.GetText(kCfCsv).value_or(""), "Gr\xE4n,1\r\n");
    EXPECT_EQ(clipboard.GetText(kCfText).value_or(""), "Gr\xE4n\t1\r\n");
    EXPECT_FALSE(clipboard.GetText(kCfTextList).has_value());
    EXPECT_FALSE(clipboard.HasFormat(0x1234));

    // Text another program put there, up to its first zero byte.
    auto* foreign = new QMimeData;
    // The QByteArray gets an explicit length of 22, so the zero byte and the bytes after it are
    // part of the data; GetText must stop at the zero.
    foreign->setData("application/x-kovra-text-editor", QByteArray("{{Textlist: A, 1\r\n\0junk", 22));
    QGuiApplication::clipboard()->setMimeData(foreign);
    EXPECT_EQ(clipboard.GetText(kCfTextList).value_or(""), "{{Textlist: A, 1\r\n");
    // setMimeData replaces the whole clipboard content, so the variable format from above is gone.
    EXPECT_FALSE(clipboard.HasFormat(kCfVariable));
}

// A window's view with the system clipboard.
class ClipView : public KoVarView {
public:
    // Starts on the Groups tree, the tree that EditCopy and EditPaste below work on.
    int view = static_cast<int>(KoTreeView::Groups);
    KoVarNode* selected = nullptr;
    KoQtVarClipboard clipboard;
    int CurrentView() const override { return view; }
    void SetCurrentView(int v) override { view = v; }
    KoVarNode* CurrentTreeNode() const override { return selected; }
    void SelectTreeNode(KoVarNode* node) override { selected = node; }
    // Clipboard() is const but hands out the port for writing, hence the const_cast of the member.
    KoClipboardPort* Clipboard() const override { return const_cast<KoQtVarClipboard*>(&clipboard); }
};

// Copy and paste run through the document's edit commands with this view's real clipboard.
TEST(QtVarClipboard, CopyAndPasteThroughTheSystemClipboard) {
    App();
    KoInstallVarModelStrings();
    KoTempDir dir;
    // One group, Motors, holding one variable, Speed, at data word 100.
    dir.Write("plant.kvf",
              "[Group]\nGroup0=Motors\n\n[Variable]\nVariable1=Speed\n\n"
              "[Variable1]\nGroup=Group0\nDataword=100\nIO=32\nType=0\nParam0=3\n");
    ClipView view;
    KoVarDocument doc(&view);
    ASSERT_TRUE(doc.OpenFile(dir / "plant.kvf", true));
    // EditCopy copies the view's selected tree node, so the variable must be selected first.
    view.selected = FindVariableNode(&doc.Groups(), "Speed");
    ASSERT_TRUE(doc.EditCopy());
    // The plain-text form is one tab-separated row ended by CRLF.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("Speed\t100\tBCD1\tACT\t999\r\n"));
    ASSERT_TRUE(doc.EditPaste());
    // The pasted copy keeps the name but adds "_1", and its format shows that the parameters came
    // along.
    const KoVarNode* pasted = FindVariableNode(&doc.Groups(), "Speed_1");
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->Variable()->GetFormat(), "999");
}

}  // namespace
