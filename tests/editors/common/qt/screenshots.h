// What the screenshot tests share: where a kept screenshot goes and whether
// a picture holds a colour.
#pragma once

#include <QDir>
#include <QImage>
#include <string>

namespace kotest {

// The path of screenshot `name` in `folder` (the build's artefacts folder,
// made when missing).
inline std::string ArtefactPath(const std::string& folder, const std::string& name) {
    QDir().mkpath(QString::fromStdString(folder));
    return folder + "/" + name;
}

// Whether the image holds a pixel of exactly this colour.
inline bool HoldsColour(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
    return false;
}

}  // namespace kotest
