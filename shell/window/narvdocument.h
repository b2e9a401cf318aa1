// The shell's documents: a file shown by one view. A plain document reads
// and writes its file; the listing documents (ObjDoc, BinDoc) show the
// listing that the build driver makes of an object file, library or image.
#pragma once

#include <QObject>
#include <QString>
#include <string>
#include <string_view>

#include "shell/narvlisting.h"
#include "shell/narvtemplates.h"
#include "support/filestatus.h"

class NarvView;
class NarvDocManager;

class NarvDocument : public QObject {
    Q_OBJECT

public:
    NarvDocument(NarvDocManager* manager, size_t templateIndex, std::string path);
    ~NarvDocument() override;

    NarvDocManager* Manager() const { return manager_; }
    size_t TemplateIndex() const { return template_; }
    const NarvTemplate& Template() const { return NarvTemplateAt(template_); }

    // The file the view reads and writes; empty for a new document.
    const std::string& Path() const { return path_; }
    bool HasPath() const { return !path_.empty(); }
    // The file the user opened: what the recent files and the desktop keep.
    virtual std::string OpenedPath() const { return path_; }
    // The name the frame shows.
    QString Title() const { return title_; }
    // A new name for the document (Save As).
    virtual void SetPath(const std::string& path);

    // Prepares what the view reads: a listing document makes its listing.
    // False when there is nothing to read (the user kept a file the listing
    // would have replaced).
    virtual bool Prepare() { return true; }

    // Reading and writing the file, reporting failures through the
    // document's error display. Writes are whole and atomic. Both note the
    // version of the file the document now holds.
    enum class ReadResult { kOk, kCannotOpen, kReadError };
    ReadResult ReadBytes(std::string& out);
    bool WriteBytes(std::string_view bytes);

    // The version of the file that the document read or wrote last. A view
    // that reads or writes the file itself notes it: before a read, so that
    // a change during the read shows later, and after a write.
    void NoteFileVersion();
    // Whether another program changed the file since then: it exists and is
    // not the version noted.
    bool ChangedOnDisk() const;
    // Forgets the version noted: the file counts as changed until the
    // document reads or writes it again, so a save asks first.
    void ForgetFileVersion() { version_ = KoFileStatus(); }

    // The view; its widget belongs to the window that shows it.
    NarvView* View() const { return view_; }
    void SetView(NarvView* view) { view_ = view; }

    bool IsDirty() const;
    bool Commit(bool force);
    // Reads the file again (a listing document makes its listing anew).
    bool Revert(bool clear);

    // The document error display: a message box captioned with the title.
    void PostError(const QString& text) const;
    // Posts the error of a failed read; true for a read that went well.
    bool ReportRead(ReadResult result) const;
    // A view tells that its changes or its caret moved.
    void NotifyChanged() { emit changed(); }

signals:
    void changed();
    void titleChanged();

protected:
    void SetTitle(const QString& title);
    std::string path_;

private:
    NarvDocManager* manager_;
    size_t template_;
    QString title_;
    NarvView* view_ = nullptr;
    KoFileStatus version_;
};

// Shows the listing of its input; the listing is made anew at every read,
// always of the file the user opened, and saving writes the listing only.
// A file of the listing's name that is no listing of the input is replaced
// only when the user says so.
class NarvListingDoc : public NarvDocument {
    Q_OBJECT

public:
    NarvListingDoc(NarvDocManager* manager, size_t templateIndex, std::string input, NarvListingKind kind);
    std::string OpenedPath() const override { return input_.empty() ? path_ : input_; }
    void SetPath(const std::string& path) override;
    bool Prepare() override;

private:
    std::string input_;
    NarvListingKind kind_;
};

// An object file or library ("/o").
class ObjDoc : public NarvListingDoc {
    Q_OBJECT

public:
    ObjDoc(NarvDocManager* manager, size_t templateIndex, std::string input)
        : NarvListingDoc(manager, templateIndex, std::move(input), NarvListingKind::kObject) {}
};

// A download image ("/b").
class BinDoc : public NarvListingDoc {
    Q_OBJECT

public:
    BinDoc(NarvDocManager* manager, size_t templateIndex, std::string input)
        : NarvListingDoc(manager, templateIndex, std::move(input), NarvListingKind::kImage) {}
};
