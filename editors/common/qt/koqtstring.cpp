/*
 * Converts between Windows-1252 bytes and QString in both directions, through the shared cp1252
 * routines.
 */
#include "editors/common/qt/koqtstring.h"

#include "support/cp1252.h"

QString KoToQString(std::string_view bytes) {
    return QString::fromStdU16String(KoCp1252Decode(bytes));
}

std::string KoFromQString(const QString& text, char replacement) {
    // Hands QString's UTF-16 units straight over as a char16_t view, one unit per character count.
    return KoCp1252Encode(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                              static_cast<size_t>(text.size())),
                          replacement);
}
