/*
 * Implements the document's file side: reading a file whole into bytes, writing it atomically, and
 * noting a KoFileStatus version so that ChangedOnDisk can tell whether another program touched the
 * file since. IsDirty, Commit and Revert pass through to the attached view, and Commit and Revert
 * emit changed whatever the result. A listing document builds its listing in Prepare, which Revert
 * calls before the view reads unless it is clearing.
 */
#include "shell/window/narvdocument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <cerrno>

#include "shell/window/narvdocmanager.h"
#include "shell/window/narvqt.h"
#include "shell/window/narvview.h"
#include "support/textfile.h"

NarvDocument::NarvDocument(NarvDocManager* manager, size_t templateIndex, std::string path)
    : path_(std::move(path)), manager_(manager), template_(templateIndex) {
    title_ = path_.empty() ? QStringLiteral("Untitled") : NarvFromPath(path_);
}

NarvDocument::~NarvDocument() = default;

void NarvDocument::SetTitle(const QString& title) {
    if (title == title_) return;
    title_ = title;
    emit titleChanged();
}

void NarvDocument::SetPath(const std::string& path) {
    path_ = path;
    SetTitle(NarvFromPath(path));
}

NarvDocument::ReadResult NarvDocument::ReadBytes(std::string& out) {
    out.clear();
    // The version is noted before the open, so a change made while the bytes are read shows as
    // ChangedOnDisk later; it is noted even when the open then fails.
    NoteFileVersion();
    const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ReadResult::kCannotOpen;
    struct stat st {};
    // A directory can be opened read-only but holds no document, so it is reported like a file
    // that would not open.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        return ReadResult::kCannotOpen;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return ReadResult::kReadError;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return ReadResult::kOk;
}

bool NarvDocument::WriteBytes(std::string_view bytes) {
    // The version is noted only after a successful write, so a failed write leaves the last read
    // or written version for ChangedOnDisk to compare with.
    if (!KoWriteFileAtomic(path_, bytes)) return false;
    NoteFileVersion();
    return true;
}

void NarvDocument::NoteFileVersion() {
    version_ = KoFileStatus::Query(path_.empty() ? nullptr : path_.c_str());
}

bool NarvDocument::ChangedOnDisk() const {
    if (path_.empty()) return false;
    const KoFileStatus now = KoFileStatus::Query(path_.c_str());
    // A file deleted outside has nothing to lose; a save writes it anew.
    if (!now.valid) return false;
    return !version_.valid || !version_.SameVersion(now);
}

bool NarvDocument::IsDirty() const {
    return view_ && view_->IsDirty();
}

bool NarvDocument::Commit(bool force) {
    // Without a view there is nothing to write, which counts as success; changed is emitted either
    // way so the frame updates its state.
    const bool ok = !view_ || view_->Commit(force);
    emit changed();
    return ok;
}

bool NarvDocument::Revert(bool clear) {
    // Clearing skips Prepare, so a listing is not rebuilt only to be emptied; a false Prepare
    // stops the revert before the view reads anything.
    if (!clear && !Prepare()) return false;
    const bool ok = !view_ || view_->Revert(clear);
    emit changed();
    return ok;
}

void NarvDocument::PostError(const QString& text) const {
    NarvMessage(QApplication::activeWindow(), text, title_, QMessageBox::Critical);
}

bool NarvDocument::ReportRead(ReadResult result) const {
    switch (result) {
        case ReadResult::kCannotOpen:
            PostError(QStringLiteral("Unable to open document."));
            return false;
        case ReadResult::kReadError:
            PostError(QStringLiteral("Document read error."));
            return false;
        case ReadResult::kOk:
            break;
    }
    return true;
}

NarvListingDoc::NarvListingDoc(NarvDocManager* manager, size_t templateIndex, std::string input,
                               NarvListingKind kind)
    : NarvDocument(manager, templateIndex, input), input_(std::move(input)), kind_(kind) {}

void NarvListingDoc::SetPath(const std::string& path) {
    // Saved under a new name, the document is that text file from now on.
    input_.clear();
    NarvDocument::SetPath(path);
}

bool NarvListingDoc::Prepare() {
    if (input_.empty()) return true;
    // A build running on the worker must finish before the build driver runs on this thread.
    Manager()->BeforeToolRun();
    if (!NarvListingMayReplace(kind_, input_) && !Manager()->AskReplaceListing(input_)) {
        // The document keeps what it shows; a save of it asks before it
        // writes over that file.
        ForgetFileVersion();
        return false;
    }
    // The view reads the listing file that NarvMakeListing returns, while the title stays the
    // input's name.
    path_ = NarvMakeListing(kind_, input_);
    SetTitle(NarvFromPath(input_));
    return true;
}
