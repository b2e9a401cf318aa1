/*
 * Builds the bitmap project view from a definition file and its companion file. Build fills the
 * screens tree, the map from display name to relative file and the thumbnail list, then sorts the
 * thumbnails. FullName, ProjectFile and NodeFile resolve names against the folder of the
 * definition file that Build last stored, so they rely on Build having run. Reload reads one
 * thumbnail's picture and keeps only a shrunken copy.
 */
#include "editors/bitmap/model/kobmpproject.h"

#include <algorithm>
#include <memory>

#include "components/kostringlist.h"
#include "editors/bitmap/model/koimageops.h"
#include "editors/common/kodeffile.h"
#include "editors/common/kofilepaths.h"
#include "editors/common/koinifile.h"
#include "support/filenames.h"
#include "support/textfile.h"

namespace KoBmpEdt {

namespace {

// A thumbnail's picture is kept at most this size.
constexpr int32_t kThumbSide = 100;

// Only A to Z change, so the ".kob" and ".bmp" tests ignore case for ASCII letters alone.
std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string WithExt(const std::string& name, const char* ext) {
    return SetExt(name.c_str(), ext);
}

bool HasBmpExt(const std::string& name) {
    return LowerAscii(KoFileNameParts::Split(name).ext) == ".bmp";
}

}  // namespace

std::string KoProjectView::FullName(const std::string& relative) const {
    if (relative.empty()) return {};
    return KoResolvePath(Kovra::FolderOf(KoSlashes(defFile_)) + KoSlashes(relative));
}

bool KoProjectView::Reload(KoProjectThumb& thumb) const {
    KoImage image;
    thumb.placeholder = thumb.file.empty() || !LoadBitmapImage(FullName(thumb.file), image);
    if (thumb.placeholder) {
        thumb.image = KoImage();
        return false;
    }
    // Only the thumbnail's size is kept, so that many large pictures do not
    // stay in memory.
    const int32_t w = image.Width(), h = image.Height();
    // Pictures within 100 by 100 keep their size. Otherwise the longer side becomes 100 and the
    // shorter scales with it, but never below 1: 400 x 200 gives 100 x 50, and 1000 x 5 gives 100
    // x 1.
    if (w > kThumbSide || h > kThumbSide) {
        const int64_t tw = w >= h ? kThumbSide : std::max<int64_t>(1, int64_t{w} * kThumbSide / h);
        const int64_t th = h >= w ? kThumbSide : std::max<int64_t>(1, int64_t{h} * kThumbSide / w);
        Resize(image, tw, th);
    }
    thumb.image = std::move(image);
    return true;
}

void KoProjectView::SortThumbnails() {
    // Stable, so thumbnails with equal texts keep the order Build added them in.
    std::stable_sort(thumbs_.begin(), thumbs_.end(), [](const KoProjectThumb& a, const KoProjectThumb& b) {
        return ProjectTextLess(a.text, b.text);
    });
}

void KoProjectView::Build(const std::string& defFile, bool loadImages) {
    defFile_ = defFile;
    const Kovra::KoProjectSource source(defFile);
    const KoMemIniFile& def = source.Definition();
    const KoMemIniFile& kft = source.Companion();
    tree_.Fill(source.BitmapScreens(
        {.project = kProjectNodeRoot, .screen = kProjectNodeScreen, .bitmap = kProjectNodeBitmap}));
    files_.clear();
    thumbs_.clear();

    Kovra::KoStringList keys;
    kft.ReadSection("Files", &keys);
    for (const Kovra::KoStringList::Item& key : keys) {
        // Any key containing ".kob", in any ASCII case, counts. "logo.kob = LOGO" maps LOGO to
        // logo.bmp, and a later key with the same identifier replaces that entry.
        if (LowerAscii(key.text).find(".kob") == std::string::npos) continue;
        files_[kft.ReadString("Files", key.text, "")] = WithExt(key.text, ".bmp");
    }

    auto addThumb = [&](const std::string& text, const std::string& file) {
        KoProjectThumb thumb;
        thumb.text = text;
        thumb.file = file;
        // Without loadImages no picture is read; only whether the file exists as a regular file
        // decides the placeholder.
        if (loadImages)
            Reload(thumb);
        else
            thumb.placeholder = !Kovra::IsRegularFile(FullName(file));
        thumbs_.push_back(std::move(thumb));
    };

    def.ReadSection("Bitmap", &keys);
    for (const Kovra::KoStringList::Item& key : keys) {
        if (key.text.find("_Auto") != std::string::npos) continue;
        // operator[] adds an empty entry for an identifier the companion file lacks, so
        // ProjectFiles lists it even though it gets no thumbnail.
        const std::string& file = files_[key.text];
        if (!file.empty()) addThumb(key.text, file);
    }

    // A reference the companion file does not know is a bitmap of its own.
    def.ReadSection("IncludeBitmap", &keys);
    for (const Kovra::KoStringList::Item& key : keys) {
        for (const std::string& ref :
             Kovra::ProjectBitmapReferences(def.ReadString("IncludeBitmap", key.text, ""))) {
            // A reference whose ".kob" name has an entry in [Files] is skipped here; any other
            // reference becomes both its own display name and its own file.
            if (!kft.ReadString("Files", WithExt(ref, ".kob"), "").empty()) continue;
            files_[ref] = ref;
            addThumb(ref, ref);
        }
    }
    SortThumbnails();
}

std::string KoProjectView::ProjectFile(const std::string& text) {
    // Non-const because operator[] inserts an unknown text with an empty file, which FullName then
    // turns into the empty text.
    return FullName(files_[text]);
}

std::string KoProjectView::NodeFile(const std::string& text) const {
    std::string file;
    if (HasBmpExt(text))
        file = text;
    else {
        try {
            // A companion file that cannot be read leaves the name empty, so NodeFile returns the
            // empty text rather than throwing.
            file = LookupCompanionFile(KoResolvePath(defFile_), text);
        } catch (const KoIniReadError&) {
        }
    }
    if (file.empty()) return {};
    return FullName(WithExt(file, ".bmp"));
}

namespace {

void ListNode(const Kovra::KoTreeNode* node, int level, std::string& out) {
    // The recursion adds two blanks for each level below the top nodes.
    out += std::string(static_cast<size_t>(level) * 2, ' ') + node->Text() + "\n";
    for (int i = 0; i < node->Count(); ++i)
        ListNode(node->Child(i), level + 1, out);
}

}  // namespace

std::string ProjectViewListing(const KoProjectView& view) {
    std::string out;
    for (int i = 0; i < view.Tree().TopCount(); ++i)
        ListNode(view.Tree().Top(i), 0, out);
    for (const KoProjectThumb& thumb : view.Thumbnails())
        out += thumb.text + "\t" + thumb.file + (thumb.placeholder ? "\tplaceholder\n" : "\n");
    return out;
}

}  // namespace KoBmpEdt
