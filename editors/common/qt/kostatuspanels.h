// The texts of an editor's four status panels: the clock "dd/mm/yy hh:mm:ss"
// and the lock keys "Num:", "Scroll:", "Caps:" with " On" or " Off" (the
// state only on an X display; elsewhere the key's name alone).
#pragma once

#include <QString>
#include <array>

#include "support/koexport.h"

namespace Kovra {

class KoLockKeyReader;

KO_EXPORT std::array<QString, 4> KoStatusPanelTexts(KoLockKeyReader& lockKeys);

}  // namespace Kovra
