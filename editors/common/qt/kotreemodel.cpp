/*
 * Adapts KoTree to QAbstractItemModel as a single-column model. Each index carries its KoTreeNode
 * as its internal pointer. The tree calls the observer methods in begin/end pairs, which map onto
 * Qt's insert, remove and reset brackets. After rows appear, expanded nodes are reported through
 * ExpansionChanged so that the view can unfold them.
 */
#include "editors/common/qt/kotreemodel.h"

#include <QKeyEvent>

#include "components/qt/koqtstring.h"

namespace Kovra {

KoTreeItemModel::KoTreeItemModel(KoTree* tree, IconSource icons, QObject* parent)
    : QAbstractItemModel(parent), tree_(tree), icons_(std::move(icons)) {
    // From here the tree reports every change to this model; the destructor detaches again, so the
    // tree never calls a destroyed model.
    tree_->SetObserver(this);
}

KoTreeItemModel::~KoTreeItemModel() {
    tree_->SetObserver(nullptr);
}

QModelIndex KoTreeItemModel::IndexOf(const KoTreeNode* node) const {
    if (!node || node->Tree() != tree_) return {};
    // The row is the node's position under its parent; a node from another tree gives an invalid
    // index.
    return createIndex(node->Index(), 0, const_cast<KoTreeNode*>(node));
}

QIcon KoTreeItemModel::Icon(int image) const {
    if (!icons_) return {};
    const auto found = drawn_.find(image);
    if (found != drawn_.end()) return found->second;
    // Each image index is drawn once and cached, even when the result is a null icon; the map is
    // mutable because data() is const.
    return drawn_.emplace(image, icons_(image)).first->second;
}

KoTreeNode* KoTreeItemModel::NodeOf(const QModelIndex& index) {
    return index.isValid() ? static_cast<KoTreeNode*>(index.internalPointer()) : nullptr;
}

QModelIndex KoTreeItemModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    // A row past the end gives a null node and so an invalid index.
    KoTreeNode* node = parent.isValid() ? NodeOf(parent)->Child(row) : tree_->Top(row);
    return node ? createIndex(row, 0, node) : QModelIndex();
}

QModelIndex KoTreeItemModel::parent(const QModelIndex& child) const {
    const KoTreeNode* node = NodeOf(child);
    // A top-level node has no parent, so IndexOf(null) yields the invalid root index.
    return node ? IndexOf(node->Parent()) : QModelIndex();
}

int KoTreeItemModel::rowCount(const QModelIndex& parent) const {
    // Only column 0 has children.
    if (parent.column() > 0) return 0;
    return parent.isValid() ? NodeOf(parent)->Count() : tree_->TopCount();
}

int KoTreeItemModel::columnCount(const QModelIndex& /*parent*/) const {
    return 1;
}

QVariant KoTreeItemModel::data(const QModelIndex& index, int role) const {
    const KoTreeNode* node = NodeOf(index);
    if (!node) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return KoToQString(node->Text());
    if (role == Qt::DecorationRole && icons_) return Icon(node->Image());
    return {};
}

Qt::ItemFlags KoTreeItemModel::flags(const QModelIndex& index) const {
    const KoTreeNode* node = NodeOf(index);
    // The empty area below the nodes accepts drops while dragging is enabled, so a drop can land
    // at the top level.
    if (!node) return dragEnabled_ ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (CanEdit && CanEdit(node)) flags |= Qt::ItemIsEditable;
    if (dragEnabled_) {
        flags |= Qt::ItemIsDropEnabled;
        // Top-level nodes, which have no parent, can take drops but cannot be dragged.
        if (node->Parent()) flags |= Qt::ItemIsDragEnabled;
    }
    return flags;
}

bool KoTreeItemModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    KoTreeNode* node = NodeOf(index);
    if (!node || role != Qt::EditRole || !LabelEdited) return false;
    // The label reaches the callback as Windows-1252; characters outside that set become '?'.
    LabelEdited(node, KoFromQString(value.toString()));
    // Returns false whatever the callback did, since the model stores nothing itself.
    return false;
}

void KoTreeItemModel::NodeInserting(KoTreeNode* parent, int index) {
    // Opens the insert bracket with the parent's index and the new row; NodeInserted closes it.
    beginInsertRows(IndexOf(parent), index, index);
}

void KoTreeItemModel::NodeInserted(KoTreeNode* node) {
    endInsertRows();
    // A node inserted already expanded, or with expanded nodes below it, would otherwise show
    // folded.
    AnnounceExpanded(node);
}

void KoTreeItemModel::NodeRemoving(KoTreeNode* node) {
    // The row is taken from the node while it is still in place.
    beginRemoveRows(IndexOf(node->Parent()), node->Index(), node->Index());
}

void KoTreeItemModel::NodeRemoved(KoTreeNode* /*parent*/, int /*index*/) {
    endRemoveRows();
}

void KoTreeItemModel::NodeChanged(KoTreeNode* node) {
    const QModelIndex at = IndexOf(node);
    emit dataChanged(at, at);
    // A change can be an expansion change, so the view is offered the node's current state.
    if (ExpansionChanged) ExpansionChanged(node);
}

void KoTreeItemModel::TreeClearing() {
    beginResetModel();
}

void KoTreeItemModel::TreeCleared() {
    endResetModel();
    // A reset leaves every node folded in the view, so every expanded node is reported again.
    for (int i = 0; i < tree_->TopCount(); ++i)
        AnnounceExpanded(tree_->Top(i));
}

void KoTreeItemModel::AnnounceExpanded(KoTreeNode* node) {
    if (!ExpansionChanged || !node) return;
    // Every node of the subtree is visited, including those under folded parents, so their state
    // is set once they show.
    if (node->Expanded()) ExpansionChanged(node);
    for (int i = 0; i < node->Count(); ++i)
        AnnounceExpanded(node->Child(i));
}

bool KoTreeLabelDelegate::eventFilter(QObject* editor, QEvent* event) {
    if (event->type() == QEvent::KeyPress && keyFilter_) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Characters only: keys that type nothing (arrows, Enter, Escape) pass.
        if (text.size() == 1 && text[0] != QChar(0x7F) &&
            (text[0] >= QChar(0x20) || text[0] == QChar('\b'))) {
            const std::string key = KoFromQString(text);
            // Returning true swallows the key; for example, 'é' reaches the filter as byte 0xE9.
            if (key.size() != 1 || !keyFilter_(key[0])) return true;
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

}  // namespace Kovra
