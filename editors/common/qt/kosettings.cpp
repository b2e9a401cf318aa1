#include "editors/common/qt/kosettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QWidget>

#include "components/qt/koscreenfit.h"

namespace Kovra {

// The organisation name shared by every editor's QSettings.
const char kKoSettingsOrganization[] = "KOVRA Velmor GmbH";

QString KoSettingsProduct(KoEditorKind kind) {
    switch (kind) {
        case KoEditorKind::Variables:
            return QStringLiteral("KOVRA Variable Editor");
        case KoEditorKind::Bitmap:
            return QStringLiteral("KOVRA Bitmap Editor");
        case KoEditorKind::Source:
            return QStringLiteral("KOVRA NARV Editor");
        case KoEditorKind::Palette:
            return QStringLiteral("KOVRA Palette Editor");
    }
    // Reached only by a value outside the four kinds; it gives an empty product name.
    return {};
}

std::unique_ptr<QSettings> KoOpenSettings(KoEditorKind kind) {
    return std::make_unique<QSettings>(QString::fromLatin1(kKoSettingsOrganization), KoSettingsProduct(kind));
}

void KoPlaceWidget(QWidget* widget, const QByteArray& geometry) {
    // An empty geometry, or one restoreGeometry refuses, falls back to centring at the widget's
    // current size.
    if (geometry.isEmpty() || !widget->restoreGeometry(geometry)) {
        // The parent's top-level window, so that a dialog over a child widget is centred on the
        // whole window.
        const QWidget* parent = widget->parentWidget() ? widget->parentWidget()->window() : nullptr;
        QRect area;
        // Only a visible parent serves; a hidden one would centre the widget on a place not on
        // screen.
        if (parent != nullptr && parent->isVisible())
            area = parent->frameGeometry();
        else if (const QScreen* screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
        // With no parent and no primary screen the area stays invalid and the widget is not moved.
        if (area.isValid()) {
            QRect frame(QPoint(), widget->size());
            // For example, a 400 x 300 widget on a 1920 x 1080 area at the origin has its top-left
            // moved to (760, 390).
            frame.moveCenter(area.center());
            widget->move(frame.topLeft());
        }
    }
    KoFitToScreen(widget);
}

void KoPlaceSplitter(QSplitter* splitter, const QByteArray& state, const QList<int>& sizes) {
    // An empty state, or one restoreState refuses, falls back to the given sizes.
    if (state.isEmpty() || !splitter->restoreState(state)) splitter->setSizes(sizes);
}

}  // namespace Kovra
