/*
 * Tests the source tree's node rules, each chosen from a node's image index and text: which popup
 * items show, what a double click does, and how deleting an auto task proceeds. Index -1 and the
 * project node at 0 give no popup item and no double-click action.
 */
#include "editors/source/model/kosrctreerules.h"

#include <gtest/gtest.h>

namespace {

using namespace KoSrcEdt;

TEST(SourceTreeRules, PopupItems) {
    struct Case {
        int image;
        const char* text;
        bool editorOpen;
        KoSrcPopupItems items;  // assign, new, delete, assistant, jump
    };
    // Assign shows for images 2 to 4 and new only for 2 with an editor open. Delete shows only for
    // 4, while assistant and jump show for 3 and 4 whatever the editor.
    const Case cases[] = {
        {-1, "", true, {false, false, false, false, false}},
        {0, "demo.prj", true, {false, false, false, false, false}},
        {1, "@m [m.kcs]", true, {false, false, false, false, false}},
        {2, "001: Main", false, {true, false, false, false, false}},
        {2, "001: Main", true, {true, true, false, false, false}},
        {3, "t1", true, {true, false, false, true, true}},
        {3, "t1", false, {true, false, false, true, true}},
        {4, "t1 // blink", false, {true, false, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.editorOpen ? " with editor" : ""));
        EXPECT_EQ(PopupItems(c.image, c.text, c.editorOpen), c.items);
    }
}

TEST(SourceTreeRules, DoubleClick) {
    EXPECT_EQ(DblClickAction(-1, ""), KoSrcDblClick::Nothing);
    EXPECT_EQ(DblClickAction(0, "demo.prj"), KoSrcDblClick::Nothing);
    EXPECT_EQ(DblClickAction(1, "@m [m.kcs]"), KoSrcDblClick::OpenModule);
    EXPECT_EQ(DblClickAction(2, "001: Main"), KoSrcDblClick::CodeAssistant);
    EXPECT_EQ(DblClickAction(3, "t1"), KoSrcDblClick::OpenTask);
    EXPECT_EQ(DblClickAction(4, "t1 // blink"), KoSrcDblClick::OpenTaskAssistant);
}

TEST(SourceTreeRules, DeletingAnAutoTask) {
    // Only a task can go; its code gone, the definition file alone loses it
    // without a question.
    EXPECT_EQ(DeleteAutoTaskStep(2, "001: Main", true, true), KoSrcDeleteTask::Refuse);
    EXPECT_EQ(DeleteAutoTaskStep(-1, "", false, true), KoSrcDeleteTask::Refuse);
    // For image 4 the two flags decide: both set asks and then opens the editor, the first alone
    // refuses, and neither edits only the definition file.
    EXPECT_EQ(DeleteAutoTaskStep(4, "t1 // blink", true, true), KoSrcDeleteTask::AskThenEditor);
    EXPECT_EQ(DeleteAutoTaskStep(4, "t1 // blink", true, false), KoSrcDeleteTask::Refuse);
    EXPECT_EQ(DeleteAutoTaskStep(4, "t1 // blink", false, false), KoSrcDeleteTask::DefinitionOnly);
    EXPECT_EQ(DeleteAutoTaskStep(3, " // x", false, true), KoSrcDeleteTask::Refuse);
}

}  // namespace
