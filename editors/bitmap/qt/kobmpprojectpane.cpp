/*
 * Builds the launcher-mode project pane as a tab widget. It holds a thumbnail list on the "Bitmap"
 * page and a screens tree on the "Screen" page, both fed by one KoProjectView. LoadProjectView
 * rebuilds the view and refills the list. RefreshProjectImage reloads one thumbnail, re-sorts the
 * list and reselects that item. Picking a thumbnail or double-clicking a bitmap node turns the
 * node's text into a file through the view and passes it to onOpen, with the name OpenFailedName
 * derives for error reports. Each list item keeps its thumbnail text under Qt::UserRole, and
 * selection and refresh match items by that key.
 */
#include "editors/bitmap/qt/kobmpprojectpane.h"

#include <QListWidget>
#include <QPainter>
#include <QTreeView>
#include <algorithm>

#include "components/qt/koqtstring.h"
#include "editors/bitmap/qt/kobmpcreatedialogs.h"
#include "editors/bitmap/qt/kobmpqimage.h"
#include "editors/common/qt/kotreeicons.h"
#include "editors/common/qt/kotreeview.h"

namespace KoBmpEdt {

namespace {

// The thumbnail: the picture fitted into the square, or for a file that
// cannot be read a frame with the name in it.
QIcon Thumbnail(const KoProjectThumb& thumb) {
    // The square is always kThumbnailSize on each side. A picture is scaled to fit within it and
    // centred, so a 200x100 bitmap becomes 100x50 and is drawn at (0, 25).
    QPixmap square(kThumbnailSize, kThumbnailSize);
    square.fill(Qt::white);
    QPainter painter(&square);
    if (thumb.image.HasBitmap()) {
        const QImage picture =
            ToQImage(thumb.image)
                .scaled(kThumbnailSize, kThumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.drawImage((kThumbnailSize - picture.width()) / 2, (kThumbnailSize - picture.height()) / 2,
                          picture);
    } else {
        // An unreadable file gets a grey frame with its text wrapped inside a 4-pixel margin, so
        // the list still shows an entry for it.
        painter.setPen(Qt::gray);
        painter.drawRect(0, 0, kThumbnailSize - 1, kThumbnailSize - 1);
        painter.setPen(Qt::darkGray);
        painter.drawText(QRect(4, 4, kThumbnailSize - 8, kThumbnailSize - 8),
                         Qt::AlignCenter | Qt::TextWrapAnywhere, KoToQString(thumb.text));
    }
    // The painter must be ended before the pixmap is turned into an icon, because it is still
    // drawing on that pixmap.
    painter.end();
    return QIcon(square);
}

}  // namespace

// Maps a node kind of the screens tree to an icon drawn by code. Any other value returns a null
// icon, so such a node shows no picture.
QIcon ProjectNodeIcon(int image) {
    switch (image) {
        case kProjectNodeRoot:  // a folder
            return Kovra::KoTreeIcon([](QPainter& p) {
                p.setPen(QColor(70, 90, 140));
                p.setBrush(QColor(110, 140, 200));
                p.drawRect(1, 4, 13, 9);
                p.drawRect(1, 2, 5, 2);
            });
        case kProjectNodeScreen:
            return Kovra::KoTreeIcon(Kovra::KoDrawScreenNode);
        case kProjectNodeBitmap:  // a picture: sky, sun and a hill
            return Kovra::KoTreeIcon([](QPainter& p) {
                p.setPen(Qt::black);
                p.setBrush(QColor(190, 225, 255));
                p.drawRect(1, 2, 13, 11);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(250, 200, 40));
                p.drawEllipse(QRect(9, 4, 3, 3));
                p.setBrush(QColor(60, 150, 60));
                p.drawPolygon(QPolygon({QPoint(2, 13), QPoint(6, 7), QPoint(10, 13)}));
            });
        default:
            return {};
    }
}

std::string OpenFailedName(const std::string& identifier, const std::string& file) {
    if (!identifier.empty()) return identifier + "(" + file + ")";
    return file.empty() ? "???" : file;
}

// model_ is built from view_.Tree(), so view_ must be declared before model_. Declared in that
// order, the model is also destroyed before the tree it observes. list_ and tree_ are created
// without a parent, and addTab gives them to this tab widget, which then owns them.
KoBmpProjectPane::KoBmpProjectPane(QWidget* parent)
    : QTabWidget(parent),
      model_(std::make_unique<Kovra::KoTreeItemModel>(&view_.Tree(), ProjectNodeIcon)),
      list_(new QListWidget),
      tree_(new QTreeView) {
    // Static, adjusting icon mode with single selection lays the thumbnails out as a grid that
    // reflows with the pane's width, and lets at most one be chosen.
    list_->setViewMode(QListView::IconMode);
    list_->setIconSize(QSize(kThumbnailSize, kThumbnailSize));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setResizeMode(QListView::Adjust);
    list_->setMovement(QListView::Static);
    list_->setWordWrap(true);
    Kovra::KoSetUpTreeView(tree_, model_.get());
    addTab(list_, "Bitmap");
    addTab(tree_, "Screen");
    // Only the first selected row is used, and the list allows just one. Clearing the selection
    // yields no row, so nothing is opened.
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = list_->selectedItems();
        if (!selected.isEmpty()) ProjectImageListItemSelected(list_->row(selected.first()));
    });
    connect(tree_, &QTreeView::doubleClicked, this,
            [this](const QModelIndex& index) { ScreensDblClick(index); });
}

