/*
 * Shows a bitmap variable's text list as rows and the symbol list's picture. KoPictureBox paints
 * one image scaled to fit. FillBitmapList reads or makes the document's list, writes a newly made
 * list's name, id and entries back into the host variable's parameters, then loads a .bmp beside
 * the definition file. Adding an entry and changing an id first change the document's list, then
 * the rows, then mark the variable changed and push an undo item created before the change. After
 * an id change the rows are sorted again and each entry's text and label are renumbered by
 * position.
 */
#include "editors/variables/qt/kobmpedt.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <vector>

#include "components/koresource.h"
#include "components/qt/koqtstring.h"
#include "editors/common/kodeffile.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovarpagerules.h"
#include "editors/variables/qt/kovaredtstrings.h"
#include "editors/variables/qt/kovarmainform.h"
#include "editors/variables/qt/kovarpagetools.h"

namespace KoVarEdt {

namespace {

constexpr const char* kDelimiter = "\x1e";
constexpr const char* kAutoName = "@AUTO";
// The BITMAP code keeps the list in parameter 1, its first two entries in 2 and 3 and the symbol
// list in 4. The BITMAP16 code keeps the list in parameter 0 and the symbol list in 1.
constexpr KOVARTYPE kTypeBitmap = 0x10008;
constexpr KOVARTYPE kTypeBitmap16 = 0x10009;

QString Text(int id) {
    return KoToQString(Kovra::ResLoadStr(id));
}

}  // namespace

void KoPictureBox::SetPicture(const QImage& image) {
    image_ = image;
    update();
}

void KoPictureBox::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter painter(this);
    // A 100x50 image in a 300x300 widget is drawn 300x150 from the top left corner.
    const QSize size = image_.size().scaled(this->size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(QPoint(0, 0), size), image_);
}

TFormBmpEdt::TFormBmpEdt(QWidget* parent)
    : TVarListPage(parent, "FormBmpEdt", "TabSheetBitmap", Text(kStrTabSheetBitmap), "BitmapHeaderPanel",
                   "ListBoxBitmap", {Text(kStrColumnBitmapValue), Text(kStrTabSheetBitmap)}, "BitmapId") {
    addButton_ = AddHeaderButton("BtnAddBitmap", Text(kStrBtnAddBitmap));
    deleteButton_ = AddHeaderButton("BtnDeleteBitmap", Text(kStrBtnDeleteBitmap));
    connect(addButton_, &QToolButton::clicked, this, [this] { BtnAddBitmapClick(); });
    connect(deleteButton_, &QToolButton::clicked, this, [this] { BtnDeleteBitmapClick(); });

    list_->header()->setSectionsClickable(false);
    list_->header()->setSectionResizeMode(QHeaderView::Fixed);
    list_->setMinimumWidth(150);
    list_->setMaximumWidth(300);
    connect(list_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { ListBoxBitmapClick(list_->indexOfTopLevelItem(item)); });
    auto* body = new QHBoxLayout();
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(list_);
    image_ = new KoPictureBox(Sheet());
    image_->setObjectName("Image");
    body->addWidget(image_, 1);
    SheetLayout()->addLayout(body, 1);

    // Leaving the edit posts an apply, so an id typed and then clicked away from is still taken.
    edit_->installEventFilter(new KoFocusOutFilter(edit_, [this] { PostApplyEdit(); }));
}

TFormBmpEdt::~TFormBmpEdt() = default;

// --- loading

