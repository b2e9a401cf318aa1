// What every view of a shell document answers: its widget, the document's
// unsaved changes, writing them (commit) and reading the file again
// (revert), the commands it handles and the lines it prints.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include "shell/narvtemplates.h"

class NarvDocument;
class QWidget;

class NarvView {
public:
    explicit NarvView(NarvDocument* doc) : doc_(doc) {}
    virtual ~NarvView() = default;
    NarvView(const NarvView&) = delete;
    NarvView& operator=(const NarvView&) = delete;

    NarvDocument* Document() const { return doc_; }
    virtual QWidget* Widget() = 0;
    virtual NarvViewKind Kind() const = 0;
    // "Edit View", "List View", "Dump View".
    virtual const char* ViewName() const = 0;

    // The first load when the view is made; false when it failed (the
    // document has reported why) and the view is not valid.
    virtual bool Load() = 0;
    virtual bool IsDirty() const = 0;
    // Writes the view's changes to the document's file; `force` writes also
    // when nothing changed. False when writing failed (reported).
    virtual bool Commit(bool force) = 0;
    // Reads the document's file again (`clear`: empties the view instead).
    virtual bool Revert(bool clear) = 0;

    // The commands of the view (menu and toolbar ids) and whether each can run now.
    virtual bool Handles(int id) const = 0;
    virtual bool Enabled(int id) const { return Handles(id); }
    virtual void Command(int id) = 0;

    // The frame's caption for the document title.
    virtual QString Caption(const QString& title) const { return title; }
    // The lines a printout shows, and their font.
    virtual QStringList PrintLines() const = 0;
    virtual QFont PrintFont() const = 0;

private:
    NarvDocument* doc_;
};
