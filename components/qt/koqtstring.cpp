#include "components/qt/koqtstring.h"

#include "support/cp1252.h"

QString KoToQString(std::string_view bytes) {
    return QString::fromStdU16String(KoCp1252Decode(bytes));
}

std::string KoFromQString(const QString& text, char replacement, bool* lossless) {
    const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()),
                                    static_cast<size_t>(text.size()));
    std::string out = KoCp1252Encode(units, replacement);
    // Every character with a byte gives that byte back; a lost one gives the
    // replacement for a character that was something else.
    if (lossless) *lossless = KoCp1252Decode(out) == units;
    return out;
}

QStringList KoToQStringList(const std::vector<std::string>& lines) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        out << KoToQString(line);
    return out;
}
