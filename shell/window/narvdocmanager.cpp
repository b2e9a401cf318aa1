/*
 * Owns the open documents as unique pointers in creation order, and makes, finds, saves and
 * releases them. CreateDoc picks the document and view classes from the template, loads the view
 * and announces the document through viewCreated. Closing first asks listeners through
 * closeRequested, and Release then hands the document to Qt for deferred deletion. Saving and
 * reloading compare a document with its file on disk and ask before overwriting or replacing, and
 * documentsChanged follows changes to the set, the current document or a document's state or
 * title.
 */
#include "shell/window/narvdocmanager.h"

#include <QFileDialog>
#include <algorithm>

#include "shell/narvtemplates.h"
#include "shell/window/narvdocument.h"
#include "shell/window/narvdumpview.h"
#include "shell/window/narveditview.h"
#include "shell/window/narvlistview.h"
#include "shell/window/narvqt.h"
#include "support/filestatus.h"

namespace {

// The editors' questions when another program changed a file.
QString ReloadQuestion(const NarvDocument* doc) {
    return QStringLiteral("Time/date of the source '%1' has changed!\nReload?")
        .arg(NarvFromPath(doc->Path()));
}

QString OverwriteQuestion(const NarvDocument* doc) {
    return QStringLiteral("Time/date of the source '%1' has changed!\nOverwrite it?")
        .arg(NarvFromPath(doc->Path()));
}

// Object and image files get their own document classes only when there is a file to read; a new,
// unnamed document of any kind is a plain NarvDocument.
std::unique_ptr<NarvDocument> MakeDocument(NarvDocManager* manager, size_t index, const std::string& path) {
    switch (NarvTemplateAt(index).doc) {
        case NarvDocKind::kObject:
            if (!path.empty()) return std::make_unique<ObjDoc>(manager, index, path);
            break;
        case NarvDocKind::kImage:
            if (!path.empty()) return std::make_unique<BinDoc>(manager, index, path);
            break;
        case NarvDocKind::kFile:
            break;
    }
    return std::make_unique<NarvDocument>(manager, index, path);
}

// The edit view is the fallback for every kind not matched above.
NarvView* MakeView(NarvDocument* doc) {
    switch (doc->Template().view) {
        case NarvViewKind::kList:
            return new KoListView(doc);
        case NarvViewKind::kDump:
            return new DumpView(doc);
        case NarvViewKind::kEdit:
            break;
    }
    return new EditView(doc);
}

}  // namespace

NarvDocManager::NarvDocManager(QObject* parent) : QObject(parent) {}

// Widgets without a parent were never placed in a window and are deleted here; the rest belong to
// their windows.
NarvDocManager::~NarvDocManager() {
    for (const auto& doc : docs_) {
        // A view shown in a window goes with the window.
        if (doc->View() && !doc->View()->Widget()->parent()) delete doc->View()->Widget();
    }
    docs_.clear();
}

std::vector<NarvDocument*> NarvDocManager::Documents() const {
    std::vector<NarvDocument*> out;
    out.reserve(docs_.size());
    for (const auto& doc : docs_)
        out.push_back(doc.get());
    return out;
}

bool NarvDocManager::Holds(const NarvDocument* doc) const {
    return std::any_of(docs_.begin(), docs_.end(), [&](const auto& held) { return held.get() == doc; });
}

// An empty path matches nothing, so any number of unnamed documents can exist; otherwise the first
// document whose file, or file opened from, is the same file wins.
NarvDocument* NarvDocManager::FindDocument(const std::string& path) const {
    if (path.empty()) return nullptr;
    for (const auto& doc : docs_) {
        if (doc->HasPath() && KoSameFile(doc->Path(), path)) return doc.get();
        const std::string opened = doc->OpenedPath();
        if (!opened.empty() && KoSameFile(opened, path)) return doc.get();
    }
    return nullptr;
}

