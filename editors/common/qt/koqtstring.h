// Text at the widget boundary: project files and model code hold
// Windows-1252 bytes, widgets hold QString.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "support/koexport.h"

// Windows-1252 bytes as a QString; every byte maps to one character.
KO_EXPORT QString KoToQString(std::string_view bytes);
// A QString as Windows-1252 bytes; a character the set lacks becomes `replacement`.
KO_EXPORT std::string KoFromQString(const QString& text, char replacement = '?');
