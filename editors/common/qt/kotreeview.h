// The set-up every editor's tree view shares.
#pragma once

#include "editors/common/qt/kotreemodel.h"
#include "support/koexport.h"

class QTreeView;

namespace Kovra {

// Shows `model` in `view`: no header, read-only, one node selected at a
// time, long labels scrolling sideways instead of being cut short, and the
// view folding and unfolding the nodes as their expansion says.
KO_EXPORT void KoSetUpTreeView(QTreeView* view, KoTreeItemModel* model);

}  // namespace Kovra
