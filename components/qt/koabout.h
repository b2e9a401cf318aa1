// What every program's About box says besides its own lines: the kit's one
// version (the build's project version) and the maker's support addresses.
#pragma once

#include <QString>

#include "support/koexport.h"

class QWidget;

namespace Kovra {

// The kit's version, the same for every program ("1.0").
KO_EXPORT QString KoKitVersion();
// The maker's support e-mail and web addresses.
KO_EXPORT QString KoSupportMail();
KO_EXPORT QString KoSupportWeb();

// The About text: `description`, "Version " and the kit's version, then the
// two support addresses, one a line.
KO_EXPORT QString KoAboutText(const QString& description);
// Shows it in the platform's about box over `parent`, captioned `title`.
KO_EXPORT void KoShowAbout(QWidget* parent, const QString& title, const QString& description);

}  // namespace Kovra
