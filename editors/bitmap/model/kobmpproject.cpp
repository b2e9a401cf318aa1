#include "editors/bitmap/model/kobmpproject.h"

#include <algorithm>
#include <memory>

#include "components/koformat.h"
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

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string text) {
    for (char& c : text)
        c = Lower(c);
    return text;
}

std::string WithExt(const std::string& name, const char* ext) {
    return SetExt(name.c_str(), ext);
}

bool HasBmpExt(const std::string& name) {
    return LowerAscii(KoFileNameParts::Split(name).ext) == ".bmp";
}

// Blanks and control characters removed at both ends.
std::string Trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    return text.substr(begin, end - begin);
}

// The INI file, or an empty one when it cannot be read.
std::unique_ptr<KoMemIniFile> OpenIni(const std::string& name) {
    try {
        return std::make_unique<KoMemIniFile>(name);
    } catch (const KoIniReadError&) {
        return std::make_unique<KoMemIniFile>(std::string());
    }
}

void SortTree(KoProjectNode& node) {
    std::stable_sort(
        node.children.begin(), node.children.end(),
        [](const KoProjectNode& a, const KoProjectNode& b) { return ProjectTextLess(a.text, b.text); });
    for (KoProjectNode& child : node.children)
        SortTree(child);
}

}  // namespace

bool ProjectTextLess(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = static_cast<unsigned char>(Lower(a[i]));
        const unsigned char y = static_cast<unsigned char>(Lower(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

std::string ScreenNodeText(int32_t number, const std::string& screen) {
    return Kovra::KoFormat("%3.3d", {number}).value_or(std::to_string(number)) + ": " + screen;
}

bool KoProjectView::NeedsRebuild(const std::string& defFile) {
    if (defFile.empty()) return false;
    Kovra::KoDateTime age;
    if (!Kovra::ReadFileAge(KoResolvePath(defFile), age)) return true;
    if (age == age_) return false;
    age_ = age;
    return true;
}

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
    if (w > kThumbSide || h > kThumbSide) {
        const int64_t tw = w >= h ? kThumbSide : std::max<int64_t>(1, int64_t{w} * kThumbSide / h);
        const int64_t th = h >= w ? kThumbSide : std::max<int64_t>(1, int64_t{h} * kThumbSide / w);
        Resize(image, tw, th);
    }
    thumb.image = std::move(image);
    return true;
}

void KoProjectView::SortThumbnails() {
    std::stable_sort(thumbs_.begin(), thumbs_.end(), [](const KoProjectThumb& a, const KoProjectThumb& b) {
        return ProjectTextLess(a.text, b.text);
    });
}

void KoProjectView::Build(const std::string& defFile, bool loadImages) {
    defFile_ = defFile;
    // A bare name lies in the current folder (the INI class would look for
    // it in the configuration folder).
    std::string resolved = KoResolvePath(defFile);
    if (!resolved.empty() && Kovra::FolderOf(resolved).empty()) resolved = "./" + resolved;
    std::unique_ptr<KoMemIniFile> def = OpenIni(resolved);
    const std::string kftName = CompanionFileName(resolved);
    std::unique_ptr<KoMemIniFile> kft = OpenIni(KoResolvePath(kftName));

    root_ = KoProjectNode{WithExt(Kovra::NameOf(KoSlashes(defFile)), ".prj"), kProjectNodeRoot, {}};
    files_.clear();
    thumbs_.clear();

    Kovra::KoStringList keys;
    kft->ReadSection("Files", &keys);
    for (const Kovra::KoStringList::Item& key : keys) {
        if (LowerAscii(key.text).find(".kob") == std::string::npos) continue;
        files_[kft->ReadString("Files", key.text, "")] = WithExt(key.text, ".bmp");
    }

    auto addThumb = [&](const std::string& text, const std::string& file) {
        KoProjectThumb thumb;
        thumb.text = text;
        thumb.file = file;
        if (loadImages)
            Reload(thumb);
        else
            thumb.placeholder = !Kovra::IsRegularFile(FullName(file));
        thumbs_.push_back(std::move(thumb));
    };

    def->ReadSection("Bitmap", &keys);
    for (const Kovra::KoStringList::Item& key : keys) {
        if (key.text.find("_Auto") != std::string::npos) continue;
        const std::string& file = files_[key.text];
        if (!file.empty()) addThumb(key.text, file);
    }

    def->ReadSection("IncludeBitmap", &keys);
    for (const Kovra::KoStringList::Item& key : keys) {
        const std::string& screen = key.text;
        KoProjectNode node{
            ScreenNodeText(def->ReadInteger("Screen", screen, -1), screen), kProjectNodeScreen, {}};
        const std::string list = def->ReadString("IncludeBitmap", screen, "");
        size_t from = 0;
        while (from <= list.size()) {
            size_t comma = list.find(',', from);
            if (comma == std::string::npos) comma = list.size();
            const std::string ref = Trimmed(list.substr(from, comma - from));
            from = comma + 1;
            if (ref.empty() || !HasBmpExt(ref)) continue;
            const std::string kob = WithExt(ref, ".kob");
            if (kft->ReadString("Files", kob, "").empty()) {
                files_[ref] = ref;
                addThumb(ref, ref);
            }
            std::string text;
            try {
                text = LookupFileIdentifier(resolved, kob);
            } catch (const KoIniReadError&) {
            }
            node.children.push_back(KoProjectNode{text.empty() ? ref : text, kProjectNodeBitmap, {}});
        }
        root_.children.push_back(std::move(node));
    }
    SortTree(root_);
    SortThumbnails();
}

std::string KoProjectView::ProjectFile(const std::string& text) {
    return FullName(files_[text]);
}

std::string KoProjectView::NodeFile(const std::string& text) const {
    std::string file;
    if (HasBmpExt(text))
        file = text;
    else {
        try {
            file = LookupCompanionFile(KoResolvePath(defFile_), text);
        } catch (const KoIniReadError&) {
        }
    }
    if (file.empty()) return {};
    return FullName(WithExt(file, ".bmp"));
}

namespace {

void ListNode(const KoProjectNode& node, int level, std::string& out) {
    out += std::string(static_cast<size_t>(level) * 2, ' ') + node.text + "\n";
    for (const KoProjectNode& child : node.children)
        ListNode(child, level + 1, out);
}

}  // namespace

std::string ProjectViewListing(const KoProjectView& view) {
    std::string out;
    ListNode(view.Tree(), 0, out);
    for (const KoProjectThumb& thumb : view.Thumbnails())
        out += thumb.text + "\t" + thumb.file + (thumb.placeholder ? "\tplaceholder\n" : "\n");
    return out;
}

}  // namespace KoBmpEdt
