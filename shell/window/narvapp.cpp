/*
 * Holds the shell's window side together: it owns the document manager and the build runner, makes
 * the main window in Start, and routes menu, toolbar and accelerator ids through CommandEnabled
 * and Command. A build first saves the documents it reads, then runs on the runner's worker; its
 * finished signal refreshes changed documents and opens the log. Recent files go to the
 * application settings through KoMruApp's store, the desktop commands write and read the window
 * layout in one file, and printing shares one QPrinter while a counter marks printing or preview.
 */
#include "shell/window/narvapp.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMdiSubWindow>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QUrl>

#include "shell/narvdesktop.h"
#include "shell/narvloglines.h"
#include "shell/narvtemplates.h"
#include "shell/window/narvbuildrunner.h"
#include "shell/window/narvcommands.h"
#include "shell/window/narvdocmanager.h"
#include "shell/window/narvdocument.h"
#include "shell/window/narvmainwindow.h"
#include "shell/window/narvprinting.h"
#include "shell/window/narvqt.h"
#include "shell/window/narvview.h"
#include "support/filestatus.h"
#include "support/textfile.h"

namespace {

QString SettingsKey(const std::string& key) {
    return QStringLiteral("MRU/") + QString::fromStdString(key);
}

// The file-dialog filter of a template: its description and pattern, in
// both letter cases since file names on Linux keep theirs.
QString TemplateFilter(const NarvTemplate& t) {
    const QString pattern = QString::fromLatin1(t.filter);
    if (pattern == QStringLiteral("*.*"))
        return QStringLiteral("%1 (*)").arg(QString::fromLatin1(t.description));
    return QStringLiteral("%1 (%2 %3)").arg(QString::fromLatin1(t.description), pattern, pattern.toLower());
}

}  // namespace

std::optional<std::string> KoMruApp::Store::Read(const std::string& key) const {
    const QString name = SettingsKey(key);
    if (!settings_.contains(name)) return std::nullopt;
    return NarvToPath(settings_.value(name).toString());
}

void KoMruApp::Store::Write(const std::string& key, const std::string& value) {
    settings_.setValue(SettingsKey(key), NarvFromPath(value));
    settings_.sync();
}

KoMruApp::KoMruApp(int maxEntries) : list_(store_, maxEntries) {}

KoMruApp::~KoMruApp() = default;

// Ten recent files are kept; the manager and the runner take this object as their Qt parent, so Qt
// deletes them after this destructor has run.
narvApp::narvApp() : KoMruApp(10) {
    docs_ = new NarvDocManager(this);
    runner_ = new NarvBuildRunner(this);
    // The window's own runs of the build driver wait for a build on the worker.
    docs_->beforeToolRun = [this] { runner_->Wait(); };
    // The window shows what is being built and refreshes its commands; Busy is already true here,
    // so the build commands grey out.
    connect(runner_, &NarvBuildRunner::started, this, [this](const QString& what) {
        if (frame_) {
            frame_->ShowBuild(what);
            frame_->UpdateCommands();
        }
    });
    connect(runner_, &NarvBuildRunner::finished, this,
            [this](const QString& log, bool) { BuildFinished(log); });
}

// The worker is joined first, and its finished signal handled while frame_ still exists; only then
// are the documents closed without any question and the main window deleted.
narvApp::~narvApp() {
    runner_->Wait();
    docs_->CloseAll(false);
    // The closed documents and windows go now, not with an event loop that has ended.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete frame_;
    frame_ = nullptr;
}

// frame_ is made here rather than in the constructor; until then the started handler,
// BuildFinished and WindowActivated see a null frame_ and do nothing.
void narvApp::Start(const std::string& pendingLog) {
    frame_ = new KoDecoratedMDIFrame(this);
    frame_->showNormal();
    if (!pendingLog.empty()) OpenDocument(pendingLog);
}

// FindDocument also matches the file a document was opened from; a new document gets the template
// chosen from the file name, and null comes back when CreateDoc refuses it.
NarvDocument* narvApp::OpenDocument(const std::string& path) {
    NarvDocument* doc = docs_->FindDocument(path);
    if (doc) {
        // Read again, so an open log shows the latest build; unsaved changes
        // are not thrown away without asking.
        if (doc->IsDirty())
            docs_->Refresh(doc);
        else
            doc->Revert(false);
    } else {
        doc = docs_->CreateDoc(NarvMatchTemplate(path), path);
        if (!doc) return nullptr;
    }
    emit docs_->raiseRequested(doc);
    return doc;
}

