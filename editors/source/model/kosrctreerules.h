// What the project trees do with a node, as rules without widgets: the items
// of the trees' popup menu, the double click and the steps of deleting an
// auto task. The main window carries them out.
#pragma once

#include <string>

namespace KoSrcEdt {

// The enabled items of the trees' popup menu.
struct KoSrcPopupItems {
    bool assignTask = false;
    bool newAutoTask = false;
    bool deleteAutoTask = false;
    bool codeAssistant = false;
    bool jumpToCode = false;
    bool operator==(const KoSrcPopupItems&) const = default;
};

// The popup items for a node (image -1: no node); `editorOpen` when an
// editor window is active.
KoSrcPopupItems PopupItems(int image, const std::string& text, bool editorOpen);

// What a double click on a node does.
enum class KoSrcDblClick {
    Nothing,
    OpenModule,         // open the module's source
    OpenTask,           // open the task's module at the task
    OpenTaskAssistant,  // the same, then the code assistant when that worked
    CodeAssistant,      // the code assistant for the screen
};
KoSrcDblClick DblClickAction(int image, const std::string& text);

// The first step of deleting an auto task, once the jump to its code was
// tried.
enum class KoSrcDeleteTask {
    Refuse,          // no task: false
    AskThenEditor,   // question 27, then the editor removes the block
    DefinitionOnly,  // the code is gone: the definition file alone, no question
};
KoSrcDeleteTask DeleteAutoTaskStep(int image, const std::string& text, bool jumped, bool editorOpen);

}  // namespace KoSrcEdt
