// A list of recently used files as a sub-menu: newest first, at most a
// number of entries, kept in the program's settings (QSettings) under a
// group of its own. File names are the bytes of the file system, kept
// whole: a relative name is made full against the current folder.
#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "support/koexport.h"

class QMenu;

namespace Kovra {

class KO_EXPORT KoMruList {
public:
    // The list shown in `menu` (not owned) and stored under `group` of the
    // settings of `organization` and `application`; a click on an entry
    // calls `onClick` with its file.
    KoMruList(QMenu* menu, QString organization, QString application, QString group, int maxEntries,
              std::function<void(const std::string& file)> onClick);

    // Puts a file on top (removing it first when it is listed) and stores the list.
    void Add(const std::string& name);
    // Takes a file off the list and stores it.
    void Remove(const std::string& name);
    const std::vector<std::string>& Files() const { return files_; }

private:
    void Load();
    void Store() const;
    void Rebuild();

    QMenu* menu_;
    QString organization_;
    QString application_;
    QString group_;
    int maxEntries_;
    std::function<void(const std::string&)> onClick_;
    std::vector<std::string> files_;
};

}  // namespace Kovra
