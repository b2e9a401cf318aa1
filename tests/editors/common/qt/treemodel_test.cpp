// The editors' one tree in its Qt item model, with Qt's own model checker
// watching every change: the rows the view is told of for each tree edit.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPixmap>
#include <QTreeView>
#include <map>
#include <string>

#include "editors/common/kotree.h"
#include "components/qt/koqtstring.h"
#include "editors/common/koprojecttree.h"
#include "editors/common/qt/kotreemodel.h"
#include "editors/common/qt/kotreeview.h"
#include "tests/components/qt/qtapp.h"

namespace {

using namespace Kovra;

// The label of an index's node, "top" for the invisible root.
std::string Label(const QModelIndex& index) {
    return index.isValid() ? KoFromQString(index.data(Qt::DisplayRole).toString()) : "top";
}

// p: a (a1 a2) b (b1) c, checked by Qt's model tester, the model's row
// signals written one word each into `log`.
struct Shown {
    KoTree tree;
    KoTreeNode *p, *a, *a1, *a2, *b, *b1, *c;
    KoTreeItemModel model{&tree, [](int image) { return image == 1 ? QIcon(QPixmap(16, 16)) : QIcon(); }};
    std::string log;
    std::unique_ptr<QAbstractItemModelTester> tester;

    Shown() {
        kotest::QtApp();
        p = tree.Add(nullptr, "p", 0);
        a = tree.Add(p, "a", 1);
        b = tree.Add(p, "b", 1);
        c = tree.Add(p, "c", 1);
        a1 = tree.Add(a, "a1", 2);
        a2 = tree.Add(a, "a2", 2);
        b1 = tree.Add(b, "b1", 2);
        tester = std::make_unique<QAbstractItemModelTester>(&model,
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        auto rows = [this](const char* what) {
            return [this, what](const QModelIndex& parent, int first, int last) {
                log += std::string(what) + " " + Label(parent) + " " + std::to_string(first) +
                       (first == last ? "" : "-" + std::to_string(last)) + "; ";
            };
        };
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, rows("ins"));
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, rows("del"));
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& from, const QModelIndex&) { log += "chg " + Label(from) + "; "; });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { log += "reset; "; });
    }

    // The model's rows as the view walks them: "label(children)".
    std::string Rows(const QModelIndex& parent = {}) const {
        std::string out;
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            if (!out.empty()) out += " ";
            out += Label(index);
            if (model.rowCount(index) > 0) out += "(" + Rows(index) + ")";
            if (model.parent(index) != parent) out += "!parent";
            if (KoTreeItemModel::NodeOf(index) != model.NodeOf(model.IndexOf(KoTreeItemModel::NodeOf(index))))
                out += "!index";
        }
        return out;
    }
};

