#include "editors/variables/qt/kovareditorform.h"

#include "components/qt/koqtstring.h"
#include "editors/variables/qt/kovarmainform.h"

namespace KoVarEdt {

TEditorForm::TEditorForm(QWidget* parent) : QWidget(parent) {
    setWindowTitle(KoToQString(caption_));
}

TEditorForm::~TEditorForm() = default;

bool TEditorForm::SetEditorCaption(const std::string& caption) {
    caption_ = caption.empty() ? std::string("???") : caption;
    setWindowTitle(KoToQString(caption_));
    return mainForm_ && mainForm_->SetEditorTabCaption(this, caption_);
}

}  // namespace KoVarEdt
