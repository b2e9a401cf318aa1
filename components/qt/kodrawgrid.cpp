/*
 * A 5-by-5 table whose viewport stops filling its own background once an erase handler is set; the
 * handler then draws the background before each viewport paint.
 */
#include "components/qt/kodrawgrid.h"

#include <QEvent>
#include <QPainter>

namespace Kovra {

KoDrawGrid::KoDrawGrid(QWidget* parent) : QTableWidget(5, 5, parent) {}

void KoDrawGrid::SetOnEraseBgnd(KoEraseEvent handler) {
    onEraseBgnd_ = std::move(handler);
    // The default erase is the viewport filling its background before each paint.
    viewport()->setAutoFillBackground(!onEraseBgnd_);
}

KoDrawGrid::KoEraseResult KoDrawGrid::EraseBackground(QPainter* painter) {
    if (!onEraseBgnd_) return KoEraseResult::Default;
    bool handled = false;
    onEraseBgnd_(this, painter, handled);
    return handled ? KoEraseResult::Erased : KoEraseResult::NotErased;
}

bool KoDrawGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Paint && onEraseBgnd_) {
        // Scoped to the if, so this painter is closed before the table's own paint opens another
        // on the viewport.
        QPainter painter(viewport());
        EraseBackground(&painter);
    }
    return QTableWidget::viewportEvent(event);
}

}  // namespace Kovra
