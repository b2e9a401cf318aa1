// The lower pages of the variable page: each is made, handed the main
// window and the host, and loaded; a page that has nothing to show is
// destroyed again.
#include "editors/variables/qt/kovarlowerpage.h"

#include "editors/variables/model/kovariable.h"
#include "editors/variables/qt/kobmpedt.h"
#include "editors/variables/qt/kocoloredt.h"
#include "editors/variables/qt/kotxtedt.h"

namespace KoVarEdt {

// Main window and host are handed over before ShowTextList runs, so the load already has both;
// when the load reports false the page is deleted again and the host receives null.
TVarLowerPage* MakeTextLowerPage(TMainForm* mainForm, KoVarPageHost* host, const std::string& listName,
                                 int listId, QWidget* parent) {
    // An empty list name gives null before any widget is built, so the host hides its lower pane.
    if (listName.empty()) return nullptr;
    auto* page = new TFormTxtEdt(parent);
    page->SetMainForm(mainForm);
    page->SetHost(host);
    if (page->ShowTextList(listName, listId)) return page;
    delete page;
    return nullptr;
}

TVarLowerPage* MakeBitmapLowerPage(TMainForm* mainForm, KoVarPageHost* host, const std::string& listName,
                                   int listId, int symbolList, const std::string& symbolListName,
                                   QWidget* parent) {
    // Both names are required; either empty gives null with no page made.
    if (listName.empty() || symbolListName.empty()) return nullptr;
    auto* page = new TFormBmpEdt(parent);
    page->SetMainForm(mainForm);
    page->SetHost(host);
    if (page->FillBitmapList(listName, listId, symbolList, symbolListName)) return page;
    delete page;
    return nullptr;
}

TVarLowerPage* MakeColorLowerPage(TMainForm* mainForm, KoVarPageHost*, KoVariable* variable,
                                  QWidget* parent) {
    // Without a variable, or when the variable has no colour table, there is nothing to show and
    // no page is made.
    if (!variable || !variable->GetColorTable()) return nullptr;
    auto* page = new TFormColorEdt(parent);
    page->SetMainForm(mainForm);
    // Only the main window is handed to the colour page before LoadVariable; a false load deletes
    // the page and gives null.
    if (page->LoadVariable(variable)) return page;
    delete page;
    return nullptr;
}

}  // namespace KoVarEdt
