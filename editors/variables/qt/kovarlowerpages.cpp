// The lower pages until their editors exist: an empty page of the right
// kind, so the host's choice of page can be seen.
#include "editors/variables/qt/kovarlowerpage.h"

namespace KoVarEdt {

namespace {

TVarLowerPage* MakeBarePage(const char* name, QWidget* parent) {
    auto* page = new TVarLowerPage(parent);
    page->setObjectName(QString::fromLatin1(name));
    return page;
}

}  // namespace

TVarLowerPage* MakeTextLowerPage(TMainForm*, KoVarPageHost*, const std::string& listName, int,
                                 QWidget* parent) {
    return listName.empty() ? nullptr : MakeBarePage("FormTxtEdt", parent);
}

TVarLowerPage* MakeBitmapLowerPage(TMainForm*, KoVarPageHost*, const std::string& listName, int, int,
                                   const std::string& symbolListName, QWidget* parent) {
    return listName.empty() || symbolListName.empty() ? nullptr : MakeBarePage("FormBmpEdt", parent);
}

TVarLowerPage* MakeColorLowerPage(TMainForm*, KoVarPageHost*, KoVariable* variable, QWidget* parent) {
    return variable == nullptr ? nullptr : MakeBarePage("FormColorEdt", parent);
}

}  // namespace KoVarEdt
