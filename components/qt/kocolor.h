// Colours as numbers (red + green*256 + blue*65536) and as QColor.
#pragma once

#include <QColor>
#include <cstdint>

namespace Kovra {

inline QColor KoColorToQColor(uint32_t color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

inline uint32_t KoColorFromQColor(const QColor& color) {
    return static_cast<uint32_t>(color.red()) | static_cast<uint32_t>(color.green()) << 8 |
           static_cast<uint32_t>(color.blue()) << 16;
}

}  // namespace Kovra
