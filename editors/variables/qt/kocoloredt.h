// The colour page in the variable page's lower pane, for a variable with
// colour change: the six limits of its colour table (the lowest and highest
// value fixed, four limits to edit) and a text and a background colour per
// range, chosen from the project's first palette (<definition file>.kpf,
// [Palette1]). A limit that does not rise above the lower ones disables
// what lies behind it and paints its arrows red. Every change taken is one
// undo item with a copy of the variable.
#pragma once

#include <QColor>
#include <array>

#include "editors/variables/qt/kovarlowerpage.h"

class QLineEdit;
class QTabWidget;

namespace Kovra {
class KoColorComboBox;
}  // namespace Kovra

namespace KoVarEdt {

// An arrow from the range column to the colour columns, in one colour.
class KoArrowLine : public QWidget {
public:
    using QWidget::QWidget;
    void SetColor(const QColor& color);
    QColor Color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_ = Qt::red;
};

class TFormColorEdt : public TVarLowerPage {
public:
    static constexpr int kRanges = 5;

    explicit TFormColorEdt(QWidget* parent = nullptr);
    ~TFormColorEdt() override;

    void SetMainForm(TMainForm* mainForm) { mainForm_ = mainForm; }
    // Shows the variable's colour table; false without variable or table.
    bool LoadVariable(KoVariable* variable);

    // A limit's edit lost the focus: the limit is taken when it rises.
    void RangeAfterExit(QLineEdit* edit);
    // A colour was chosen in a combo box.
    void VarColorSelect(Kovra::KoColorComboBox* box);
    // Enables what the valid limits allow and colours the arrows.
    void UpdateEnableStates();

    // Edits of the limits 0 to 5 (0 and 5 disabled).
    QLineEdit* Range(int i) const { return ranges_.at(static_cast<size_t>(i)); }
    Kovra::KoColorComboBox* TxtColor(int i) const { return txtColors_.at(static_cast<size_t>(i)); }
    Kovra::KoColorComboBox* BkgndColor(int i) const { return bkgndColors_.at(static_cast<size_t>(i)); }
    KoArrowLine* Line(int i) const { return lines_.at(static_cast<size_t>(i)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TMainForm* mainForm_ = nullptr;
    KoVariable* variable_ = nullptr;
    bool loading_ = false;
    std::array<QLineEdit*, 6> ranges_{};
    std::array<Kovra::KoColorComboBox*, kRanges> txtColors_{};
    std::array<Kovra::KoColorComboBox*, kRanges> bkgndColors_{};
    std::array<KoArrowLine*, kRanges> lines_{};
};

}  // namespace KoVarEdt
