/*
 * Edits the colour table of one variable: six limit edits in a grid column, with five ranges
 * between them, and each range has an arrow, a text colour box and a background colour box.
 * LoadVariable fills the widgets from the table while loading_ is set, so the combo boxes' change
 * signals do not write back. After that, a limit is written when its edit loses the focus and a
 * colour when its box changes. Each change goes through an undo item pushed to the main form's
 * document. SetMainForm must have been called before any change is taken.
 */
#include "editors/variables/qt/kocoloredt.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTabWidget>
#include <filesystem>

#include "components/kopalettesection.h"
#include "components/koresource.h"
#include "components/qt/kocolorcombobox.h"
#include "components/qt/koqtstring.h"
#include "editors/variables/model/kocolortable.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovarpagerules.h"
#include "editors/variables/model/kovartext.h"
#include "editors/variables/qt/kovaredtstrings.h"
#include "editors/variables/qt/kovarmainform.h"

namespace KoVarEdt {

namespace {

// Section name used both to check the palette file and as each colour box's ini section.
constexpr const char* kPaletteSection = "Palette1";
// Dynamic property holding a widget's index: 0 to 5 for limit edits, 0 to 4 for colour boxes.
constexpr const char* kTagProperty = "koTag";
const QColor kValidColor(0, 255, 0);  // lime
const QColor kInvalidColor(255, 0, 0);

QString Text(int id) {
    return KoToQString(Kovra::ResLoadStr(id));
}

// Answers -1 for a null object or one without the tag property, and the handlers treat that as not
// one of this page's widgets.
int TagOf(const QObject* object) {
    const QVariant tag = object ? object->property(kTagProperty) : QVariant();
    return tag.isValid() ? tag.toInt() : -1;
}

}  // namespace

void KoArrowLine::SetColor(const QColor& color) {
    color_ = color;
    update();
}

void KoArrowLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int middle = height() / 2;
    // The arrow head's half height is half the widget height clamped to 3..8; e.g. a 16-pixel high
    // line gives middle 8 and head 8, a 4-pixel one gives head 3.
    const int head = std::min(8, std::max(3, height() / 2));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(color_);
    // The shaft is 4 pixels thick (middle ± 2) from the left edge to the head's base, then the
    // head narrows to its tip at the right edge on the middle row.
    QPainterPath path;
    path.moveTo(0, middle - 2);
    path.lineTo(width() - head - 1, middle - 2);
    path.lineTo(width() - head - 1, middle - head);
    path.lineTo(width() - 1, middle);
    path.lineTo(width() - head - 1, middle + head);
    path.lineTo(width() - head - 1, middle + 2);
    path.lineTo(0, middle + 2);
    path.closeSubpath();
    painter.drawPath(path);
}

