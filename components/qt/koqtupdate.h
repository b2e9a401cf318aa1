// The update bracket of a widget that shows a list or a tree, for the guards
// of koupdatefuncs.h: repaints of the widget are held back while the bracket
// is open.
#pragma once

#include <functional>

#include "components/koupdatefuncs.h"
#include "support/koexport.h"

class QWidget;
class QListWidget;
class QComboBox;
class QTreeWidget;

namespace Kovra {

class KO_EXPORT KoWidgetUpdate : public KoUpdateTarget {
public:
    // `clear` empties the widget's entries.
    KoWidgetUpdate(QWidget* widget, std::function<void()> clear);
    explicit KoWidgetUpdate(QListWidget* list);
    explicit KoWidgetUpdate(QComboBox* combo);
    explicit KoWidgetUpdate(QTreeWidget* tree);

    void Clear() override;
    void BeginUpdate() override;
    void EndUpdate() override;

private:
    QWidget* widget_;
    std::function<void()> clear_;
    int depth_ = 0;
    bool wasEnabled_ = true;
};

}  // namespace Kovra
