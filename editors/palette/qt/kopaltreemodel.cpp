#include "editors/palette/qt/kopaltreemodel.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <array>

#include "components/qt/koqtstring.h"

namespace KoPalEdt {

namespace {

// A folder in a colour.
void DrawFolder(QPainter& p, const QColor& color) {
    p.setPen(color.darker(160));
    p.setBrush(color);
    p.drawRect(1, 4, 13, 9);
    p.drawRect(1, 2, 5, 2);
}

// Four colour squares.
void DrawSquares(QPainter& p) {
    const std::array<QColor, 4> colors = {QColor(220, 30, 30), QColor(30, 170, 30), QColor(30, 60, 220),
                                          QColor(240, 200, 20)};
    p.setPen(Qt::black);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colors[static_cast<size_t>(i)]);
        p.drawRect(1 + (i % 2) * 7, 1 + (i / 2) * 7, 6, 6);
    }
}

QPixmap Draw(int image) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    switch (image) {
        case kImageProject:
            DrawFolder(p, QColor(110, 140, 200));
            p.setPen(Qt::white);
            p.drawLine(4, 7, 11, 7);
            p.drawLine(4, 10, 11, 10);
            break;
        case kImageGroup:
            DrawFolder(p, QColor(235, 200, 90));
            break;
        case kImagePalette:
            DrawSquares(p);
            break;
        case kImageScreen:
            p.setPen(Qt::black);
            p.setBrush(QColor(60, 90, 140));
            p.drawRect(1, 2, 13, 9);
            p.setBrush(QColor(160, 200, 240));
            p.drawRect(3, 4, 9, 5);
            p.setBrush(Qt::gray);
            p.drawRect(5, 12, 5, 2);
            break;
        case kImageProtected:
            DrawSquares(p);
            p.setPen(QPen(QColor(150, 0, 0), 1));
            p.setBrush(QColor(250, 230, 120));
            p.drawRect(8, 8, 7, 7);
            p.drawLine(10, 11, 13, 11);
            break;
        default:
            break;
    }
    return pixmap;
}

}  // namespace

QIcon PaletteNodeIcon(int image) {
    static const std::array<QIcon, 5> icons = [] {
        std::array<QIcon, 5> all;
        for (int i = 0; i < 5; ++i)
            all[static_cast<size_t>(i)] = QIcon(Draw(i));
        return all;
    }();
    return image >= 0 && image < 5 ? icons[static_cast<size_t>(image)] : QIcon();
}

KoPalTreeModel::KoPalTreeModel(KoPalTree* tree, QObject* parent) : QAbstractItemModel(parent), tree_(tree) {
    tree_->SetObserver(this);
}

KoPalTreeModel::~KoPalTreeModel() {
    tree_->SetObserver(nullptr);
}

QModelIndex KoPalTreeModel::IndexOf(const KoPalNode* node) const {
    if (!node || node->Tree() != tree_) return {};
    return createIndex(node->Index(), 0, const_cast<KoPalNode*>(node));
}

KoPalNode* KoPalTreeModel::NodeOf(const QModelIndex& index) {
    return index.isValid() ? static_cast<KoPalNode*>(index.internalPointer()) : nullptr;
}

QModelIndex KoPalTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    KoPalNode* node = parent.isValid() ? NodeOf(parent)->Item(row) : tree_->Top(row);
    return node ? createIndex(row, 0, node) : QModelIndex();
}

QModelIndex KoPalTreeModel::parent(const QModelIndex& child) const {
    const KoPalNode* node = NodeOf(child);
    return node ? IndexOf(node->Parent()) : QModelIndex();
}

int KoPalTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) return 0;
    return parent.isValid() ? NodeOf(parent)->Count() : tree_->TopCount();
}

int KoPalTreeModel::columnCount(const QModelIndex& /*parent*/) const {
    return 1;
}

QVariant KoPalTreeModel::data(const QModelIndex& index, int role) const {
    const KoPalNode* node = NodeOf(index);
    if (!node) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return KoToQString(node->Text());
    if (role == Qt::DecorationRole) return PaletteNodeIcon(node->ImageIndex());
    return {};
}

Qt::ItemFlags KoPalTreeModel::flags(const QModelIndex& index) const {
    const KoPalNode* node = NodeOf(index);
    if (!node) return dragEnabled_ ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (CanEdit && CanEdit(node)) flags |= Qt::ItemIsEditable;
    if (dragEnabled_) {
        flags |= Qt::ItemIsDropEnabled;
        if (node->Parent()) flags |= Qt::ItemIsDragEnabled;
    }
    return flags;
}

bool KoPalTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    KoPalNode* node = NodeOf(index);
    if (!node || role != Qt::EditRole || !LabelEdited) return false;
    LabelEdited(node, KoFromQString(value.toString()));
    return false;
}

void KoPalTreeModel::NodeInserting(KoPalNode* parent, int index) {
    beginInsertRows(IndexOf(parent), index, index);
}

void KoPalTreeModel::NodeInserted(KoPalNode* node) {
    endInsertRows();
    AnnounceExpanded(node);
}

void KoPalTreeModel::NodeRemoving(KoPalNode* node) {
    beginRemoveRows(IndexOf(node->Parent()), node->Index(), node->Index());
}

void KoPalTreeModel::NodeRemoved(KoPalNode* /*parent*/, int /*index*/) {
    endRemoveRows();
}

void KoPalTreeModel::NodeChanged(KoPalNode* node) {
    const QModelIndex at = IndexOf(node);
    emit dataChanged(at, at);
    if (ExpansionChanged) ExpansionChanged(node);
}

void KoPalTreeModel::TreeClearing() {
    beginResetModel();
}

void KoPalTreeModel::TreeCleared() {
    endResetModel();
}

void KoPalTreeModel::AnnounceExpanded(KoPalNode* node) {
    if (!ExpansionChanged || !node) return;
    if (node->Expanded()) ExpansionChanged(node);
    for (int i = 0; i < node->Count(); ++i)
        AnnounceExpanded(node->Item(i));
}

bool KoPalLabelDelegate::eventFilter(QObject* editor, QEvent* event) {
    if (event->type() == QEvent::KeyPress && keyFilter_) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Characters only: keys that type nothing (arrows, Enter, Escape) pass.
        if (text.size() == 1 && text[0] != QChar(0x7F) &&
            (text[0] >= QChar(0x20) || text[0] == QChar('\b'))) {
            const std::string key = KoFromQString(text);
            if (key.size() != 1 || !keyFilter_(key[0])) return true;
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

}  // namespace KoPalEdt