// Skipped while a build runs, since the build's own output would be offered as changed;
// BuildFinished refreshes the documents once it ends.
void narvApp::WindowActivated() {
    if (frame_ && !runner_->Busy()) docs_->OfferReloads();
}

bool narvApp::CommandEnabled(int id) const {
    NarvDocument* current = docs_->Current();
    NarvView* view = frame_ ? frame_->ActiveView() : nullptr;
    switch (id) {
        case kCmFileNew:
        case kCmFileOpen:
        case kCmExit:
        case kCmDeskClear:
        case kCmDeskSave:
        case kCmDeskRestore:
        case kCmHelp:
        case kCmAbout:
        case kCmCascade:
        case kCmTile:
        case kCmArrangeIcons:
        case kCmCloseAll:
            return true;
        case kCmFileSave:
            return current && current->IsDirty();
        case kCmFileSaveAs:
        case kCmFileClose:
            return current != nullptr;
        case kCmFilePrint:
        case kCmFilePrintSetup:
        case kCmFilePrintPreview:
            return view != nullptr;
        case kNarvCmMake:
        case kNarvCmAssembler:
        case kNarvCmPreprocessor:
        case kNarvCmCompiler:
            // Only the four build commands are off while a build runs; the family choices fall
            // through past this check, so Family16 stays enabled during a build while Make does
            // not.
            if (runner_->Busy()) return false;
            [[fallthrough]];
        case kNarvCmFamily8:
        case kNarvCmFamily16:
            // A document that was never saved has no file to build.
            return current && current->HasPath() && NarvCommandEnabled(id, current->Template().ext);
        default:
            // Any other id belongs to the active view, and is enabled only when that view both
            // handles it and reports it enabled.
            return view && view->Handles(id) && view->Enabled(id);
    }
}

void narvApp::Command(int id) {
    // Every command passes the same test as its menu entry, so one that is not enabled does
    // nothing here.
    if (!CommandEnabled(id)) return;
    switch (id) {
        case kCmFileNew:
            CmFileNew();
            break;
        case kCmFileOpen:
            CmFileOpen();
            break;
        case kCmFileSave:
            docs_->Save(docs_->Current());
            break;
        case kCmFileSaveAs:
            docs_->SaveAsDialog(docs_->Current());
            break;
        case kCmFileClose:
            if (MDIChild* child = frame_->ChildOf(docs_->Current())) child->close();
            break;
        case kCmExit:
            frame_->close();
            break;
        case kCmDeskClear:
            CmDeskClear();
            break;
        case kCmDeskSave:
            CmDeskSave();
            break;
        case kCmDeskRestore:
            CmDeskRestore();
            break;
        case kCmFilePrint:
            CmPrint();
            break;
        case kCmFilePrintSetup:
            CmPrintSetup();
            break;
        case kCmFilePrintPreview:
            CmPrintPreview();
            break;
        case kCmCascade:
            frame_->Cascade();
            break;
        case kCmTile:
            frame_->Client()->tileSubWindows();
            break;
        case kCmArrangeIcons:
            ArrangeIcons();
            break;
        case kCmCloseAll:
            docs_->CloseAll(true);
            break;
        case kCmHelp:
            CmHelp();
            break;
        case kCmAbout: {
            AboutDlg about(frame_);
            about.exec();
            break;
        }
        case kNarvCmMake:
            CmMake();
            break;
        case kNarvCmAssembler:
            CmAssembler();
            break;
        case kNarvCmPreprocessor:
            CmPreprocessor();
            break;
        case kNarvCmCompiler:
            CmCompiler();
            break;
        case kNarvCmFamily8:
            CmFamily8();
            break;
        case kNarvCmFamily16:
            CmFamily16();
            break;
        default:
            if (NarvView* view = frame_->ActiveView()) view->Command(id);
            break;
    }
    if (frame_) frame_->UpdateCommands();
}

