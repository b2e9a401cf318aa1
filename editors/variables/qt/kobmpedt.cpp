#include "editors/variables/qt/kobmpedt.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <vector>

#include "components/koresource.h"
#include "components/qt/koqtstring.h"
#include "editors/common/kodeffile.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovarpagerules.h"
#include "editors/variables/qt/kotxtedt.h"
#include "editors/variables/qt/kovaredtstrings.h"
#include "editors/variables/qt/kovarmainform.h"
#include "editors/variables/qt/kovarpagetools.h"

namespace KoVarEdt {

namespace {

constexpr const char* kDelimiter = "\x1e";
constexpr const char* kAutoName = "@AUTO";
constexpr KOVARTYPE kTypeBitmap = 0x10008;
constexpr KOVARTYPE kTypeBitmap16 = 0x10009;
constexpr int kMaxColumnWidth = 4000;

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
    const QSize size = image_.size().scaled(this->size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(QPoint(0, 0), size), image_);
}

TFormBmpEdt::TFormBmpEdt(QWidget* parent) : TVarLowerPage(parent) {
    setObjectName("FormBmpEdt");
    QWidget* sheet = AddSheet("TabSheetBitmap", Text(kStrTabSheetBitmap));
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(sheet);
    header->setObjectName("BitmapHeaderPanel");
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(2, 2, 2, 2);
    addButton_ = new QToolButton(header);
    addButton_->setObjectName("BtnAddBitmap");
    addButton_->setText(Text(kStrBtnAddBitmap));
    deleteButton_ = new QToolButton(header);
    deleteButton_->setObjectName("BtnDeleteBitmap");
    deleteButton_->setText(Text(kStrBtnDeleteBitmap));
    headerLayout->addWidget(addButton_);
    headerLayout->addWidget(deleteButton_);
    headerLayout->addStretch(1);
    layout->addWidget(header);
    connect(addButton_, &QToolButton::clicked, this, [this] { BtnAddBitmapClick(); });
    connect(deleteButton_, &QToolButton::clicked, this, [this] { BtnDeleteBitmapClick(); });

    auto* body = new QHBoxLayout();
    body->setContentsMargins(0, 0, 0, 0);
    list_ = new QTreeWidget(sheet);
    list_->setObjectName("ListBoxBitmap");
    list_->setRootIsDecorated(false);
    list_->setColumnCount(2);
    list_->setHeaderLabels({Text(kStrColumnBitmapValue), Text(kStrTabSheetBitmap)});
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->header()->setSectionsClickable(false);
    list_->header()->setSectionResizeMode(QHeaderView::Fixed);
    list_->header()->setStretchLastSection(false);
    list_->header()->setFixedHeight(17);
    list_->setColumnWidth(0, 80);
    list_->setColumnWidth(1, 200);
    list_->setMinimumWidth(150);
    list_->setMaximumWidth(300);
    connect(list_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { ListBoxBitmapClick(list_->indexOfTopLevelItem(item)); });
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int top) {
        if (top == lastTopIndex_) return;
        lastTopIndex_ = top;
        PostApplyEdit();
    });
    body->addWidget(list_);
    image_ = new KoPictureBox(sheet);
    image_->setObjectName("Image");
    body->addWidget(image_, 1);
    layout->addLayout(body, 1);

    edit_ = new QLineEdit(list_->viewport());
    edit_->setObjectName("BitmapId");
    edit_->hide();
    edit_->installEventFilter(new KoFocusOutFilter(edit_, [this] { PostApplyEdit(); }));
    connect(edit_, &QLineEdit::returnPressed, this, [this] { PostApplyEdit(); });
}

TFormBmpEdt::~TFormBmpEdt() = default;

// --- loading

