// The shell's application object: the documents and their main window, the
// build commands, the recently used files, the desktop, printing and the
// document that start-up opens.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include "shell/narvrecent.h"

class KoDecoratedMDIFrame;
class NarvBuildRunner;
class NarvDocManager;
class NarvDocument;
class NarvView;
class QPrinter;

// The recently used files, kept in section "MRU" of the shell's settings.
class KoMruApp {
public:
    explicit KoMruApp(int maxEntries);
    virtual ~KoMruApp();
    NarvMruList& Mru() { return list_; }

private:
    class Store : public NarvMruStore {
    public:
        std::optional<std::string> Read(const std::string& key) const override;
        void Write(const std::string& key, const std::string& value) override;

    private:
        mutable QSettings settings_;
    };
    Store store_;
    NarvMruList list_;
};

class narvApp : public QObject, public KoMruApp {
    Q_OBJECT

public:
    narvApp();
    ~narvApp() override;

    // Builds and shows the main window, then opens the message log of the
    // command line's last build when there was one.
    void Start(const std::string& pendingLog);

    KoDecoratedMDIFrame* MainWindow() const { return frame_; }
    NarvDocManager* DocManager() const { return docs_; }
    NarvBuildRunner* Runner() const { return runner_; }
    int Family() const { return family_; }

    // Opens a file as a document, or reads it again when it is open, and
    // brings its window to the top. An open document with unsaved changes
    // is read again only when its file changed and the user says so.
    NarvDocument* OpenDocument(const std::string& path);
    // The main window became active: documents whose files another program
    // changed are offered for reload (not while a build writes files).
    void WindowActivated();

    // The commands of menus, toolbar and accelerators.
    bool CommandEnabled(int id) const;
    void Command(int id);

    // The build commands on the current document.
    void CmMake();
    void CmAssembler();
    void CmPreprocessor();
    void CmCompiler();
    void CmFamily8() { family_ = 8; }
    void CmFamily16() { family_ = 16; }
    void CmHelp();

    // File Open after its dialog: opens `path` with template `index` and
    // records it in the recent files.
    NarvDocument* OpenFromDialog(const std::string& path, size_t index);
    // A recent-files entry was chosen.
    void CmFileSelected(int id);
    // Files dropped on the window, in the order of the drop.
    void FilesDropped(const QStringList& files);

    // The desktop file of this user, and its three commands.
    QString DesktopPath() const;
    void CmDeskClear();
    void CmDeskSave();
    void CmDeskRestore();

    // Prints the view to `printer` as the Print command does after its dialog.
    bool PrintView(const NarvView* view, QPrinter& printer);
    // The printer, made on first use and made anew when the system's default
    // printer changed.
    QPrinter* Printer();
    bool Printing() const { return printing_ > 0; }

private:
    void RunBuild(int command);
    // Saves the changed documents whose files a build of `path` reads; false
    // when a save failed (the build does not run).
    bool SaveProjectDocuments(int command, const std::string& path, const std::string& log);
    void BuildFinished(const QString& log);
    void CmFileNew();
    void CmFileOpen();
    void CmPrint();
    void CmPrintSetup();
    void CmPrintPreview();
    void ArrangeIcons();

    NarvDocManager* docs_;
    NarvBuildRunner* runner_;
    KoDecoratedMDIFrame* frame_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    QString printerDefault_;  // the default printer when the printer was made
    int printing_ = 0;
    int family_ = 8;
};