TEST(TreeItemModel, ShowsTheTreeRowByRow) {
    Shown s;
    EXPECT_EQ(s.Rows(), "p(a(a1 a2) b(b1) c)");
    EXPECT_EQ(s.model.columnCount(), 1);
    EXPECT_EQ(KoTreeItemModel::NodeOf(s.model.IndexOf(s.b1)), s.b1);
    EXPECT_EQ(s.model.IndexOf(s.b1).row(), 0);
    EXPECT_EQ(s.model.IndexOf(s.c).row(), 2);
    EXPECT_FALSE(s.model.IndexOf(nullptr).isValid());
    KoTree other;
    EXPECT_FALSE(s.model.IndexOf(other.Add(nullptr, "x", 0)).isValid());  // a node of another tree
    EXPECT_FALSE(s.model.index(5, 0).isValid());
    EXPECT_FALSE(s.model.index(0, 1).isValid());
    // The image index chooses the icon.
    EXPECT_FALSE(s.model.IndexOf(s.a).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_TRUE(s.model.IndexOf(s.a1).data(Qt::DecorationRole).value<QIcon>().isNull());
}

// Every edit of the tree: the rows the view hears of, and the rows after.
TEST(TreeItemModel, EditsReachTheViewAsRows) {
    struct Case {
        const char* name;
        std::function<void(Shown&)> edit;
        const char* log;
        const char* rows;
    };
    const Case cases[] = {
        {"insert first", [](Shown& s) { s.tree.Insert(s.a, 0, "a0", 2); }, "ins a 0; ", "p(a(a0 a1 a2) b(b1) c)"},
        {"add last", [](Shown& s) { s.tree.Add(s.c, "c1", 2); }, "ins c 0; ", "p(a(a1 a2) b(b1) c(c1))"},
        {"add top", [](Shown& s) { s.tree.Add(nullptr, "q", 0); }, "ins top 1; ", "p(a(a1 a2) b(b1) c) q"},
        {"delete leaf", [](Shown& s) { s.tree.Delete(s.a2); }, "del a 1; ", "p(a(a1) b(b1) c)"},
        {"delete subtree", [](Shown& s) { s.tree.Delete(s.a); }, "del p 0; ", "p(b(b1) c)"},
        {"move down", [](Shown& s) { s.tree.Move(s.a, s.p, 2); }, "del p 0; ins p 2; ", "p(b(b1) c a(a1 a2))"},
        {"move up", [](Shown& s) { s.tree.Move(s.c, s.p, 0); }, "del p 2; ins p 0; ", "p(c a(a1 a2) b(b1))"},
        {"move across", [](Shown& s) { s.tree.Move(s.b1, s.a, 1); }, "del b 0; ins a 1; ", "p(a(a1 b1 a2) b c)"},
        {"move before", [](Shown& s) { s.tree.MoveBefore(s.a1, s.b, s.b1); }, "del a 0; ins b 0; ",
         "p(a(a2) b(a1 b1) c)"},
        {"move into itself", [](Shown& s) { EXPECT_FALSE(s.tree.Move(s.a, s.a1, 0)); }, "", "p(a(a1 a2) b(b1) c)"},
        {"label", [](Shown& s) { s.b->SetText("B"); }, "chg B; ", "p(a(a1 a2) B(b1) c)"},
        {"clear", [](Shown& s) { s.tree.Clear(); }, "reset; ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shown s;
        c.edit(s);
        EXPECT_EQ(s.log, c.log);
        EXPECT_EQ(s.Rows(), c.rows);
    }
}

TEST(TreeItemModel, ExpansionReachesTheView) {
    Shown s;
    std::string expanded;
    s.model.ExpansionChanged = [&](KoTreeNode* node) { expanded += node->Text() + (node->Expanded() ? "+ " : "- "); };
    s.a->SetExpanded(true);
    s.a->SetExpanded(true);  // no change, no word
    s.a->SetExpanded(false);
    // A node that comes back in expanded (a move) is shown expanded again, children too.
    s.b->SetExpanded(true);
    expanded.clear();
    s.b1->SetExpanded(true);
    expanded.clear();
    s.tree.Move(s.b, s.p, 0);
    EXPECT_EQ(expanded, "b+ b1+ ");
}

TEST(TreeItemModel, LabelsAreEditedThroughTheOwner) {
    Shown s;
    const QModelIndex b = s.model.IndexOf(s.b);
    EXPECT_FALSE(s.model.flags(b) & Qt::ItemIsEditable);  // nobody said a label may be edited
    s.model.CanEdit = [](const KoTreeNode* node) { return node->Image() == 1; };
    EXPECT_TRUE(s.model.flags(b) & Qt::ItemIsEditable);
    EXPECT_FALSE(s.model.flags(s.model.IndexOf(s.p)) & Qt::ItemIsEditable);

    KoTreeNode* edited = nullptr;
    std::string label;
    s.model.LabelEdited = [&](KoTreeNode* node, const std::string& text) {
        edited = node;
        label = text;
    };
    s.model.setData(b, QString::fromUtf8("B\xe2\x82\xac"));
    EXPECT_EQ(edited, s.b);
    EXPECT_EQ(label, "B\x80");      // Windows-1252
    EXPECT_EQ(s.b->Text(), "b");    // the owner renames, not the model
    EXPECT_EQ(s.log, "");

    s.model.SetDragEnabled(true);
    EXPECT_FALSE(s.model.flags(s.model.IndexOf(s.p)) & Qt::ItemIsDragEnabled);  // the root stays
    EXPECT_TRUE(s.model.flags(b) & Qt::ItemIsDragEnabled);
    EXPECT_TRUE(s.model.flags(QModelIndex()) & Qt::ItemIsDropEnabled);
}

TEST(TreeItemModel, DrawsEachImageOnce) {
    kotest::QtApp();
    KoTree tree;
    KoTreeNode* p = tree.Add(nullptr, "p", 0);
    for (int i = 0; i < 20; ++i)
        tree.Add(p, "n", 1 + i % 2);
    std::map<int, int> drawn;
    KoTreeItemModel model(&tree, [&drawn](int image) {
        ++drawn[image];
        return image == 1 ? QIcon(QPixmap(16, 16)) : QIcon();
    });
    for (int pass = 0; pass < 2; ++pass) {
        tree.ForEach([&](KoTreeNode* node) { model.IndexOf(node).data(Qt::DecorationRole); });
    }
    EXPECT_EQ(drawn, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}}));
    // Every node of an image shows the one picture drawn for it.
    const QIcon first = model.index(0, 0, model.IndexOf(p)).data(Qt::DecorationRole).value<QIcon>();
    const QIcon third = model.index(2, 0, model.IndexOf(p)).data(Qt::DecorationRole).value<QIcon>();
    EXPECT_EQ(first.cacheKey(), third.cacheKey());
    EXPECT_EQ(model.Icon(1).cacheKey(), first.cacheKey());
    EXPECT_TRUE(model.Icon(2).isNull());
    EXPECT_TRUE(KoTreeItemModel(&tree).Icon(1).isNull());  // no pictures at all
}