void narvApp::CmMake() {
    RunBuild(kNarvCmMake);
}
void narvApp::CmAssembler() {
    RunBuild(kNarvCmAssembler);
}
void narvApp::CmPreprocessor() {
    RunBuild(kNarvCmPreprocessor);
}
void narvApp::CmCompiler() {
    RunBuild(kNarvCmCompiler);
}

void narvApp::RunBuild(int command) {
    NarvDocument* doc = docs_->Current();
    if (!doc || !doc->HasPath() || !NarvCommandEnabled(command, doc->Template().ext) || runner_->Busy())
        return;
    const std::string path = doc->Path();
    const std::string log = NarvLogPath(path);
    // The build reads what the user sees; a failed save builds nothing.
    if (doc->IsDirty() && !docs_->Save(doc)) return;
    if (!SaveProjectDocuments(command, path, log)) return;
    // A make file is built as itself, so path fills both the make-file and the path argument;
    // other commands pass an empty make file and a line built from the command, the chosen family
    // and the path.
    if (command == kNarvCmMake)
        runner_->Start(path, std::string(), path, log);
    else
        runner_->Start(std::string(), NarvCommandLine(command, family_, path), path, log);
}

bool narvApp::SaveProjectDocuments(int command, const std::string& path, const std::string& log) {
    // The build reads the files of its folder and, for a make file, of the
    // folders its path variables name (headers included by sources, too).
    std::vector<std::string> folders{NarvBesidePath(path, std::string())};
    std::string text;
    // When the make file can be read, the folders it names replace the default of the built file's
    // own folder; if reading fails, only that folder counts.
    if (command == kNarvCmMake && KoReadWholeFile(path, text)) folders = NarvMakeProjectFolders(path, text);
    for (NarvDocument* other : docs_->Documents()) {
        // A listing is the build's output, and the log is written anew.
        if (!other->IsDirty() || !other->HasPath() || other->OpenedPath() != other->Path() ||
            KoSameFile(other->Path(), log))
            continue;
        const std::string folder = NarvBesidePath(other->Path(), std::string());
        bool read = false;
        // A document counts as read when its folder is the same folder as any of the build's,
        // compared with KoSameFile; for example, building /p/a.asm saves a changed /p/b.inc but
        // not /q/c.inc.
        for (const std::string& f : folders)
            read = read || KoSameFile(f, folder);
        if (read && !docs_->Save(other)) return false;
    }
    return true;
}

// The build's result flag is not used here; the log is shown whether the build succeeded or not.
void narvApp::BuildFinished(const QString& log) {
    if (!frame_) return;
    frame_->ShowBuild(QString());
    // The files the build wrote (and any another program wrote meanwhile)
    // show their new text; unsaved changes only when the user says so.
    const std::string logPath = NarvToPath(log);
    // The log is left out because OpenDocument below reads it again anyway.
    for (NarvDocument* doc : docs_->Documents())
        if (!KoSameFile(doc->Path(), logPath)) docs_->Refresh(doc);
    OpenDocument(logPath);
    frame_->UpdateCommands();
}

void narvApp::CmHelp() {
    const QString help =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kopltasm.html"));
    if (!QFileInfo::exists(help) || !QDesktopServices::openUrl(QUrl::fromLocalFile(help)))
        NarvMessage(frame_, QStringLiteral("Unable to open the help file %1.").arg(help),
                    QStringLiteral("Help"), QMessageBox::Warning);
}

void narvApp::CmFileNew() {
    // Templates of plain text documents; the others need a file to show.
    QStringList items;
    std::vector<size_t> indexes;
    for (size_t i = 0; i < kNarvTemplateCount; ++i) {
        const NarvTemplate& t = NarvTemplateAt(i);
        // Kinds other than kFile, and file templates shown as a dump, are left out; indexes maps
        // each list row to its template index.
        if (t.doc != NarvDocKind::kFile || t.view == NarvViewKind::kDump) continue;
        items << TemplateFilter(t);
        indexes.push_back(i);
    }
    bool ok = false;
    const QString choice = QInputDialog::getItem(frame_, QStringLiteral("New"),
                                                 QStringLiteral("Document type:"), items, 0, false, &ok);
    if (!ok) return;
    // The chosen text is mapped back by position; for example, if templates 0, 2 and 5 are listed,
    // picking the second row makes a new document of template 2 with no path.
    const qsizetype at = items.indexOf(choice);
    if (at >= 0) docs_->CreateDoc(indexes[static_cast<size_t>(at)], std::string());
}

