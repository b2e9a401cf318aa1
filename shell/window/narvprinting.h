// Printing a view and its print preview: APXPrintOut lays the view's lines
// out on the printer's pages; PreviewWindow shows one or two of those pages.
#pragma once

#include <QDialog>
#include <QFont>
#include <QRect>
#include <QStringList>
#include <functional>

#include "shell/narvprintlayout.h"

class NarvView;
class QAction;
class QLabel;
class QPainter;
class QPrinter;

class APXPrintOut {
public:
    APXPrintOut(QPrinter* printer, const NarvView* view);

    // Pages of the view's lines at the printer's page size (at least one).
    int PageCount() const;
    // Draws page `page` (from 1) in the printer's device pixels, the origin
    // at the top left of the printable area.
    void PaintPage(QPainter& painter, int page) const;
    // Prints the pages of the printer's range (all when none is set); false
    // when the printer could not start.
    bool Print() const;

    int LinesPerPage() const { return linesPerPage_; }

private:
    QPrinter* printer_;
    QStringList lines_;
    QFont font_;
    QRect area_;  // the printable area in device pixels
    int lineHeight_ = 1;
    int linesPerPage_ = 1;
};

class NarvPreviewArea;

class PreviewWindow : public QDialog {
    Q_OBJECT

public:
    // Shows the pages of `view` as `printer` would print them; `print`
    // prints the view (the Print button).
    PreviewWindow(QPrinter* printer, const NarvView* view, std::function<void()> print, QWidget* parent);
    ~PreviewWindow() override;

    const NarvPreviewPages& Pages() const { return pages_; }
    QString PageText() const;
    QAction* Button(int id) const;
    // The first page's place in the page area, and the area itself.
    QRect PageRect() const;
    QRect AreaRect() const;

private:
    void Update();

    APXPrintOut printout_;
    NarvPreviewPages pages_;
    NarvPreviewArea* area_;
    QLabel* pageText_;
    QAction* previous_;
    QAction* next_;
    QAction* one_;
    QAction* two_;
    QAction* print_;
    QAction* done_;
};
