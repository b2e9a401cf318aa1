// DumpView: the first bytes of any file as a hexadecimal dump, 16 bytes a
// line; typing hexadecimal digits overwrites bytes, and a save writes the
// changed lines back into the file in place.
#pragma once

#include <QListWidget>

#include "shell/narvhexdump.h"
#include "shell/window/narvview.h"

class DumpView : public QListWidget, public NarvView {
    Q_OBJECT

public:
    explicit DumpView(NarvDocument* doc, QWidget* parent = nullptr);

    QWidget* Widget() override { return this; }
    NarvViewKind Kind() const override { return NarvViewKind::kDump; }
    const char* ViewName() const override { return "Dump View"; }
    bool Load() override;
    bool IsDirty() const override { return dump_.Dirty(); }
    bool Commit(bool force) override;
    bool Revert(bool clear) override;
    bool Handles(int id) const override;
    void Command(int id) override;
    QStringList PrintLines() const override;
    QFont PrintFont() const override { return font(); }

    const KoDumpEdit& Dump() const { return dump_; }
    // The x of the text start of a line in the viewport, and a character's width.
    int TextLeft() const;
    int CharWidth() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool LoadLines(int top, int selected);
    // Shows the model's line `line` again.
    void ShowLine(int line);
    void StartEdit(int line, int column);
    void EndEdit();
    int ByteAt(int x) const;

    KoDumpEdit dump_;
};
