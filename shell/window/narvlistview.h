// KoListView: a message log as a list of its lines, ending in the marker
// "-EOF-"; a double click on a message line opens its source at the line
// and column of the message.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include "shell/narvloglines.h"
#include "shell/window/narvview.h"

// Draws one line of text at a fixed margin, so that a character's place in
// the line is its index times the character width.
class NarvLineDelegate : public QStyledItemDelegate {
public:
    static constexpr int kMargin = 2;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// The entries of a KoLogLines for a list view; every row is as wide as the
// widest line so far.
class NarvLogModel : public QAbstractListModel {
public:
    explicit NarvLogModel(QObject* parent) : QAbstractListModel(parent) {}
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    KoLogLines& Lines() { return lines_; }
    const KoLogLines& Lines() const { return lines_; }
    // Tells the view that the lines changed; `widest` is the new extent.
    void Reset(int widest, int height);

private:
    KoLogLines lines_;
    int widest_ = 0;
    int height_ = 0;
};

class KoListView : public QListView, public NarvView {
    Q_OBJECT

public:
    explicit KoListView(NarvDocument* doc, QWidget* parent = nullptr);

    QWidget* Widget() override { return this; }
    NarvViewKind Kind() const override { return NarvViewKind::kList; }
    const char* ViewName() const override { return "List View"; }
    bool Load() override;
    bool IsDirty() const override { return model_->Lines().Dirty(); }
    bool Commit(bool force) override;
    bool Revert(bool clear) override;
    bool Handles(int id) const override;
    void Command(int id) override;
    QStringList PrintLines() const override;
    QFont PrintFont() const override { return font(); }

    // Reads the document keeping the entry at the top and the selection.
    bool LoadLines(int top, int selected);
    // The selected entry; -1 when none.
    int Selected() const;
    void Select(int entry);
    // The entries shown, the marker included.
    int EntryCount() const { return model_->rowCount(); }
    QString EntryText(int entry) const;
    // Inserts `text` at the selected entry (the Insert-a-line command without its dialog).
    void InsertLine(const QString& text);
    // Opens the source of the selected message line at its position.
    void JumpToSource();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The horizontal extent of a line, as wide as its text and three blanks.
    int Extent(const std::string& line) const;
    void Changed();

    NarvLogModel* model_;
    int widest_ = 0;
};
