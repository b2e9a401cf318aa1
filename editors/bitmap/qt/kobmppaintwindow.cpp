#include "editors/bitmap/qt/kobmppaintwindow.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

#include "editors/bitmap/qt/kobmpmainwindow.h"
#include "editors/bitmap/qt/kobmpqimage.h"

namespace KoBmpEdt {

TPaintWindow::TPaintWindow(TMainWindow* owner, QWidget* parent)
    : QWidget(parent), owner_(owner), document_(owner) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    view_ = new QLabel(scroll_);
    view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll_->setWidget(view_);
    scroll_->setWidgetResizable(false);
    layout->addWidget(scroll_);
}

TPaintWindow::~TPaintWindow() = default;

bool TPaintWindow::RestoreUndo() {
    if (!document_.RestoreUndo()) return false;
    ForceRepaint();
    return true;
}

void TPaintWindow::ForceRepaint() {
    const QImage picture = ToQImage(document_.Image());
    view_->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
    view_->adjustSize();
}

int TPaintWindow::GetZoom() const {
    return 100;
}

void TPaintWindow::SetPanWindow(bool /*show*/) {}

void TPaintWindow::SetToolCursor(int /*tool*/, bool /*overRegion*/) {}

void TPaintWindow::FormActivate() {}

void TPaintWindow::SetRegionMarking(int /*type*/) {}

void TPaintWindow::ApplyRegionTool() {}

bool TPaintWindow::HasRegion() const {
    return false;
}

}  // namespace KoBmpEdt