// Fails for an index outside the templates or for a path already open; on a failed Prepare or
// Load, made still owns the document and destroys it on return, and the loaded view's widget is
// deleted explicitly.
NarvDocument* NarvDocManager::CreateDoc(size_t index, const std::string& path) {
    if (index >= kNarvTemplateCount || FindDocument(path)) return nullptr;
    std::unique_ptr<NarvDocument> made = MakeDocument(this, index, path);
    NarvDocument* doc = made.get();
    // Nothing to show when the user kept a file that the listing would replace.
    if (!path.empty() && !doc->Prepare()) return nullptr;
    NarvView* view = MakeView(doc);
    doc->SetView(view);
    if (!view->Load()) {
        delete view->Widget();
        return nullptr;
    }
    // Only a document whose view loaded is stored and announced; its change and title signals then
    // feed documentsChanged.
    docs_.push_back(std::move(made));
    connect(doc, &NarvDocument::changed, this, &NarvDocManager::documentsChanged);
    connect(doc, &NarvDocument::titleChanged, this, &NarvDocManager::documentsChanged);
    emit viewCreated(doc);
    emit documentsChanged();
    return doc;
}

NarvDocument* NarvDocManager::OpenPath(const std::string& path) {
    if (NarvDocument* doc = FindDocument(path)) return doc;
    return CreateDoc(NarvMatchTemplate(path), path);
}

void NarvDocManager::SetCurrent(NarvDocument* doc) {
    if (doc == current_) return;
    current_ = doc;
    emit documentsChanged();
}

// Yes returns the result of the save, so a failed or cancelled save keeps the document open; No
// allows closing without saving, and Cancel returns false.
bool NarvDocManager::CanClose(NarvDocument* doc) {
    if (!doc || !doc->IsDirty()) return true;
    const QMessageBox::StandardButton answer =
        NarvMessage(owner,
                    QStringLiteral("%1\n\nThe document has been changed. Do you want to save the changes?")
                        .arg(doc->Title()),
                    QStringLiteral("NARV TOOLKIT"), QMessageBox::Question,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) return Save(doc);
    return answer == QMessageBox::No;
}

void NarvDocManager::Close(NarvDocument* doc) {
    if (!Holds(doc)) return;
    // A listener may release the document while the signal is handled, so Holds is checked again
    // after it.
    emit closeRequested(doc);
    // Without a window that closed it, the document goes here.
    if (Holds(doc)) {
        if (doc->View()) doc->View()->Widget()->deleteLater();
        Release(doc);
    }
}

// All questions come before any closing, so Cancel on the last one still leaves every document
// open; the loops use copies from Documents because Close changes docs_.
bool NarvDocManager::CloseAll(bool ask) {
    if (ask) {
        for (NarvDocument* doc : Documents())
            if (!CanClose(doc)) return false;
    }
    for (NarvDocument* doc : Documents())
        Close(doc);
    return true;
}

void NarvDocManager::Release(NarvDocument* doc) {
    const auto it =
        std::find_if(docs_.begin(), docs_.end(), [&](const auto& held) { return held.get() == doc; });
    if (it == docs_.end()) return;
    // Moved out before the erase so the document outlives its list entry; its view is detached and
    // its connections to the manager are cut before deferred deletion.
    std::unique_ptr<NarvDocument> leaving = std::move(*it);
    docs_.erase(it);
    if (current_ == doc) current_ = nullptr;
    doc->disconnect(this);
    doc->SetView(nullptr);
    // Qt deletes it once the events that may still name it are done.
    leaving.release()->deleteLater();
    emit documentsChanged();
}

