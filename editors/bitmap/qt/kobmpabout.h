// The bitmap editor's About box: the description (text 681), the program's
// version, the support address (682) and the web address (683).
#pragma once

#include <QString>

class QWidget;

namespace KoBmpEdt {

// The text the box shows.
QString AboutText();
// Shows it modally over `parent`, captioned with the parent's title.
void ShowAbout(QWidget* parent);

}  // namespace KoBmpEdt