void narvApp::CmFileOpen() {
    QStringList filters;
    for (size_t i = 0; i < kNarvTemplateCount; ++i)
        filters << TemplateFilter(NarvTemplateAt(i));
    QFileDialog dialog(frame_, QStringLiteral("Open"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    // The filter only narrows the list; the file's name chooses its template,
    // as for dropped and recent files.
    const std::string path = NarvToPath(dialog.selectedFiles().first());
    OpenFromDialog(path, NarvMatchTemplate(path));
}

// An already open file is only raised and not recorded again in the recent files; a new document
// is recorded only when it was created.
NarvDocument* narvApp::OpenFromDialog(const std::string& path, size_t index) {
    if (NarvDocument* open = docs_->FindDocument(path)) {
        emit docs_->raiseRequested(open);
        return open;
    }
    NarvDocument* doc = docs_->CreateDoc(index, path);
    // A listing document records the file it lists, not the listing.
    if (doc) Mru().SaveChoice(doc->OpenedPath());
    return doc;
}

// Unknown ids and empty entries do nothing; OpenPath reuses an open document, and the document, if
// any, is raised.
void narvApp::CmFileSelected(int id) {
    const std::optional<std::string> path = Mru().MenuPath(id);
    if (!path || path->empty()) return;
    if (NarvDocument* doc = docs_->OpenPath(*path)) emit docs_->raiseRequested(doc);
}

// Names are made absolute first so FindDocument can compare them with open documents; open files
// are raised and the rest get the template matched from their names.
void narvApp::FilesDropped(const QStringList& files) {
    for (const QString& file : files) {
        const std::string path = NarvToPath(QFileInfo(file).absoluteFilePath());
        if (NarvDocument* open = docs_->FindDocument(path)) {
            emit docs_->raiseRequested(open);
            continue;
        }
        docs_->CreateDoc(NarvMatchTemplate(path), path);
    }
}

QString narvApp::DesktopPath() const {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("docviewx.mdi"));
}

void narvApp::CmDeskClear() {
    // Changed documents ask first.
    docs_->CloseAll(true);
}

// The frame's position and size, then each window in creation order with its template, state,
// geometry and file; active counts only the saved windows, so if the first window is skipped and
// the third is current, active is 1.
void narvApp::CmDeskSave() {
    NarvDesktop desktop;
    desktop.left = frame_->pos().x();
    desktop.top = frame_->pos().y();
    desktop.width = frame_->width();
    desktop.height = frame_->height();
    QMdiSubWindow* active = frame_->Client()->currentSubWindow();
    for (QMdiSubWindow* w : frame_->Client()->subWindowList(QMdiArea::CreationOrder)) {
        auto* child = qobject_cast<MDIChild*>(w);
        if (!child || !child->Document()) continue;
        const std::string path = child->Document()->OpenedPath();
        // A document never saved has no file to open again.
        if (!NarvDesktopPathOk(path)) continue;
        NarvDesktopChild c;
        c.templateIndex = static_cast<int>(child->Document()->TemplateIndex());
        c.state = child->isMinimized()   ? NarvDesktopChild::kMinimized
                  : child->isMaximized() ? NarvDesktopChild::kMaximized
                                         : NarvDesktopChild::kNormal;
        const QRect g = child->geometry();
        c.left = g.x();
        c.top = g.y();
        c.width = g.width();
        c.height = g.height();
        c.path = path;
        if (w == active) desktop.active = static_cast<int>(desktop.children.size());
        desktop.children.push_back(std::move(c));
    }
    const QString file = DesktopPath();
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (!KoWriteFileAtomic(NarvToPath(file), NarvWriteDesktop(desktop)))
        NarvMessage(frame_, QStringLiteral("Unable to write desktop file."), QStringLiteral("File error"),
                    QMessageBox::Warning);
}

// A missing, unreadable or unparsable file gives one warning and leaves the current desktop
// untouched.
void narvApp::CmDeskRestore() {
    std::string text;
    const QString file = DesktopPath();
    QFileInfo info(file);
    if (!info.isFile() || !KoReadWholeFile(NarvToPath(file), text)) {
        NarvMessage(frame_, QStringLiteral("Unable to open desktop file."), QStringLiteral("Error"),
                    QMessageBox::Warning);
        return;
    }
    // The whole file is checked before anything of it is used.
    const std::optional<NarvDesktop> desktop = NarvReadDesktop(text);
    if (!desktop) {
        NarvMessage(frame_, QStringLiteral("Error reading desktop file."), QStringLiteral("Error"),
                    QMessageBox::Warning);
        return;
    }
    // Cancel on any question stops here, with every document still open and the frame unmoved.
    if (!docs_->CloseAll(true)) return;
    frame_->move(desktop->left, desktop->top);
    // A zero or negative size keeps the frame's current size; the position is applied either way.
    if (desktop->width > 0 && desktop->height > 0) frame_->resize(desktop->width, desktop->height);
    NarvDocument* activeDoc = nullptr;
    for (size_t i = 0; i < desktop->children.size(); ++i) {
        const NarvDesktopChild& c = desktop->children[i];
        NarvDocument* doc = docs_->FindDocument(c.path);
        // A file that can no longer be opened is skipped, yet i still counts it, so active keeps
        // naming the saved entry.
        if (!doc) doc = docs_->CreateDoc(static_cast<size_t>(c.templateIndex), c.path);
        MDIChild* child = doc ? frame_->ChildOf(doc) : nullptr;
        if (!child) continue;
        // The window is made normal before its geometry is set, so the saved rectangle is its
        // normal one, and only then is it minimized or maximized.
        child->showNormal();
        if (c.width > 0 && c.height > 0) child->setGeometry(c.left, c.top, c.width, c.height);
        if (c.state == NarvDesktopChild::kMinimized) child->showMinimized();
        if (c.state == NarvDesktopChild::kMaximized) child->showMaximized();
        if (static_cast<int>(i) == desktop->active) activeDoc = doc;
    }
    if (activeDoc) emit docs_->raiseRequested(activeDoc);
}

// The printer keeps its settings between prints while the default printer's name stays the same;
// after a change the next call starts from a fresh high-resolution printer.
QPrinter* narvApp::Printer() {
    const QString now = QPrinterInfo::defaultPrinterName();
    // Made anew for a new default printer, so the next print goes there.
    if (printer_ && now != printerDefault_) printer_.reset();
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printerDefault_ = now;
    }
    return printer_.get();
}

