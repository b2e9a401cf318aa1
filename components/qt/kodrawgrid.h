// A grid whose owner may take over the erasing of its background: with an
// OnEraseBgnd handler the default erase never runs; the handler paints the
// background itself and says so through its flag.
#pragma once

#include <QTableWidget>
#include <functional>

#include "support/koexport.h"

class QPainter;

namespace Kovra {

class KO_EXPORT KoDrawGrid : public QTableWidget {
public:
    using KoEraseEvent = std::function<void(KoDrawGrid* sender, QPainter* painter, bool& handled)>;
    // What an erase of the background did.
    enum class KoEraseResult { Default, NotErased, Erased };

    explicit KoDrawGrid(QWidget* parent = nullptr);

    // The handler (empty: the default erase).
    void SetOnEraseBgnd(KoEraseEvent handler);
    const KoEraseEvent& OnEraseBgnd() const { return onEraseBgnd_; }

    // Erases the background: without a handler by default; with one, the
    // handler's flag (false to start with) is the answer.
    KoEraseResult EraseBackground(QPainter* painter);

protected:
    bool viewportEvent(QEvent* event) override;

private:
    KoEraseEvent onEraseBgnd_;
};

}  // namespace Kovra
