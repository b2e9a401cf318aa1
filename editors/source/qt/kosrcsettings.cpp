/*
 * Reads and writes one window's stored geometry and splitter state, opening the source editor's
 * settings store afresh on each call. A null split key skips the splitter value on both paths, so
 * a window without a splitter never touches a split entry.
 */
#include "editors/source/qt/kosrcsettings.h"

#include "editors/common/qt/kosettings.h"

namespace KoSrcEdt {

KoSrcWindowSettings KoSrcWindowSettings::Read(const KoSrcWindowKeys& keys) {
    const std::unique_ptr<QSettings> settings = Kovra::KoOpenSettings(KoEditorKind::Source);
    KoSrcWindowSettings place;
    place.geometry = settings->value(keys.geometry).toByteArray();
    if (keys.split) place.split = settings->value(keys.split).toByteArray();
    return place;
}

void KoSrcWindowSettings::Write(const KoSrcWindowKeys& keys) const {
    const std::unique_ptr<QSettings> settings = Kovra::KoOpenSettings(KoEditorKind::Source);
    settings->setValue(keys.geometry, geometry);
    if (keys.split) settings->setValue(keys.split, split);
}

}  // namespace KoSrcEdt