bool narvApp::PrintView(const NarvView* view, QPrinter& printer) {
    if (!view) return false;
    // printing_ is a count, so a print started from a preview leaves Printing true: the preview
    // makes it 1, the print 2, and after the print it is 1 again.
    ++printing_;
    const bool ok = APXPrintOut(&printer, view).Print();
    --printing_;
    return ok;
}

// The dialog edits the shared printer, so its choices carry over to later prints and previews; a
// failed print gives one warning.
void narvApp::CmPrint() {
    NarvView* view = frame_->ActiveView();
    if (!view) return;
    QPrinter* printer = Printer();
    QPrintDialog dialog(printer, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return;
    if (!PrintView(view, *printer))
        NarvMessage(frame_, QStringLiteral("Print Error"), QStringLiteral("Print"), QMessageBox::Warning);
}

void narvApp::CmPrintSetup() {
    QPageSetupDialog dialog(Printer(), frame_);
    dialog.exec();
}

void narvApp::CmPrintPreview() {
    NarvView* view = frame_->ActiveView();
    if (!view) return;
    ++printing_;
    // The preview's print action goes through Command, so it passes the enabled test and shows the
    // print dialog for the active view.
    PreviewWindow preview(
        Printer(), view, [this] { Command(kCmFilePrint); }, frame_);
    preview.exec();
    --printing_;
}

void narvApp::ArrangeIcons() {
    // The minimized windows in a row along the bottom of the client.
    int x = 0;
    const int bottom = frame_->Client()->viewport()->height();
    for (QMdiSubWindow* w : frame_->Client()->subWindowList(QMdiArea::CreationOrder)) {
        if (!w->isMinimized()) continue;
        // Windows go left to right in creation order, each resting on the bottom edge; with a
        // 600-pixel viewport and minimized windows 160 by 30, they land at (0, 570), (160, 570)
        // and so on.
        w->move(x, bottom - w->height());
        x += w->width();
    }
}