TFormColorEdt::TFormColorEdt(QWidget* parent) : TVarLowerPage(parent) {
    setObjectName("FormColorEdt");
    QWidget* sheet = AddSheet("TabSheetColor", Text(kStrTabSheetColor));

    // Limits on the odd rows, the ranges between them on the even rows.
    auto* grid = new QGridLayout(sheet);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);
    auto* rangeLabel = new QLabel(Text(kStrValueRange), sheet);
    rangeLabel->setObjectName("Label3");
    auto* txtLabel = new QLabel(Text(kStrTextColor), sheet);
    txtLabel->setObjectName("Label1");
    auto* bkgndLabel = new QLabel(Text(kStrBackgroundColor), sheet);
    bkgndLabel->setObjectName("Label2");
    grid->addWidget(rangeLabel, 0, 1);
    grid->addWidget(txtLabel, 0, 3);
    grid->addWidget(bkgndLabel, 0, 4);
    // Six limit edits named by position; tags 0 to 5 match the indices passed to the table's
    // GetRange and SetRange.
    static const char* const kRangeNames[] = {"RangeMin", "Range1", "Range2", "Range3", "Range4", "RangeMax"};
    for (int i = 0; i < 6; ++i) {
        auto* edit = new QLineEdit(sheet);
        edit->setObjectName(kRangeNames[i]);
        edit->setProperty(kTagProperty, i);
        edit->setMaximumWidth(120);
        // The page filters the edit's key presses and focus-out events; see eventFilter.
        edit->installEventFilter(this);
        // Enter moves the focus on; the limit is taken when the edit loses it.
        connect(edit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
        ranges_[static_cast<size_t>(i)] = edit;
        grid->addWidget(edit, 1 + 2 * i, 1);
    }
    // The outer limits are shown but never editable, because UpdateEnableStates only touches edits
    // 1 to 4.
    ranges_[0]->setEnabled(false);
    ranges_[5]->setEnabled(false);
    for (int i = 0; i < kRanges; ++i) {
        // Range i sits on the row between limit i (row 1+2i) and limit i+1 (row 3+2i).
        const int row = 2 + 2 * i;
        auto* label = new QLabel(QString("%1 %2").arg(Text(kStrRange)).arg(i + 1), sheet);
        label->setObjectName(QString("Label%1").arg(4 + i));
        grid->addWidget(label, row, 0);
        auto* line = new KoArrowLine(sheet);
        line->setObjectName(QString("Line%1").arg(i));
        line->setMinimumSize(40, 16);
        lines_[static_cast<size_t>(i)] = line;
        grid->addWidget(line, row, 2);
        auto* txt = new Kovra::KoColorComboBox(sheet);
        txt->setObjectName(QString("VarTxtColor%1").arg(i));
        txt->setProperty(kTagProperty, i);
        txt->setMinimumWidth(100);
        txtColors_[static_cast<size_t>(i)] = txt;
        grid->addWidget(txt, row, 3);
        auto* bkgnd = new Kovra::KoColorComboBox(sheet);
        bkgnd->setObjectName(QString("VarBkgndColor%1").arg(i));
        bkgnd->setProperty(kTagProperty, i);
        bkgnd->setMinimumWidth(100);
        bkgndColors_[static_cast<size_t>(i)] = bkgnd;
        grid->addWidget(bkgnd, row, 4);
        // loading_ is checked so that indexes set by LoadVariable, and the clearing of boxes,
        // create no undo items.
        for (Kovra::KoColorComboBox* box : {txt, bkgnd})
            connect(box, &QComboBox::currentIndexChanged, this, [this, box] {
                if (!loading_) VarColorSelect(box);
            });
    }
    grid->setColumnStretch(5, 1);
    // Row 12, below the last limit, and column 5 take the spare space, so the grid stays packed at
    // the top left.
    grid->setRowStretch(12, 1);
}

TFormColorEdt::~TFormColorEdt() = default;

bool TFormColorEdt::LoadVariable(KoVariable* variable) {
    // The variable is kept even when it has no table; the handlers then see it and return early on
    // the missing table.
    variable_ = variable;
    KoColorTable* table = variable ? variable->GetColorTable() : nullptr;
    if (!table) return false;
    loading_ = true;
    for (int i = 0; i < 6; ++i)
        ranges_[static_cast<size_t>(i)]->setText(KoToQString(KoFloatText(table->GetRange(i))));
    // The palette is the definition file with its extension replaced, e.g. "plant.var" becomes
    // "plant.kpf"; an empty file name leaves the palette name empty.
    std::string paletteFile = variable->GetDefFileName();
    if (!paletteFile.empty())
        paletteFile = std::filesystem::path(paletteFile).replace_extension(".kpf").string();
    // Without a palette the boxes stay without colours.
    const bool palette = !paletteFile.empty() && Kovra::ReadPaletteSection(paletteFile, kPaletteSection);
    for (int i = 0; i < kRanges; ++i) {
        for (Kovra::KoColorComboBox* box :
             {txtColors_[static_cast<size_t>(i)], bkgndColors_[static_cast<size_t>(i)]}) {
            box->SetIniFile(paletteFile);
            box->SetIniSection(kPaletteSection);
            if (!palette) box->clear();
        }
        // The stored colour index selects the box's item at that position.
        txtColors_[static_cast<size_t>(i)]->setCurrentIndex(table->GetTxtColor(i));
        bkgndColors_[static_cast<size_t>(i)]->setCurrentIndex(table->GetBkgndColor(i));
    }
    loading_ = false;
    // Runs after loading_ is cleared; it changes no combo index, only enabled states and arrow
    // colours.
    UpdateEnableStates();
    return true;
}

