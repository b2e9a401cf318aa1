// The place of a source editor window in the editor's settings: its geometry
// and, for a window with a splitter, the splitter's state, each under a key
// of the window's own ("MainForm" and "MainSplitPanel", "AssignTaskDialog"
// and "AssignTaskSplitPanel", ...). Every window and dialog of the source
// editor reads and writes its place through this one value.
#pragma once

#include <QByteArray>

namespace KoSrcEdt {

// The keys a window keeps its place under.
struct KoSrcWindowKeys {
    const char* geometry;         // QWidget::saveGeometry
    const char* split = nullptr;  // QSplitter::saveState; null: no splitter
};

// A window's place as stored: empty values where nothing is stored.
struct KoSrcWindowSettings {
    QByteArray geometry;
    QByteArray split;

    static KoSrcWindowSettings Read(const KoSrcWindowKeys& keys);
    void Write(const KoSrcWindowKeys& keys) const;
};

}  // namespace KoSrcEdt
