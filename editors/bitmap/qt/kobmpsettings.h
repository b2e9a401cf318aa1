// The bitmap editor's settings values: what the main window and the
// assistant keep between runs, each read and written in one piece.
#pragma once

#include <QByteArray>
#include <optional>

namespace KoBmpEdt {

// The main window's place and the width of its tabs beside the project pane.
struct KoBmpWindowSettings {
    QByteArray geometry;              // "Main/MainWindow"
    std::optional<int> splitterLeft;  // "Main/SplitterPanel"; none: not stored (or not written)
    static KoBmpWindowSettings Read();
    void Write() const;
};

// The assistant's place.
struct KoBmpAssistSettings {
    QByteArray geometry;  // "Assist/MainWindow"
    static KoBmpAssistSettings Read();
    void Write() const;
};

}  // namespace KoBmpEdt
