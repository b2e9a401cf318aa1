// The base of the editor pages the main window shows in its tab control.
// The main window reaches a page only through these operations; the pages
// of the list, the variable and the text list override them. A bare page
// loads nothing (LoadSettings answers false), so the main window removes
// it again at once.
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>

#include "editors/variables/model/kovarview.h"

namespace KoVarEdt {

class TMainForm;

class TEditorForm : public QWidget, public KoVarEditorPage {
public:
    explicit TEditorForm(QWidget* parent = nullptr);
    ~TEditorForm() override;

    // Names the page ("???" for an empty caption) and its tab; false when
    // the main window does not host the page (the caption is set all the same).
    virtual bool SetEditorCaption(const std::string& caption);
    virtual std::string GetEditorCaption() const { return caption_; }
    // The main window that hosts the page; the first call after the page is made.
    virtual void SetMainForm(TMainForm* mainForm) { mainForm_ = mainForm; }
    virtual TMainForm* GetMainForm() const { return mainForm_; }
    // Prepares the page before it is filled; false: the page cannot be used.
    virtual bool LoadSettings() { return false; }
    // Fills the page for a node of the project trees; false: nothing to show.
    virtual bool ShowNode(KoVarNode* /*node*/) { return false; }
    // Whether the node came from the Groups view (the page may edit it).
    virtual void SetEditable(bool /*editable*/) {}

    // KoVarEditorPage: the base answers of a page that does nothing.
    int CloseEditor() override { return 0; }

    // The kind of page once a node is loaded (1 variable, 2 list, 3 text
    // list); 0 before.
    uint8_t EditorKind() const { return editorKind_; }

protected:
    void SetEditorKind(uint8_t kind) { editorKind_ = kind; }

private:
    TMainForm* mainForm_ = nullptr;
    uint8_t editorKind_ = 0;
    std::string caption_ = "EditorForm";
};

}  // namespace KoVarEdt