// An unnamed document goes to Save As; a file changed by another program is overwritten only after
// Yes.
bool NarvDocManager::Save(NarvDocument* doc) {
    if (!doc) return false;
    if (!doc->HasPath()) return SaveAsDialog(doc);
    // No leaves the other program's file as it is, and the changes unsaved.
    if (doc->ChangedOnDisk() &&
        NarvMessage(owner, OverwriteQuestion(doc), QStringLiteral("NARV TOOLKIT"), QMessageBox::Question,
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    return doc->Commit(true);
}

bool NarvDocManager::SaveAs(NarvDocument* doc, const std::string& path) {
    if (!doc || path.empty()) return false;
    NarvDocument* other = FindDocument(path);
    // Under its own name, Save As is a save.
    if (other == doc && KoSameFile(doc->Path(), path)) return Save(doc);
    if (other && other != doc) {
        NarvMessage(owner,
                    QStringLiteral("%1\n\nThe file is open in another window.").arg(NarvFromPath(path)),
                    QStringLiteral("NARV TOOLKIT"), QMessageBox::Warning);
        return false;
    }
    // The old path comes back when the write fails, so the document keeps its former name and
    // file.
    const std::string old = doc->Path();
    doc->SetPath(path);
    if (doc->Commit(true)) return true;
    doc->SetPath(old);
    return false;
}

bool NarvDocManager::SaveAsDialog(NarvDocument* doc) {
    if (!doc) return false;
    const NarvTemplate& t = doc->Template();
    const QString filter = QStringLiteral("%1 (%2 %3)")
                               .arg(QString::fromLatin1(t.description), QString::fromLatin1(t.filter),
                                    QString::fromLatin1(t.filter).toLower());
    QFileDialog dialog(owner, QStringLiteral("Save As"),
                       doc->HasPath() ? NarvFromPath(doc->Path()) : QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The template's ext, in lower case, is added by the dialog when the user types a name without
    // a suffix; an empty ext adds none.
    if (*t.ext) dialog.setDefaultSuffix(QString::fromLatin1(t.ext).toLower());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    return SaveAs(doc, NarvToPath(dialog.selectedFiles().first()));
}

void NarvDocManager::JumpTo(const NarvJump& jump) {
    NarvDocument* doc = FindDocument(jump.path);
    // The message's line is one of the file as the build read it.
    if (doc)
        Refresh(doc);
    else
        doc = CreateDoc(NarvMatchTemplate(jump.path), jump.path);
    if (!doc || !doc->View()) return;
    // Only an edit view takes the caret; for other views the document is opened or refreshed but
    // neither raised nor focused.
    if (auto* edit = dynamic_cast<EditView*>(doc->View())) {
        edit->SetCaret(jump.line, jump.column);
        emit raiseRequested(doc);
        edit->setFocus();
    }
}

bool NarvDocManager::AskReplaceListing(const std::string& input) {
    return NarvMessage(owner,
                       QStringLiteral("%1\n\nThis file is not a listing of %2. Replace it with the listing?")
                           .arg(NarvFromPath(NarvListingPath(input)), NarvFromPath(input)),
                       QStringLiteral("NARV TOOLKIT"), QMessageBox::Question,
                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool NarvDocManager::AskReload(NarvDocument* doc) {
    // Noted first, so that No is not asked again until the file changes once more.
    doc->NoteFileVersion();
    return NarvMessage(owner, ReloadQuestion(doc), QStringLiteral("NARV TOOLKIT"), QMessageBox::Question,
                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// True only when the document was read again: an unchanged file does nothing, a clean document is
// reverted without asking, and one with changes only after Yes.
bool NarvDocManager::Refresh(NarvDocument* doc) {
    if (!Holds(doc) || !doc->ChangedOnDisk()) return false;
    if (doc->IsDirty() && !AskReload(doc)) return false;
    return doc->Revert(false);
}

void NarvDocManager::OfferReloads() {
    // A question's box moves the activation; it asks nothing of its own.
    if (offering_) return;
    offering_ = true;
    // Unlike Refresh, each document whose file changed is asked about, including documents with no
    // unsaved changes.
    for (NarvDocument* doc : Documents()) {
        // An answer may have closed another document.
        if (!Holds(doc) || !doc->ChangedOnDisk()) continue;
        if (AskReload(doc) && Holds(doc)) doc->Revert(false);
    }
    offering_ = false;
}
