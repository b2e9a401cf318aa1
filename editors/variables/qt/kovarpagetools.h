// Small pieces the variable editor's pages share.
#pragma once

#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QTreeWidget>
#include <functional>
#include <string>
#include <utility>

#include "components/qt/koqtstring.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovarpagerules.h"

namespace KoVarEdt {

// The variable's parameters, read (or built with their defaults) first.
inline KoParams* LoadedParams(KoVariable* variable) {
    if (!variable) return nullptr;
    variable->LoadParams();
    KoParams* params = variable->GetParams();
    if (params && !params->HasParams()) params->CreateDefaults();
    return params;
}

// The lower pages' lists: a row per entry, its id in column 0 and its text
// in column 1.
inline int ListRowId(const QTreeWidget* list, int row) {
    const QTreeWidgetItem* item = list->topLevelItem(row);
    return item ? ParseTextId(KoFromQString(item->text(0))) : -1;
}

inline std::string ListRowText(const QTreeWidget* list, int row) {
    const QTreeWidgetItem* item = list->topLevelItem(row);
    return item ? KoFromQString(item->text(1)) : std::string();
}

// The selected row, -1 when none is.
inline int ListSelectedRow(const QTreeWidget* list) {
    QTreeWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? list->indexOfTopLevelItem(item) : -1;
}

// Selects the row and scrolls to it; false when there is no such row.
inline bool ListSelectRow(QTreeWidget* list, int row) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    if (!item) return false;
    list->setCurrentItem(item);
    item->setSelected(true);
    list->scrollToItem(item);
    return true;
}

// The pages keep their column widths as decimal widths separated by ", ".
// Sets the first `columns` widths from such a text; a width that cannot be
// read, or one beyond 4000, leaves its column as it is.
inline void SetColumnWidths(QTreeWidget* list, const QString& widths, int columns) {
    constexpr int kMaxColumnWidth = 4000;
    const QStringList parts = widths.split(',');
    for (int i = 0; i < columns && i < parts.size(); ++i) {
        bool ok = false;
        const int width = parts[i].trimmed().toInt(&ok);
        if (ok && width >= 0 && width <= kMaxColumnWidth) list->setColumnWidth(i, width);
    }
}

// The first `columns` widths of the list as the pages keep them.
inline QString ColumnWidthsText(const QTreeWidget* list, int columns) {
    QStringList widths;
    for (int i = 0; i < columns; ++i)
        widths.push_back(QString::number(list->columnWidth(i)));
    return widths.join(QStringLiteral(", "));
}

// Calls `left` whenever the watched widget loses the focus (an in-place
// edit applies itself then).
class KoFocusOutFilter : public QObject {
public:
    KoFocusOutFilter(QObject* parent, std::function<void()> left) : QObject(parent), left_(std::move(left)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) left_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> left_;
};

}  // namespace KoVarEdt
