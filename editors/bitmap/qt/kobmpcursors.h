// The cursors of the drawing tools, numbered 1 to 12: a cross-hair with a
// small picture of the tool (11 is made but no tool uses it).
#pragma once

#include <QCursor>

namespace KoBmpEdt {

constexpr int kCursorCount = 12;
// Cursor `number` (1 to 12); the arrow for another number.
QCursor ToolCursor(int number);
// The cursor of a tool over the view; `regionType` and `overRegion` matter
// for the region tool only.
QCursor CursorOfTool(int tool, int regionType, bool overRegion);

}  // namespace KoBmpEdt
