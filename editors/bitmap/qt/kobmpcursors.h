// The cursors of the drawing tools, numbered 1 to 12: a cross-hair with a
// small picture of the tool (11 is made but no tool uses it).
#pragma once

#include <QCursor>
#include <QIcon>

namespace KoBmpEdt {

constexpr int kCursorCount = 12;
// Cursor `number` (1 to 12); the arrow for another number.
QCursor ToolCursor(int number);
// The cursor of a tool over the view; `regionType` and `overRegion` matter
// for the region tool only.
QCursor CursorOfTool(int tool, int regionType, bool overRegion);
// The number of the cursor of a tool (the region tool's by its region type);
// 0 for a tool without one of its own.
int CursorNumberOfTool(int tool, int regionType);
// A tool button's picture: the tool's picture of its cursor alone, without
// the cross-hair; none for a tool without one.
QIcon ToolIcon(int tool);

}  // namespace KoBmpEdt