// Outside launcher mode the pane is hidden without touching the view. If there is no definition
// file, or the view reports no rebuild is needed, nothing is built and builds_ stays unchanged.
KoBmpProjectPane::Load KoBmpProjectPane::LoadProjectView(bool launched, const std::string& defFile) {
    if (!launched) return Load::kHidden;
    if (defFile.empty() || !view_.NeedsRebuild(defFile)) return Load::kUnchanged;
    ++builds_;
    view_.Build(defFile);
    FillList();
    // A build that produced no thumbnails still hides the pane.
    return view_.Thumbnails().empty() ? Load::kHidden : Load::kShown;
}

// Signals are blocked while the list is cleared and refilled, so the emptied selection and the new
// items never reach the selection handler and open nothing.
void KoBmpProjectPane::FillList() {
    const QSignalBlocker block(list_);
    list_->clear();
    for (const KoProjectThumb& thumb : view_.Thumbnails()) {
        auto* item = new QListWidgetItem(Thumbnail(thumb), KoToQString(thumb.text), list_);
        item->setData(Qt::UserRole, QByteArray::fromStdString(thumb.text));
    }
}

// The thumbnail is found by exact text. After reloading it, the thumbnails are sorted again and
// the list is rebuilt, so the row is searched by its UserRole key rather than reused. Selecting
// that row with signals blocked marks the saved bitmap without asking onOpen to open it again.
bool KoBmpProjectPane::RefreshProjectImage(const std::string& caption) {
    std::vector<KoProjectThumb>& thumbs = view_.Thumbnails();
    auto found = std::find_if(thumbs.begin(), thumbs.end(),
                              [&](const KoProjectThumb& t) { return t.text == caption; });
    if (found == thumbs.end()) return false;
    view_.Reload(*found);
    view_.SortThumbnails();
    FillList();
    const QSignalBlocker block(list_);
    for (int i = 0; i < list_->count(); ++i) {
        if (list_->item(i)->data(Qt::UserRole).toByteArray().toStdString() == caption) {
            list_->setCurrentRow(i);
            break;
        }
    }
    return true;
}

void KoBmpProjectPane::ProjectImageListItemSelected(int index) {
    QListWidgetItem* item = list_->item(index);
    if (item == nullptr) return;
    const std::string text = item->data(Qt::UserRole).toByteArray().toStdString();
    const std::string file = view_.ProjectFile(text);
    if (onOpen) onOpen(file, OpenFailedName({}, file));
}

// Only bitmap nodes open; roots, screens and clicks outside any node return early.
void KoBmpProjectPane::ScreensDblClick(const QModelIndex& index) {
    const Kovra::KoTreeNode* node = Kovra::KoTreeItemModel::NodeOf(index);
    if (node == nullptr || node->Image() != kProjectNodeBitmap) return;
    const std::string& text = node->Text();
    const std::string file = view_.NodeFile(text);
    // The ".bmp" test is case-insensitive. A node named "Logo.BMP" is already a file name, so it
    // is reported as the file alone. A node named "LOGO" is reported as "LOGO(file)".
    const bool isFile = QByteArray::fromStdString(text).toLower().endsWith(".bmp");
    if (onOpen) onOpen(file, OpenFailedName(isFile ? std::string() : text, file));
}

}  // namespace KoBmpEdt
