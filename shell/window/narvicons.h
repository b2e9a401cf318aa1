// The shell's bitmaps: toolbar buttons by command id, the program's icon (1)
// and the document windows' icon (2), drawn at run time.
#pragma once

#include <QIcon>

QIcon NarvButtonIcon(int id);
QIcon NarvProgramIcon();
QIcon NarvDocumentIcon();