bool TFormBmpEdt::FillBitmapList(const std::string& listName, int listId, int symbolList,
                                 const std::string& symbolListName) {
    if (!mainForm_ || !host_ || listName.empty() || symbolListName.empty()) return false;
    KoVarDocument& doc = mainForm_->Document();
    ReadColumnWidths();
    Kovra::KoStringList lines;
    // The id of the list shown, which differs from listId when a list was made under the name. On
    // -1 the old rows stay untouched.
    listId_ = doc.GetTextListLines(listId, listName, kDelimiter, &lines);
    if (listId_ == -1) return false;
    ClearRows();

    KoVariable* variable = host_->HostVariable();
    const KOVARTYPE type = variable ? variable->GetType() : -1;
    KoParams* params = LoadedParams(variable);
    if (listId == -1) {
        // Each entry's text is set after its row is added, so that BitmapEntryText sees its
        // position. An entry the document refuses is skipped, leaving fewer rows.
        const int count = type == kTypeBitmap16 ? 3 : 2;
        for (int i = 0; i < count; ++i) {
            const int id = doc.AddTextListText(listId_);
            if (id == -1) continue;
            AddRow(id, RowCount());
            doc.SetTextListText(listId_, id, BitmapEntryText(RowCount() - 1));
        }
    } else {
        for (const auto& line : lines)
            AddRow(static_cast<int>(line.object), RowCount());
    }

    // A list made anew is written into the variable. Missing rows fall back to the ids 0 and 1,
    // and the host reloads its rows to show the new parameters.
    if (listId != listId_ && params) {
        std::string name = doc.GetTextListName(listId_);
        if (name.empty()) name = listName;
        if (type == kTypeBitmap) {
            params->SetParam(1, name, listId_);
            params->SetParam(2, BitmapEntryText(0), RowCount() > 0 ? RowId(0) : 0);
            params->SetParam(3, BitmapEntryText(1), RowCount() > 1 ? RowId(1) : 1);
        } else if (type == kTypeBitmap16) {
            params->SetParam(0, name, listId_);
        }
        host_->PostReloadRows();
    }

    // Cleared first, so a picture that fails to load leaves none from the variable shown before.
    image_->SetPicture(QImage());
    const std::string defFile = doc.GetDefFileName();
    if (!defFile.empty()) {
        // With last symbol number 41 and the search answering 42, the parameter becomes
        // "Symbolliste_42" with number 42. That number is kept as the last, so the next "@AUTO"
        // searches from 43.
        if (symbolListName == kAutoName) {
            if (params && (type == kTypeBitmap || type == kTypeBitmap16)) {
                int32_t number = 0;
                try {
                    number = FirstFreeNumber(defFile, kKindFont, mainForm_->GetLastSymbolNumber() + 1);
                } catch (const std::exception&) {
                    // An unreadable definition file: the next number after the last one.
                    number = mainForm_->GetLastSymbolNumber() + 1;
                }
                mainForm_->SetLastSymbolNumber(number);
                params->SetParam(type == kTypeBitmap ? 4 : 1, "Symbolliste_" + std::to_string(number),
                                 number);
                host_->PostReloadRows();
            }
        } else {
            LoadPicture(defFile, symbolList);
        }
    }

    // Only BITMAP16 lists can be edited; for BITMAP the buttons and the list stay disabled.
    const bool editable = type == kTypeBitmap16;
    addButton_->setEnabled(editable);
    deleteButton_->setEnabled(editable);
    list_->setEnabled(editable);
    return true;
}

void TFormBmpEdt::LoadPicture(const std::string& defFile, int symbolList) {
    std::string file;
    try {
        file = FileOfKindNumber(defFile, symbolList, kKindFont);
    } catch (const std::exception&) {
        return;  // an unreadable companion file: no picture
    }
    if (file.empty()) return;
    // Only the name counts: the picture lies beside the definition file.
    const std::filesystem::path name = std::filesystem::path(file).filename();
    // These names would point at a directory, not at a picture file.
    if (name.empty() || name == "." || name == "..") return;
    const std::filesystem::path picture =
        std::filesystem::path(defFile).parent_path() / std::filesystem::path(name).replace_extension(".bmp");
    const QString path = QString::fromStdString(picture.string());
    if (!QFileInfo(path).isFile()) return;
    QImage image;
    if (image.load(path)) image_->SetPicture(image);
}

// --- rows