// A view set up for a tree folds and unfolds with the nodes, also after the
// tree was filled anew in one reset.
TEST(TreeView, FollowsTheNodesExpansion) {
    kotest::QtApp();
    KoProjectTree tree;
    QTreeView view;
    auto* model = new KoTreeItemModel(&tree, {}, &view);
    KoSetUpTreeView(&view, model);
    EXPECT_EQ(view.model(), model);
    EXPECT_TRUE(view.isHeaderHidden());
    EXPECT_EQ(view.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(view.selectionMode(), QAbstractItemView::SingleSelection);

    tree.Fill({"p", 0, {{"a", 1, {{"a1", 2, {}}}}, {"b", 1, {{"b1", 2, {}}}}}});
    const QModelIndex p = model->index(0, 0);
    const QModelIndex a = model->index(0, 0, p);
    const QModelIndex b = model->index(1, 0, p);
    EXPECT_TRUE(view.isExpanded(p));
    EXPECT_TRUE(view.isExpanded(a));
    EXPECT_TRUE(view.isExpanded(b));
    tree.Root()->Child(1)->SetExpanded(false);
    EXPECT_FALSE(view.isExpanded(b));
    EXPECT_TRUE(view.isExpanded(a));
    tree.Root()->Child(1)->SetExpanded(true);
    EXPECT_TRUE(view.isExpanded(b));
}

TEST(TreeItemModel, LeavesTheTreeWhenDestroyed) {
    KoTree tree;
    {
        KoTreeItemModel model(&tree);
        EXPECT_EQ(tree.Observer(), &model);
    }
    EXPECT_EQ(tree.Observer(), nullptr);
    tree.Add(nullptr, "p", 0);  // no model to tell
    EXPECT_EQ(tree.Count(), 1);
}

}  // namespace
