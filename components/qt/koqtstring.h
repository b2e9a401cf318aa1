// Text at the widget boundary, for the shell, the components and the
// editors alike: project files, logs and model code hold Windows-1252
// bytes, widgets hold QString.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

#include "support/koexport.h"

// Windows-1252 bytes as a QString; every byte maps to one character.
KO_EXPORT QString KoToQString(std::string_view bytes);
// A QString as Windows-1252 bytes; a character the set lacks becomes
// `replacement`. With `lossless`, it says whether every character had a byte.
KO_EXPORT std::string KoFromQString(const QString& text, char replacement = '?', bool* lossless = nullptr);
// Lines of Windows-1252 bytes as text, one entry a line.
KO_EXPORT QStringList KoToQStringList(const std::vector<std::string>& lines);
