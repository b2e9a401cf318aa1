// Where the editors keep their settings: one organisation, one product per
// editor, and the place of a window, dialog or splitter. Each window or
// dialog reads and writes its own settings value (a plain struct with one
// Read and one Write) through these; nothing else opens QSettings.
#pragma once

#include <QByteArray>
#include <QList>
#include <QSettings>
#include <QString>
#include <memory>

#include "editors/common/koeditorstart.h"
#include "support/koexport.h"

class QSplitter;
class QWidget;

namespace Kovra {

// The organisation every editor's settings are kept under.
KO_EXPORT extern const char kKoSettingsOrganization[];

// The product `kind`'s settings are kept under ("KOVRA Palette Editor", ...).
KO_EXPORT QString KoSettingsProduct(KoEditorKind kind);

// The settings of `kind`, opened for one read or one write.
KO_EXPORT std::unique_ptr<QSettings> KoOpenSettings(KoEditorKind kind);

// Gives `widget` the geometry saved by QWidget::saveGeometry; without one (or
// with one that does not apply) it keeps its size and is centred on its
// parent window, else on the primary screen. Either way it is kept on a
// screen.
KO_EXPORT void KoPlaceWidget(QWidget* widget, const QByteArray& geometry);

// Gives `splitter` the state saved by QSplitter::saveState, else `sizes`.
KO_EXPORT void KoPlaceSplitter(QSplitter* splitter, const QByteArray& state, const QList<int>& sizes);

}  // namespace Kovra
