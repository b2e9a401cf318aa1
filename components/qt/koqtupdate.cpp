/*
 * KoWidgetUpdate pairs a widget with the action that empties it; each typed constructor supplies
 * that widget's own clear(). BeginUpdate and EndUpdate nest through a counter. Only the outermost
 * Begin turns repaints off, and only the matching outermost End restores the state found at that
 * Begin.
 */
#include "components/qt/koqtupdate.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

namespace Kovra {

KoWidgetUpdate::KoWidgetUpdate(QWidget* widget, std::function<void()> clear)
    : widget_(widget), clear_(std::move(clear)) {}

KoWidgetUpdate::KoWidgetUpdate(QListWidget* list) : KoWidgetUpdate(list, [list] { list->clear(); }) {}

KoWidgetUpdate::KoWidgetUpdate(QComboBox* combo) : KoWidgetUpdate(combo, [combo] { combo->clear(); }) {}

KoWidgetUpdate::KoWidgetUpdate(QTreeWidget* tree) : KoWidgetUpdate(tree, [tree] { tree->clear(); }) {}

void KoWidgetUpdate::Clear() {
    if (clear_) clear_();
}

void KoWidgetUpdate::BeginUpdate() {
    // For example, Begin, Begin, End leaves depth_ at 1 with repaints still off. A null widget
    // only counts.
    if (depth_++ == 0 && widget_) {
        wasEnabled_ = widget_->updatesEnabled();
        widget_->setUpdatesEnabled(false);
    }
}

void KoWidgetUpdate::EndUpdate() {
    // An End without a matching Begin is ignored, so depth_ never goes below 0.
    if (depth_ == 0) return;
    if (--depth_ == 0 && widget_) widget_->setUpdatesEnabled(wasEnabled_);
}

}  // namespace Kovra
