// The bitmap editor's About box: the description (kStrAboutText), the
// program's version, the support address (kStrAboutMail) and the web address
// (kStrAboutWeb).
#pragma once

#include <QString>

class QWidget;

namespace KoBmpEdt {

// The text the box shows.
QString AboutText();
// Shows it modally over `parent`, captioned with the parent's title.
void ShowAbout(QWidget* parent);

}  // namespace KoBmpEdt
