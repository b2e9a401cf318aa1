// The project pane of the bitmap editor in launcher mode: a page "Bitmap"
// with a thumbnail of every bitmap of the project and a page "Screen" with
// the screens and the bitmaps each includes. Choosing a thumbnail or
// double-clicking a bitmap in the tree asks the main window to open its file.
#pragma once

#include <QIcon>
#include <QTabWidget>
#include <functional>
#include <memory>
#include <string>

#include "editors/bitmap/model/kobmpproject.h"
#include "editors/common/qt/kotreemodel.h"

class QListWidget;
class QModelIndex;
class QTreeView;

namespace KoBmpEdt {

// Thumbnail items are this size.
constexpr int kThumbnailSize = 100;

class KoBmpProjectPane : public QTabWidget {
public:
    explicit KoBmpProjectPane(QWidget* parent = nullptr);

    enum class Load { kUnchanged, kShown, kHidden };
    // Rebuilds the view when launched by the environment and the definition
    // file changed (or its time cannot be read): kShown when there are
    // thumbnails, kHidden when not or outside launcher mode, kUnchanged when
    // nothing was built.
    Load LoadProjectView(bool launched, const std::string& defFile);
    // Reloads the thumbnail of the bitmap shown as `caption` after a save,
    // selects it and sorts the list again. False when the list has none.
    bool RefreshProjectImage(const std::string& caption);

    // Asked to open a file: the full name (empty when the view knows none)
    // and the name to report when it cannot be opened.
    std::function<void(const std::string& file, const std::string& shownName)> onOpen;

    void ProjectImageListItemSelected(int index);
    // A double click on a node of the screens tree: a bitmap opens.
    void ScreensDblClick(const QModelIndex& index);

    KoProjectView& View() { return view_; }
    QListWidget* ProjectImageList() const { return list_; }
    QTreeView* Screens() const { return tree_; }
    // How often the view was built (tests count rebuilds with it).
    int BuildCount() const { return builds_; }

private:
    void FillList();

    KoProjectView view_;
    // Goes before the tree it observes.
    std::unique_ptr<Kovra::KoTreeItemModel> model_;
    QListWidget* list_;
    QTreeView* tree_;
    int builds_ = 0;
};

// The name message 1 reports for a file the view could not open:
// "identifier(file)", the file, or "???".
std::string OpenFailedName(const std::string& identifier, const std::string& file);
// Draws the picture of a node of the screens tree: kProjectNodeRoot (the
// project), kProjectNodeScreen, kProjectNodeBitmap; none for another kind.
QIcon ProjectNodeIcon(int image);

}  // namespace KoBmpEdt
