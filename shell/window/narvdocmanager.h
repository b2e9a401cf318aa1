// The document manager: makes a document and its view from a template,
// finds open documents by their file, saves and closes them, and leads a
// message line to its source.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/narvloglines.h"

class NarvDocument;
class QWidget;

class NarvDocManager : public QObject {
    Q_OBJECT

public:
    explicit NarvDocManager(QObject* parent = nullptr);
    ~NarvDocManager() override;

    // The open documents, oldest first.
    std::vector<NarvDocument*> Documents() const;
    // The open document of the file `path` (its own file or the file it was
    // opened from, compared by the file system's identity); null when none.
    NarvDocument* FindDocument(const std::string& path) const;

    // Makes a document of template `index` for `path` (empty: a new
    // document) with its view. Null when the file is open already (no second
    // document is made) or its view could not load it (reported).
    NarvDocument* CreateDoc(size_t index, const std::string& path);
    // Opens `path` with the template that takes its name; an open document
    // for the path is answered as it is.
    NarvDocument* OpenPath(const std::string& path);

    // The document whose window has the focus.
    NarvDocument* Current() const { return current_; }
    void SetCurrent(NarvDocument* doc);

    // Whether a document may close: a changed one asks to save first; false
    // when the user cancels or the save failed.
    bool CanClose(NarvDocument* doc);
    // Closes a document and its window without asking.
    void Close(NarvDocument* doc);
    // Closes every document, asking first for each changed one when `ask`;
    // false when one stays open.
    bool CloseAll(bool ask);
    // Forgets a document whose window is closing; it is deleted later.
    void Release(NarvDocument* doc);

    // File Save (a new document asks for a name) and Save As. A file that
    // another program changed since the document read or wrote it is written
    // over only when the user says so; false when not saved.
    bool Save(NarvDocument* doc);
    bool SaveAs(NarvDocument* doc, const std::string& path);
    // Asks for a name and saves under it; false when cancelled.
    bool SaveAsDialog(NarvDocument* doc);

    // Opens the source of a message line and puts the caret at its position.
    void JumpTo(const NarvJump& jump);

    // Brings an open document up to its file when another program changed
    // it: one without unsaved changes is read again, one with them only when
    // the user says so. True when the document was read again.
    bool Refresh(NarvDocument* doc);
    // Asks for each document whose file another program changed whether to
    // read it again (the window became active). No keeps the document's
    // text and is not asked again until the file changes once more.
    void OfferReloads();

    // Asks whether the listing of `input` may replace the file of its name,
    // which is no listing of it (a user's file). True for Yes.
    bool AskReplaceListing(const std::string& input);

    // Runs before the window's thread runs the build driver itself (a
    // listing); waits for a build that runs on the worker.
    std::function<void()> beforeToolRun;
    void BeforeToolRun() {
        if (beforeToolRun) beforeToolRun();
    }
    // The window that owns the manager's dialogs.
    QWidget* owner = nullptr;

signals:
    // A document and its view were made: its window is to be made.
    void viewCreated(NarvDocument* doc);
    // A document is to close: its window closes without asking.
    void closeRequested(NarvDocument* doc);
    // A document's window is to come to the top.
    void raiseRequested(NarvDocument* doc);
    // The documents or their state changed.
    void documentsChanged();

private:
    // Whether `doc` is one of the open documents.
    bool Holds(const NarvDocument* doc) const;
    // The reload question for a changed file; the version it shows counts as
    // seen, whatever the answer. True for Yes.
    bool AskReload(NarvDocument* doc);

    std::vector<std::unique_ptr<NarvDocument>> docs_;
    NarvDocument* current_ = nullptr;
    bool offering_ = false;  // the reload questions are being asked
};
