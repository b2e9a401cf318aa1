// An editor's tree (KoTree) as a Qt item model: one column, the node's
// label and the image of its image index (each image drawn once per model).
// The model follows the tree's changes through the tree's observer; the
// view follows the nodes' expansion through ExpansionChanged. Labels are
// edited through LabelEdited, which changes the tree itself.
#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <QStyledItemDelegate>
#include <functional>
#include <map>
#include <string>

#include "editors/common/kotree.h"
#include "support/koexport.h"

namespace Kovra {

class KO_EXPORT KoTreeItemModel : public QAbstractItemModel, public KoTreeObserver {
public:
    // Draws the 16 x 16 image of an image index; a null icon for none.
    using IconSource = std::function<QIcon(int image)>;

    // Shows `tree` (not owned) and becomes its observer until destroyed.
    explicit KoTreeItemModel(KoTree* tree, IconSource icons = {}, QObject* parent = nullptr);
    ~KoTreeItemModel() override;

    KoTree* Tree() const { return tree_; }
    // The image of an image index, drawn on the first call.
    QIcon Icon(int image) const;
    // The index of a node; invalid for none.
    QModelIndex IndexOf(const KoTreeNode* node) const;
    // The node of an index; null for an invalid one.
    static KoTreeNode* NodeOf(const QModelIndex& index);

    // Called when a node's expansion changed, or for a node that comes in
    // expanded (also after the whole tree was filled anew).
    std::function<void(KoTreeNode* node)> ExpansionChanged;
    // Whether a node's label may be edited; none set: no label is.
    std::function<bool(const KoTreeNode* node)> CanEdit;
    // A label typed for a node (Windows-1252); the model itself changes nothing.
    std::function<void(KoTreeNode* node, const std::string& label)> LabelEdited;
    // Nodes other than the root may be dragged, and anything dropped on.
    void SetDragEnabled(bool enabled) { dragEnabled_ = enabled; }

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // KoTreeObserver
    void NodeInserting(KoTreeNode* parent, int index) override;
    void NodeInserted(KoTreeNode* node) override;
    void NodeRemoving(KoTreeNode* node) override;
    void NodeRemoved(KoTreeNode* parent, int index) override;
    void NodeChanged(KoTreeNode* node) override;
    void TreeClearing() override;
    void TreeCleared() override;

private:
    // Tells the view of every expanded node in a subtree.
    void AnnounceExpanded(KoTreeNode* node);

    KoTree* tree_;
    IconSource icons_;
    mutable std::map<int, QIcon> drawn_;
    bool dragEnabled_ = false;
};

// The label editor of a tree: typed characters that `keyFilter` refuses
// (Windows-1252) do not reach it.
class KO_EXPORT KoTreeLabelDelegate : public QStyledItemDelegate {
public:
    KoTreeLabelDelegate(std::function<bool(char key)> keyFilter, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), keyFilter_(std::move(keyFilter)) {}

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    std::function<bool(char key)> keyFilter_;
};

}  // namespace Kovra