void TFormBmpEdt::AddRow(int id, int position) {
    // The first column holds the id and the second the label of the row's position.
    list_->addTopLevelItem(NewRow(QString::number(id), KoToQString(BitmapEntryLabel(position))));
}

std::string TFormBmpEdt::RowLabel(int row) const {
    return ListRowText(list_, row);
}

// --- adding and deleting

void TFormBmpEdt::BtnAddBitmapClick() {
    const int count = RowCount();
    ApplyEdit();
    // The entry's character 46 + position must stay a byte.
    if (!mainForm_ || listId_ < 0 || count >= kMaxBitmapEntries) return;
    KoVarDocument& doc = mainForm_->Document();
    // Created before the document changes, so the undo item holds the list as it was.
    auto item = NewListItem();
    const int id = doc.AddTextListText(listId_);
    if (id == -1) return;
    AddRow(id, count);
    // The new entry's text comes from its position, the old row count.
    doc.SetTextListText(listId_, id, BitmapEntryText(count));
    SelectRow(count);
    MarkVariableChanged();
    PushListItem(std::move(item));
}

void TFormBmpEdt::BtnDeleteBitmapClick() {
    // Nothing is marked or pushed when no entry was deleted.
    auto item = DeleteSelectedEntry();
    if (!item) return;
    MarkVariableChanged();
    PushListItem(std::move(item));
}

// --- the in-place edit

void TFormBmpEdt::ListBoxBitmapClick(int row) {
    ApplyEdit();
    // A click outside the rows or on a disabled list only applies the edit still open.
    if (row < 0 || row >= RowCount() || !list_->isEnabled()) return;
    OpenEditOver(row, 0, 1, list_->columnWidth(0) + 1);
}

void TFormBmpEdt::ApplyEdit() {
    // CloseEdit answers -1 when no edit was open; otherwise the tag's low 16 bits hold the row.
    const int tag = CloseEdit();
    if (tag == -1 || !mainForm_) return;
    const int row = tag & 0xFFFF;
    QTreeWidgetItem* cell = list_->topLevelItem(row);
    if (!cell) return;
    const int id = RowId(row);
    // An id that is no number of 0 to 65535 is no id taken: the cell keeps
    // the old one, without a message.
    const int newId = ParseTextId(KoFromQString(edit_->text()));
    if (newId == -1 || newId == id) return;
    KoVarDocument& doc = mainForm_->Document();
    auto item = NewListItem();
    // A refused change means the id is already in the list. The cell keeps its id and no undo item
    // is pushed.
    if (!doc.ChangeTextListTextId(listId_, id, newId)) {
        mainForm_->ShowMessageBox(Kovra::ResFmtLoadStr(kMsgBitmapIdTaken, {newId}),
                                  Kovra::kMbOk | Kovra::kMbIconError);
        return;
    }
    cell->setText(0, QString::number(newId));
    // The values in order again; the characters and labels follow the order.
    std::vector<QTreeWidgetItem*> rows = TakeRows();
    const KoTextCompare text = [](const std::string& a, const std::string& b) { return a.compare(b); };
    // With ids 1, 2 and 3 and 1 changed to 5, the order becomes 2, 3, 5. Id 5 then gets the text
    // and label of the third position.
    std::stable_sort(rows.begin(), rows.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return CompareTextIdKeys(KoFromQString(a->text(0)), KoFromQString(b->text(0)), text) < 0;
    });
    int selected = -1;
    for (size_t p = 0; p < rows.size(); ++p) {
        list_->addTopLevelItem(rows[p]);
        const int position = static_cast<int>(p);
        doc.SetTextListText(listId_, RowId(position), BitmapEntryText(position));
        rows[p]->setText(1, KoToQString(BitmapEntryLabel(position)));
        // The selection follows the changed id to its new position.
        if (RowId(position) == newId) selected = position;
    }
    SelectRow(selected);
    // The host reloads its rows, since the list's texts changed.
    if (host_) host_->PostReloadRows();
    MarkVariableChanged();
    PushListItem(std::move(item));
}

}  // namespace KoVarEdt
