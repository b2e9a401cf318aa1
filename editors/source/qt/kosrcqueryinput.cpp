/*
 * Shows a modal prompt with one text field and OK and Cancel buttons, and answers whether OK
 * closed it.
 */
#include "editors/source/qt/kosrcqueryinput.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/qt/koqtstring.h"
#include "editors/source/model/kosrcstrings.h"

namespace KoSrcEdt {

// Every widget is a child of the dialog on the stack, so they all go with it when the function
// returns.
bool QueryInput(const std::string& caption, const std::string& prompt, std::string& value, QWidget* parent) {
    QDialog form(parent);
    form.setObjectName("TInputQueryForm");
    form.setWindowTitle(KoToQString(caption));
    auto* layout = new QVBoxLayout(&form);
    auto* label = new QLabel(KoToQString(prompt), &form);
    label->setObjectName("Prompt");
    auto* edit = new QLineEdit(KoToQString(value), &form);
    edit->setObjectName("Value");
    auto* ok = new QPushButton(KoToQString(SourceText(kStrOk)), &form);
    ok->setObjectName("ButtonOk");
    ok->setDefault(true);
    auto* cancel = new QPushButton(KoToQString(SourceText(kStrCancel)), &form);
    cancel->setObjectName("ButtonCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);
    ok->setFocus();
    const bool confirmed = form.exec() == QDialog::Accepted;
    // value is overwritten with the field's text even when the dialog was cancelled, so callers
    // must check the result before they use it.
    value = KoFromQString(edit->text());
    return confirmed;
}

}  // namespace KoSrcEdt