bool TFormColorEdt::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // Only the tagged limit edits are handled; other watched objects go straight to the base
    // filter.
    if (edit && TagOf(edit) >= 0) {
        if (event->type() == QEvent::FocusOut) {
            // The event is not consumed, so the edit still gets its own focus-out handling.
            RangeAfterExit(edit);
        } else if (event->type() == QEvent::KeyPress) {
            // Printable ASCII and backspace (8) are checked by LimitKeyPasses, which is told
            // whether the edit is still empty; a refused key is consumed by returning true and
            // never reaches the edit.
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            // Keys without a character (arrows, Enter, Tab) pass as they are.
            if (text.size() == 1 && (text[0].unicode() >= 32 || text[0].unicode() == 8) &&
                text[0].unicode() < 128 &&
                !LimitKeyPasses(edit->text().isEmpty(), static_cast<char>(text[0].unicode())))
                return true;
        }
    }
    return TVarLowerPage::eventFilter(watched, event);
}

void TFormColorEdt::RangeAfterExit(QLineEdit* edit) {
    KoColorTable* table = variable_ ? variable_->GetColorTable() : nullptr;
    const int tag = TagOf(edit);
    if (!table || tag < 0 || !mainForm_) return;
    const double old = table->GetRange(tag);
    KoVarDocument& doc = mainForm_->Document();
    // The undo item is created and filled before SetRange. It is pushed only when the parsed value
    // differs from the old one and SetRange accepts it. Otherwise it is not pushed and the edit
    // keeps the typed text.
    auto item = doc.NewUndoItem(Kovra::kUndoModify, kChangeUnspecified);
    item->text = variable_->GetName();
    item->SetVariable(variable_);
    // ColorLimitValue parses the edit's text; the comparison is exact, so retyping the same number
    // adds no undo step.
    const double value = ColorLimitValue(KoFromQString(edit->text()));
    if (value == old || !table->SetRange(tag, value)) return;
    doc.PushUndo(std::move(item));
    variable_->SetChanged(true);
    UpdateEnableStates();
}

void TFormColorEdt::VarColorSelect(Kovra::KoColorComboBox* box) {
    KoColorTable* table = variable_ ? variable_->GetColorTable() : nullptr;
    const int tag = TagOf(box);
    if (!table || tag < 0 || !mainForm_) return;
    // Text and background boxes share tags, so the box's identity decides which colour list of the
    // table is changed.
    const bool text = tag < kRanges && txtColors_[static_cast<size_t>(tag)] == box;
    const int index = box->currentIndex();
    KoVarDocument& doc = mainForm_->Document();
    auto item = doc.NewUndoItem(Kovra::kUndoModify, kChangeUnspecified);
    item->text = variable_->GetName();
    item->SetVariable(variable_);
    // As with limits, there is no undo step when the chosen index is already stored or when the
    // table refuses it.
    if (index == (text ? table->GetTxtColor(tag) : table->GetBkgndColor(tag))) return;
    if (!(text ? table->SetTxtColor(tag, index) : table->SetBkgndColor(tag, index))) return;
    doc.PushUndo(std::move(item));
    variable_->SetChanged(true);
}

void TFormColorEdt::UpdateEnableStates() {
    KoColorTable* table = variable_ ? variable_->GetColorTable() : nullptr;
    // Without a table every valid below is false, so all colour boxes and edits 2 to 4 are
    // disabled and all arrows turn red.
    std::array<double, 6> limits{};
    for (int i = 0; table && i < 6; ++i)
        limits[static_cast<size_t>(i)] = table->GetRange(i);
    // Edit 1 is always enabled; each later edit depends on the validity of the limit before it.
    ranges_[1]->setEnabled(true);
    // Limit i opens the next limit's edit and the colours of range i (for
    // limit 1 also those of range 0).
    for (int i = 1; i <= 4; ++i) {
        // ColorLimitValid judges limit i against all six values; e.g. if limit 2 is invalid, edit
        // 3, range 2's boxes and arrow 2 go disabled or red, while edit 2 and range 1 follow limit
        // 1.
        const bool valid = table && ColorLimitValid(limits, i);
        if (i == 1) {
            txtColors_[0]->setEnabled(valid);
            bkgndColors_[0]->setEnabled(valid);
            lines_[0]->SetColor(valid ? kValidColor : kInvalidColor);
        }
        if (i < 4) ranges_[static_cast<size_t>(i + 1)]->setEnabled(valid);
        txtColors_[static_cast<size_t>(i)]->setEnabled(valid);
        bkgndColors_[static_cast<size_t>(i)]->setEnabled(valid);
        lines_[static_cast<size_t>(i)]->SetColor(valid ? kValidColor : kInvalidColor);
    }
}

}  // namespace KoVarEdt
