/*
 * Decides from a tree node's image and text alone which popup items show, what a double click does
 * and how deleting an assistant-written task proceeds, so these rules need no widget.
 */
#include "editors/source/model/kosrctreerules.h"

#include "editors/source/model/kosrcprojecttree.h"

namespace KoSrcEdt {

KoSrcPopupItems PopupItems(int image, const std::string& text, bool editorOpen) {
    KoSrcPopupItems items;
    switch (NodeKind(image)) {
        case kImageScreen:
            items.assignTask = true;
            // A screen offers a new assistant task only while an editor is open.
            items.newAutoTask = editorOpen;
            break;
        case kImageTask:
            items.assignTask = true;
            // Delete shows only for a task whose text holds " //".
            items.deleteAutoTask = IsAutoTaskNode(image, text);
            items.codeAssistant = true;
            items.jumpToCode = true;
            break;
        default:
            break;
    }
    return items;
}

KoSrcDblClick DblClickAction(int image, const std::string& text) {
    switch (NodeKind(image)) {
        case kImageTask:
            // A commented task opens in the assistant, a plain one in the editor.
            return IsAutoTaskNode(image, text) ? KoSrcDblClick::OpenTaskAssistant : KoSrcDblClick::OpenTask;
        case kImageModule:
            return KoSrcDblClick::OpenModule;
        case kImageScreen:
            return KoSrcDblClick::CodeAssistant;
        default:
            return KoSrcDblClick::Nothing;
    }
}

KoSrcDeleteTask DeleteAutoTaskStep(int image, const std::string& text, bool jumped, bool editorOpen) {
    // Non-tasks and nameless tasks are refused; before the jump to code only the definition
    // changes, and after it an open editor is required.
    if (NodeKind(image) != kImageTask || NodeName(image, text).empty()) return KoSrcDeleteTask::Refuse;
    if (!jumped) return KoSrcDeleteTask::DefinitionOnly;
    return editorOpen ? KoSrcDeleteTask::AskThenEditor : KoSrcDeleteTask::Refuse;
}

}  // namespace KoSrcEdt
