// The keypad picker forms: the front of a terminal of one family, drawn from
// the model's face layout; each key and clickable LED carries its tag, and a
// click on one picks the names of its row and closes the form.
#pragma once

#include <QDialog>
#include <string>

#include "editors/source/model/kosrcpickers.h"

class QAbstractButton;

namespace KoSrcEdt {

class TPickerForm : public QDialog {
public:
    // The form of a family, its fields preset (key name, LED name).
    TPickerForm(KoFamily family, std::string key, std::string led, QWidget* parent = nullptr);

    const std::string& KeyName() const { return picker_.Key(); }
    const std::string& LedName() const { return picker_.Led(); }
    // The clickable element (key or LED) with a tag, n-th from the left
    // among those of the same kind and tag; null when none.
    QAbstractButton* Element(KoFaceKind kind, int tag, int nth = 0) const;
    // A click on an element: picks and closes on a known tag.
    void KeyClick(int tag);

private:
    KoPicker picker_;
};

// Shows the family's picker modally with the wanted field preset and answers
// that field afterwards (the preset when the form closed without a click).
// Without a family the preset comes back and nothing is shown.
std::string PickKeyName(KoFamily family, const std::string& preset, QWidget* parent = nullptr);
std::string PickLedName(KoFamily family, const std::string& preset, QWidget* parent = nullptr);

}  // namespace KoSrcEdt
