// A palette editor tree (KoPalTree) as a Qt item model: one column, the
// node's label and the image of its kind. The model follows the tree's
// changes through the tree's observer; the view follows the nodes'
// expansion through ExpansionChanged. Labels are edited through
// LabelEdited, which changes the tree itself.
#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <QStyledItemDelegate>
#include <functional>
#include <string>

#include "editors/palette/model/kopalettetree.h"

namespace KoPalEdt {

// The 16 x 16 image of a node image index (KoNodeImage); a null icon for another.
QIcon PaletteNodeIcon(int image);

class KoPalTreeModel : public QAbstractItemModel, public KoPalTreeObserver {
public:
    // Shows `tree` (not owned) and becomes its observer until destroyed.
    explicit KoPalTreeModel(KoPalTree* tree, QObject* parent = nullptr);
    ~KoPalTreeModel() override;

    KoPalTree* Tree() const { return tree_; }
    // The index of a node; invalid for none.
    QModelIndex IndexOf(const KoPalNode* node) const;
    // The node of an index; null for an invalid one.
    static KoPalNode* NodeOf(const QModelIndex& index);

    // Called when a node's expansion changed or a node comes in expanded.
    std::function<void(KoPalNode* node)> ExpansionChanged;
    // Whether a node's label may be edited; none set: no label is.
    std::function<bool(const KoPalNode* node)> CanEdit;
    // A label typed for a node (Windows-1252); the model itself changes nothing.
    std::function<void(KoPalNode* node, const std::string& label)> LabelEdited;
    // Nodes other than the root may be dragged, and anything dropped on.
    void SetDragEnabled(bool enabled) { dragEnabled_ = enabled; }

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // KoPalTreeObserver
    void NodeInserting(KoPalNode* parent, int index) override;
    void NodeInserted(KoPalNode* node) override;
    void NodeRemoving(KoPalNode* node) override;
    void NodeRemoved(KoPalNode* parent, int index) override;
    void NodeChanged(KoPalNode* node) override;
    void TreeClearing() override;
    void TreeCleared() override;

private:
    // Tells the view of every expanded node in a subtree.
    void AnnounceExpanded(KoPalNode* node);

    KoPalTree* tree_;
    bool dragEnabled_ = false;
};

// The label editor of a tree: typed characters that `keyFilter` refuses
// (Windows-1252) do not reach it.
class KoPalLabelDelegate : public QStyledItemDelegate {
public:
    KoPalLabelDelegate(std::function<bool(char key)> keyFilter, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), keyFilter_(std::move(keyFilter)) {}

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    std::function<bool(char key)> keyFilter_;
};

}  // namespace KoPalEdt