bool TFormBmpEdt::FillBitmapList(const std::string& listName, int listId, int symbolList,
                                 const std::string& symbolListName) {
    if (!mainForm_ || !host_ || listName.empty() || symbolListName.empty()) return false;
    KoVarDocument& doc = mainForm_->Document();
    {
        QSettings settings(QString::fromLatin1(kVarSettingsOrganization),
                           QString::fromLatin1(kVarEditorProduct));
        const QStringList parts = settings.value(kTextListWidthsKey, "80, 200").toString().split(',');
        for (int i = 0; i < 2 && i < parts.size(); ++i) {
            bool ok = false;
            const int width = parts[i].trimmed().toInt(&ok);
            if (ok && width >= 0 && width <= kMaxColumnWidth) list_->setColumnWidth(i, width);
        }
    }
    Kovra::KoStringList lines;
    listId_ = doc.GetTextListLines(listId, listName, kDelimiter, &lines);
    if (listId_ == -1) return false;
    editTag_ = -1;
    edit_->hide();
    list_->clear();

    KoVariable* variable = host_->HostVariable();
    const KOVARTYPE type = variable ? variable->GetType() : -1;
    KoParams* params = LoadedParams(variable);
    if (listId == -1) {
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

    image_->SetPicture(QImage());
    const std::string defFile = doc.GetDefFileName();
    if (!defFile.empty()) {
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
    auto* item = new QTreeWidgetItem(list_);
    item->setText(0, QString::number(id));
    item->setText(1, KoToQString(BitmapEntryLabel(position)));
    QFont bold = item->font(0);
    bold.setBold(true);
    item->setFont(0, bold);
}

int TFormBmpEdt::RowCount() const {
    return list_->topLevelItemCount();
}

int TFormBmpEdt::RowId(int row) const {
    return ListRowId(list_, row);
}

std::string TFormBmpEdt::RowLabel(int row) const {
    return ListRowText(list_, row);
}

int TFormBmpEdt::SelectedRow() const {
    return ListSelectedRow(list_);
}

void TFormBmpEdt::SelectRow(int row) {
    ListSelectRow(list_, row);
}

void TFormBmpEdt::MarkModified() {
    if (KoVariable* variable = host_ ? host_->HostVariable() : nullptr) variable->SetChanged(true);
}

// A change of the entries is a change of the document: it is recorded like
// the text-list page's, with a copy of the list.
std::unique_ptr<KoVarUndoItem> TFormBmpEdt::NewListItem() {
    KoVarDocument& doc = mainForm_->Document();
    auto item = doc.NewUndoItem(Kovra::kUndoModify, kChangeUnspecified);
    item->text = doc.GetTextListName(listId_);
    doc.SaveTextListForUndo(listId_, item.get());
    return item;
}

// --- adding and deleting

void TFormBmpEdt::BtnAddBitmapClick() {
    const int count = RowCount();
    ApplyEdit();
    // The entry's character 46 + position must stay a byte.
    if (!mainForm_ || listId_ < 0 || count >= kMaxBitmapEntries) return;
    KoVarDocument& doc = mainForm_->Document();
    auto item = NewListItem();
    const int id = doc.AddTextListText(listId_);
    if (id == -1) return;
    AddRow(id, count);
    doc.SetTextListText(listId_, id, BitmapEntryText(count));
    SelectRow(count);
    MarkModified();
    doc.PushUndo(std::move(item));
}

void TFormBmpEdt::BtnDeleteBitmapClick() {
    const int row = SelectedRow();
    if (row < 0) return;
    ApplyEdit();
    const int id = RowId(row);
    if (id == -1 || !mainForm_) return;
    KoVarDocument& doc = mainForm_->Document();
    auto item = NewListItem();
    if (!doc.DeleteTextListText(listId_, id)) return;
    delete list_->takeTopLevelItem(row);
    MarkModified();
    doc.PushUndo(std::move(item));
}

// --- the in-place edit

void TFormBmpEdt::ListBoxBitmapClick(int row) {
    ApplyEdit();
    if (row < 0 || row >= RowCount() || !list_->isEnabled()) return;
    QTreeWidgetItem* item = list_->topLevelItem(row);
    const QRect rect = list_->visualItemRect(item);
    edit_->setGeometry(1, rect.top(), list_->columnWidth(0) + 1, std::max(rect.height() - 1, 1));
    edit_->setText(item->text(0));
    editTag_ = row;  // column 0
    edit_->show();
    edit_->setFocus();
}

void TFormBmpEdt::PostApplyEdit() {
    // Only the edit it was posted for: one opened meanwhile stays open.
    QPointer<TFormBmpEdt> self(this);
    const int tag = editTag_;
    QMetaObject::invokeMethod(
        this,
        [self, tag] {
            if (self && tag != -1 && self->editTag_ == tag) self->ApplyEdit();
        },
        Qt::QueuedConnection);
}

void TFormBmpEdt::ApplyEdit() {
    const int tag = editTag_;
    editTag_ = -1;
    edit_->hide();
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
    if (!doc.ChangeTextListTextId(listId_, id, newId)) {
        mainForm_->ShowMessageBox(Kovra::ResFmtLoadStr(kMsgBitmapIdTaken, {newId}),
                                  Kovra::kMbOk | Kovra::kMbIconError);
        return;
    }
    cell->setText(0, QString::number(newId));
    // The values in order again; the characters and labels follow the order.
    std::vector<QTreeWidgetItem*> rows;
    while (list_->topLevelItemCount() > 0)
        rows.push_back(list_->takeTopLevelItem(0));
    const KoTextCompare text = [](const std::string& a, const std::string& b) { return a.compare(b); };
    std::stable_sort(rows.begin(), rows.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return CompareTextIdKeys(KoFromQString(a->text(0)), KoFromQString(b->text(0)), text) < 0;
    });
    int selected = -1;
    for (size_t p = 0; p < rows.size(); ++p) {
        list_->addTopLevelItem(rows[p]);
        const int position = static_cast<int>(p);
        doc.SetTextListText(listId_, RowId(position), BitmapEntryText(position));
        rows[p]->setText(1, KoToQString(BitmapEntryLabel(position)));
        if (RowId(position) == newId) selected = position;
    }
    SelectRow(selected);
    if (host_) host_->PostReloadRows();
    MarkModified();
    doc.PushUndo(std::move(item));
}

}  // namespace KoVarEdt
