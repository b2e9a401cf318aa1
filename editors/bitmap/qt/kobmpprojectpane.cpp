#include "editors/bitmap/qt/kobmpprojectpane.h"

#include <QHeaderView>
#include <QListWidget>
#include <QPainter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "components/qt/koqtstring.h"
#include "editors/bitmap/qt/kobmpcreatedialogs.h"
#include "editors/bitmap/qt/kobmpqimage.h"

namespace KoBmpEdt {

namespace {

// The thumbnail: the picture fitted into the square, or for a file that
// cannot be read a frame with the name in it.
QIcon Thumbnail(const KoProjectThumb& thumb) {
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
        painter.setPen(Qt::gray);
        painter.drawRect(0, 0, kThumbnailSize - 1, kThumbnailSize - 1);
        painter.setPen(Qt::darkGray);
        painter.drawText(QRect(4, 4, kThumbnailSize - 8, kThumbnailSize - 8),
                         Qt::AlignCenter | Qt::TextWrapAnywhere, KoToQString(thumb.text));
    }
    painter.end();
    return QIcon(square);
}

QPixmap DrawNodeImage(int image) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    switch (image) {
        case kProjectNodeRoot:  // a folder
            p.setPen(QColor(70, 90, 140));
            p.setBrush(QColor(110, 140, 200));
            p.drawRect(1, 4, 13, 9);
            p.drawRect(1, 2, 5, 2);
            break;
        case kProjectNodeScreen:  // a terminal's display
            p.setPen(Qt::black);
            p.setBrush(QColor(60, 90, 140));
            p.drawRect(1, 2, 13, 9);
            p.setBrush(QColor(160, 200, 240));
            p.drawRect(3, 4, 9, 5);
            p.setBrush(Qt::gray);
            p.drawRect(5, 12, 5, 2);
            break;
        case kProjectNodeBitmap:  // a picture: sky, sun and a hill
            p.setPen(Qt::black);
            p.setBrush(QColor(190, 225, 255));
            p.drawRect(1, 2, 13, 11);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(250, 200, 40));
            p.drawEllipse(QRect(9, 4, 3, 3));
            p.setBrush(QColor(60, 150, 60));
            p.drawPolygon(QPolygon({QPoint(2, 13), QPoint(6, 7), QPoint(10, 13)}));
            break;
        default:
            break;
    }
    return pixmap;
}

void AddNode(QTreeWidgetItem* parent, const KoProjectNode& node) {
    auto* item = new QTreeWidgetItem(parent, QStringList(KoToQString(node.text)));
    item->setIcon(0, ProjectNodeIcon(node.image));
    item->setData(0, Qt::UserRole, node.image);
    item->setData(0, Qt::UserRole + 1, QByteArray::fromStdString(node.text));
    for (const KoProjectNode& child : node.children)
        AddNode(item, child);
    if (node.image == kProjectNodeScreen) item->setExpanded(true);
}

}  // namespace

QIcon ProjectNodeIcon(int image) {
    static const std::array<QIcon, 3> icons = [] {
        std::array<QIcon, 3> all;
        for (int i = 0; i < 3; ++i)
            all[static_cast<size_t>(i)] = QIcon(DrawNodeImage(i));
        return all;
    }();
    return image >= 0 && image < 3 ? icons[static_cast<size_t>(image)] : QIcon();
}

std::string OpenFailedName(const std::string& identifier, const std::string& file) {
    if (!identifier.empty()) return identifier + "(" + file + ")";
    return file.empty() ? "???" : file;
}

KoBmpProjectPane::KoBmpProjectPane(QWidget* parent)
    : QTabWidget(parent), list_(new QListWidget), tree_(new QTreeWidget) {
    list_->setViewMode(QListView::IconMode);
    list_->setIconSize(QSize(kThumbnailSize, kThumbnailSize));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setResizeMode(QListView::Adjust);
    list_->setMovement(QListView::Static);
    list_->setWordWrap(true);
    tree_->setHeaderHidden(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    addTab(list_, "Bitmap");
    addTab(tree_, "Screen");
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = list_->selectedItems();
        if (!selected.isEmpty()) ProjectImageListItemSelected(list_->row(selected.first()));
    });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { ScreensDblClick(item); });
}

KoBmpProjectPane::Load KoBmpProjectPane::LoadProjectView(bool launched, const std::string& defFile) {
    if (!launched) return Load::kHidden;
    if (defFile.empty() || !view_.NeedsRebuild(defFile)) return Load::kUnchanged;
    ++builds_;
    view_.Build(defFile);
    FillTree();
    FillList();
    return view_.Thumbnails().empty() ? Load::kHidden : Load::kShown;
}

void KoBmpProjectPane::FillTree() {
    tree_->setUpdatesEnabled(false);
    tree_->clear();
    auto* root = new QTreeWidgetItem(tree_, QStringList(KoToQString(view_.Tree().text)));
    root->setData(0, Qt::UserRole, kProjectNodeRoot);
    root->setIcon(0, ProjectNodeIcon(kProjectNodeRoot));
    for (const KoProjectNode& child : view_.Tree().children)
        AddNode(root, child);
    root->setExpanded(true);
    tree_->setUpdatesEnabled(true);
}

void KoBmpProjectPane::FillList() {
    const QSignalBlocker block(list_);
    list_->clear();
    for (const KoProjectThumb& thumb : view_.Thumbnails()) {
        auto* item = new QListWidgetItem(Thumbnail(thumb), KoToQString(thumb.text), list_);
        item->setData(Qt::UserRole, QByteArray::fromStdString(thumb.text));
    }
}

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

void KoBmpProjectPane::ScreensDblClick(QTreeWidgetItem* item) {
    if (item == nullptr || item->data(0, Qt::UserRole).toInt() != kProjectNodeBitmap) return;
    const std::string text = item->data(0, Qt::UserRole + 1).toByteArray().toStdString();
    const std::string file = view_.NodeFile(text);
    const bool isFile = QByteArray::fromStdString(text).toLower().endsWith(".bmp");
    if (onOpen) onOpen(file, OpenFailedName(isFile ? std::string() : text, file));
}

}  // namespace KoBmpEdt
