/*
 * Keeps files_ newest first and mirrors it after every change: Store rewrites the settings group
 * and Rebuild refills the menu with numbered entries. The constructor loads the stored list before
 * the first Rebuild. Names are compared after FullName, so a relative name and its full form count
 * as one entry.
 */
#include "components/qt/komrulist.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <algorithm>

namespace Kovra {

namespace {

// The full name of a file, made against the current folder when it is relative.
std::string FullName(const std::string& file) {
    const QString name = QFile::decodeName(QByteArray::fromStdString(file));
    // Empty and absolute names come back unchanged; a relative one is resolved and cleaned, so
    // "../x" seen from /data/docs becomes /data/x.
    if (name.isEmpty() || QFileInfo(name).isAbsolute()) return file;
    return QFile::encodeName(QDir::cleanPath(QFileInfo(name).absoluteFilePath())).toStdString();
}

}  // namespace

KoMruList::KoMruList(QMenu* menu, QString organization, QString application, QString group, int maxEntries,
                     std::function<void(const std::string&)> onClick)
    : menu_(menu),
      organization_(std::move(organization)),
      application_(std::move(application)),
      group_(std::move(group)),
      maxEntries_(maxEntries > 0 ? maxEntries : 1),
      onClick_(std::move(onClick)) {
    Load();
    Rebuild();
}

void KoMruList::Add(const std::string& name) {
    if (name.empty()) return;
    const std::string file = FullName(name);
    // Removed first, then inserted, so a file added again moves to the top rather than appearing
    // twice; with a maximum of 3, [a,b,c] plus d gives [d,a,b].
    files_.erase(std::remove(files_.begin(), files_.end(), file), files_.end());
    files_.insert(files_.begin(), file);
    if (static_cast<int>(files_.size()) > maxEntries_) files_.resize(static_cast<size_t>(maxEntries_));
    Store();
    Rebuild();
}

void KoMruList::Remove(const std::string& name) {
    const std::string file = FullName(name);
    files_.erase(std::remove(files_.begin(), files_.end(), file), files_.end());
    Store();
    Rebuild();
}

void KoMruList::Load() {
    QSettings settings(organization_, application_);
    settings.beginGroup(group_);
    for (int i = 0; i < maxEntries_; ++i) {
        const QByteArray file = settings.value(QString("File%1").arg(i)).toByteArray();
        // Loading stops at the first missing or empty key, and after maxEntries_ keys.
        if (file.isEmpty()) break;
        files_.push_back(file.toStdString());
    }
    settings.endGroup();
}

void KoMruList::Store() const {
    QSettings settings(organization_, application_);
    // The whole group is removed first, so keys from a longer earlier list do not linger and get
    // loaded again.
    settings.remove(group_);
    settings.beginGroup(group_);
    for (size_t i = 0; i < files_.size(); ++i)
        settings.setValue(QString("File%1").arg(i), QByteArray::fromStdString(files_[i]));
    settings.endGroup();
}

void KoMruList::Rebuild() {
    if (!menu_) return;
    menu_->clear();
    for (size_t i = 0; i < files_.size(); ++i) {
        const std::string file = files_[i];
        const QString text =
            QString("&%1 %2").arg(i + 1).arg(QFile::decodeName(QByteArray::fromStdString(file)));
        QAction* action = menu_->addAction(text);
        // Queued: the click may rebuild this menu, which deletes the action.
        QObject::connect(action, &QAction::triggered, menu_, [this, file] {
            QMetaObject::invokeMethod(
                menu_,
                [this, file] {
                    if (onClick_) onClick_(file);
                },
                Qt::QueuedConnection);
        });
    }
    // An empty list leaves the sub-menu disabled.
    menu_->setEnabled(!files_.empty());
}

}  // namespace Kovra
