// What the user sees of the shell: the main window (KoDecoratedMDIFrame)
// with its menus, toolbar and status bar, the MDI client that holds the
// document windows (MDIClient), one MDIChild per view, and the About box.
#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <memory>

#include "shell/narvtemplates.h"

class NarvDocument;
class NarvView;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class narvApp;
class QTimer;
namespace Kovra {
class KoLockKeyReader;
}

// The window of one view; its caption is the view's document title.
class MDIChild : public QMdiSubWindow {
    Q_OBJECT

public:
    MDIChild(narvApp* app, NarvDocument* doc);
    NarvDocument* Document() const { return doc_.data(); }
    // Closes without asking to save.
    void CloseWithoutAsking();
    void UpdateCaption();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    narvApp* app_;
    QPointer<NarvDocument> doc_;  // null once the document is released
    bool force_ = false;
};

// The client area: holds the document windows and takes dropped files.
class MDIClient : public QMdiArea {
    Q_OBJECT

public:
    explicit MDIClient(QWidget* parent);

signals:
    void filesDropped(const QStringList& files);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

class KoDecoratedMDIFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit KoDecoratedMDIFrame(narvApp* app);
    ~KoDecoratedMDIFrame() override;

    MDIClient* Client() const { return client_; }
    // Cascades the document windows at a usable size, each inside the client.
    void Cascade();
    // Moves and shrinks a document window so that it lies inside the client.
    void FitInside(QMdiSubWindow* child) const;
    // The action of a command id (menus, toolbar, accelerators); null when none.
    QAction* Action(int id) const { return actions_.value(id); }
    // The document window of `doc`; null when it has none.
    MDIChild* ChildOf(const NarvDocument* doc) const;
    // The view of the active document window; null when none is active.
    NarvView* ActiveView() const;
    // The text of the status bar's caret field.
    QString StatusText() const;

    // Brings the active view's menus and accelerators into the main menu.
    void UpdateMenus();
    // Enables each command as the application says, and sets the status text.
    void UpdateCommands();
    // A build runs (`what` names it) or ended (empty).
    void ShowBuild(const QString& what);
    // What the status bar says of a running build; empty when none runs.
    QString BuildText() const;
    // Shows the states of the lock keys (on an X display; elsewhere none is lit).
    void UpdateModes();
    // Whether the mode indicator `index` is lit: 0 Caps Lock, 1 Num Lock,
    // 2 Scroll Lock, 3 Overtype (the active edit view overwrites).
    bool ModeLit(int index) const;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QAction* MakeAction(int id, const QString& text, bool icon = false);
    void BuildMenus();
    void BuildToolBar();
    void FillRecentFiles();
    void SetShortcuts(NarvViewKind kind, bool active);

    narvApp* app_;
    MDIClient* client_;
    QMap<int, QAction*> actions_;
    QMenu* fileMenu_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QList<QMenu*> editViewMenus_;
    QList<QMenu*> listViewMenus_;
    QList<QMenu*> dumpViewMenus_;
    QList<QAction*> recentActions_;
    QAction* exitAction_ = nullptr;
    QLabel* caret_ = nullptr;
    QLabel* buildText_ = nullptr;
    QProgressBar* buildBusy_ = nullptr;
    QLabel* modes_[4] = {};  // Caps Lock, Num Lock, Scroll Lock, Overtype
    std::unique_ptr<Kovra::KoLockKeyReader> lockKeys_;
    QTimer* modeTimer_ = nullptr;
    int menuKind_ = -2;
};

// The About box: the program's name, version and copyright.
class AboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit AboutDlg(QWidget* parent);
};
