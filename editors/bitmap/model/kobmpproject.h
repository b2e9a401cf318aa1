// The project view of the bitmap editor: the screens of a project with the
// bitmaps each includes (a tree) and a thumbnail of every bitmap of the
// project, read from the definition file and its companion file (.kft):
//
//   definition file  [Bitmap]         identifier = ... (keys with "_Auto" left out)
//                    [IncludeBitmap]  screen = comma list of bitmap references
//                    [Screen]         screen = number (-1 when missing)
//   companion file   [Files]          "name.kob" = identifier
//
// Every file the view names is relative to the definition file's folder and
// is opened as the folder followed by the name as written (a thumbnail and
// the tab it opens are one file).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "editors/bitmap/model/koimage.h"
#include "editors/common/koprojectbuild.h"
#include "editors/common/koprojecttree.h"

namespace KoBmpEdt {

// Node images of the screens tree.
constexpr int kProjectNodeRoot = 0;
constexpr int kProjectNodeScreen = 1;
constexpr int kProjectNodeBitmap = 2;

struct KoProjectThumb {
    std::string text;  // the display name: an identifier or a reference
    std::string file;  // relative to the definition file's folder
    // The file could not be read: the thumbnail shows its name instead.
    bool placeholder = false;
    KoImage image;  // the picture when it was read
};

// The view's order of texts (thumbnails too) and its screen nodes' texts are
// the project trees' own.
using Kovra::ProjectTextLess;
using Kovra::ScreenNodeText;

class KoProjectView {
public:
    // Whether the view must be built again for the definition file: true
    // when its time cannot be read or differs from the stored one (which it
    // then replaces). False for an empty name.
    bool NeedsRebuild(const std::string& defFile) { return clock_.NeedsRebuild(defFile); }
    // Reads both files and builds the tree (every node expanded),
    // ProjectFiles and the thumbnails (sorted); a file that cannot be read
    // as INI text reads as empty. With
    // `loadImages` each thumbnail's file is read (a failure marks it a
    // placeholder and the build goes on).
    void Build(const std::string& defFile, bool loadImages = true);

    const std::string& DefinitionFile() const { return defFile_; }
    const Kovra::KoDateTime& DefinitionFileAge() const { return clock_.Age(); }
    // The screens tree; a window shows it through the tree's item model.
    const Kovra::KoProjectTree& Tree() const { return tree_; }
    Kovra::KoProjectTree& Tree() { return tree_; }
    const std::vector<KoProjectThumb>& Thumbnails() const { return thumbs_; }
    std::vector<KoProjectThumb>& Thumbnails() { return thumbs_; }
    // Display name to file (relative; may be empty).
    const std::map<std::string, std::string>& ProjectFiles() const { return files_; }

    // The full name of the file a display name stands for (the definition
    // file's folder and its ProjectFiles entry); a missing name is added
    // with an empty file, and an empty file gives the empty text.
    std::string ProjectFile(const std::string& text);
    // The full name of the file a bitmap node opens: a text ending ".bmp" is
    // the reference itself, any other an identifier looked up in the
    // companion file (its ".kob" name as ".bmp"); empty when none.
    std::string NodeFile(const std::string& text) const;
    // The definition file's folder followed by a relative name, resolved as
    // the platform resolves names; empty for an empty name.
    std::string FullName(const std::string& relative) const;
    // Reads a thumbnail's picture again (after its file was saved); false
    // when it became a placeholder.
    bool Reload(KoProjectThumb& thumb) const;
    // Sorts the thumbnails by text.
    void SortThumbnails();

private:
    std::string defFile_;
    Kovra::KoProjectClock clock_;
    Kovra::KoProjectTree tree_;
    std::vector<KoProjectThumb> thumbs_;
    std::map<std::string, std::string> files_;
};

// The view as text: one line a tree node, indented two blanks a level,
// then one line a thumbnail in list order: its text, a tab and its file,
// and a tab and "placeholder" when the file could not be read.
std::string ProjectViewListing(const KoProjectView& view);

}  // namespace KoBmpEdt
