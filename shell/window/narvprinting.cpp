/*
 * Prints a view's lines and shows them in a print preview. APXPrintOut reads the view's lines and
 * font once, when it is built. It sizes the font in printer pixels and splits the lines into pages
 * of linesPerPage_ lines each. PaintPage draws one page and serves both Print, which draws on the
 * printer, and NarvPreviewArea, which draws the same page scaled into a screen rectangle.
 * PreviewWindow owns the printout and a NarvPreviewPages. Each toolbar action changes the shown
 * pages and then calls Update, which refreshes the buttons, the page text and the page area.
 */
#include "shell/window/narvprinting.h"

#include <QActionGroup>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

#include "shell/window/narvview.h"

namespace {

// Preview toolbar ids.
enum {
    // Each id is stored as its action's data so that Button can find the action; kPageText is set
    // as a property on the label, so Button never returns it.
    kPrevious = 24500,
    kNext = 24501,
    kOnePage = 24502,
    kTwoPages = 24503,
    kPageText = 24504,
    kPrint = 24337,
    kDone = 24505
};

}  // namespace

APXPrintOut::APXPrintOut(QPrinter* printer, const NarvView* view) : printer_(printer) {
    lines_ = view->PrintLines();
    const int dpi = printer_->resolution();
    // QPrinter's painter origin is the top left of the printable area, so moving the rectangle to
    // 0,0 makes it match that origin.
    area_ = printer_->pageLayout().paintRectPixels(dpi);
    area_.moveTo(0, 0);
    font_ = view->PrintFont();
    // Sizes in the printer's pixels, so that the preview scales text as the page.
    const qreal points = font_.pointSizeF() > 0 ? font_.pointSizeF() : 10.0;
    // Points become pixels at the printer's resolution: 10 pt at 600 dpi gives 10*600/72 + 0.5 =
    // 83.8, which becomes 83 px. The max keeps very small fonts from reaching 0.
    font_.setPixelSize(std::max(1, static_cast<int>(points * dpi / 72.0 + 0.5)));
    const QFontMetrics metrics(font_);
    lineHeight_ = std::max(1, metrics.lineSpacing());
    // If the area is 6000 px high and lines are 100 px apart, a page holds 60 lines; a font taller
    // than the page still gives one line per page.
    linesPerPage_ = std::max(1, area_.height() / lineHeight_);
}

int APXPrintOut::PageCount() const {
    return NarvPageCount(static_cast<size_t>(lines_.size()), static_cast<size_t>(linesPerPage_));
}

void APXPrintOut::PaintPage(QPainter& painter, int page) const {
    const NarvPageLines part =
        NarvLinesOfPage(static_cast<size_t>(lines_.size()), static_cast<size_t>(linesPerPage_), page);
    painter.save();
    painter.setFont(font_);
    painter.setPen(Qt::black);
    // The clip stops long lines from drawing past the printable area.
    painter.setClipRect(area_);
    const int ascent = QFontMetrics(font_).ascent();
    for (size_t i = 0; i < part.count; ++i)
        painter.drawText(0, static_cast<int>(i) * lineHeight_ + ascent,
                         lines_[static_cast<qsizetype>(part.first + i)]);
    painter.restore();
}

bool APXPrintOut::Print() const {
    int first = 1;
    int last = PageCount();
    // A to-page of 0 means no upper limit, so printing runs to the last page; a from-page beyond
    // PageCount leaves the loop empty.
    if (printer_->printRange() == QPrinter::PageRange && printer_->fromPage() > 0) {
        first = std::max(first, printer_->fromPage());
        last = std::min(last, printer_->toPage() > 0 ? printer_->toPage() : last);
    }
    QPainter painter;
    if (!painter.begin(printer_)) return false;
    for (int page = first; page <= last; ++page) {
        // begin already opened the first sheet, so newPage is only called between pages.
        if (page != first) printer_->newPage();
        PaintPage(painter, page);
    }
    return painter.end();
}

// The pages of a preview on the workspace colour.
class NarvPreviewArea : public QWidget {
public:
    NarvPreviewArea(QPrinter* printer, const APXPrintOut* printout, const NarvPreviewPages* pages,
                    QWidget* parent)
        : QWidget(parent), printer_(printer), printout_(printout), pages_(pages) {
        setMinimumSize(300, 300);
        setAutoFillBackground(true);
        QPalette p = palette();
        // The Dark role fills the background behind the white pages.
        p.setColor(QPalette::Window, p.color(QPalette::Dark));
        setPalette(p);
    }

    // The first page's place: 15 units from the left and top; its height
    // follows the client down to 15 units above its bottom when the client
    // is relatively lower than the page, else its width follows the client.
    QRect PageRect() const {
        const QRect paper = printer_->pageLayout().fullRectPixels(printer_->resolution());
        const double pw = std::max(paper.width(), 1), ph = std::max(paper.height(), 1);
        const int cw = width(), ch = height();
        int w, h;
        // For A4 portrait (ratio 0.707) in a 400 by 500 client, 500 is not below 283, so the width
        // follows: w = 370 and h = 370*1.414*0.95 = 497. The fit step below then scales both by
        // 470/497, giving about 349 by 470.
        if (ch < std::min(pw, ph) / std::max(pw, ph) * cw) {
            h = ch - 30;
            w = static_cast<int>(h * pw / ph * 0.95);
        } else {
            w = cw - 30;
            h = static_cast<int>(w * ph / pw * 0.95);
        }
        if (pages_->TwoPages()) {
            // Two pages side by side, 30 units apart, at the same height.
            const int half = (cw - 60) / 2;
            if (w > half) {
                w = half;
                h = static_cast<int>(w * ph / pw);
            }
        }
        // The whole page is shown: shrunk to the client where it would run over.
        const double fit = std::min({1.0, (ch - 30) / static_cast<double>(std::max(h, 1)),
                                     (pages_->TwoPages() ? (cw - 60) / 2.0 : cw - 30.0) / std::max(w, 1)});
        if (fit < 1.0) {
            w = static_cast<int>(w * fit);
            h = static_cast<int>(h * fit);
        }
        // The 10-unit minimum still gives a visible sheet when the client is tiny.
        return QRect(15, 15, std::max(w, 10), std::max(h, 10));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect first = PageRect();
        DrawPage(painter, first, pages_->First());
        if (pages_->TwoPages()) DrawPage(painter, first.translated(first.width() + 30, 0), pages_->Second());
    }

private:
    void DrawPage(QPainter& painter, const QRect& target, int page) const {
        painter.fillRect(target, Qt::white);
        painter.setPen(Qt::black);
        painter.drawRect(target.adjusted(0, 0, -1, -1));
        // A page number below 1 means there is nothing to show, so only the blank framed sheet is
        // drawn.
        if (page < 1) return;
        const int dpi = printer_->resolution();
        const QRect paper = printer_->pageLayout().fullRectPixels(dpi);
        const QRect paint = printer_->pageLayout().paintRectPixels(dpi);
        painter.save();
        // Viewport and window map the full paper onto the target rectangle. Translating by the
        // printable area's corner then puts PaintPage's origin where it falls on paper, so the
        // margins appear at preview scale.
        painter.setViewport(target);
        painter.setWindow(paper);
        painter.translate(paint.topLeft());
        printout_->PaintPage(painter, page);
        painter.restore();
    }

    QPrinter* printer_;
    const APXPrintOut* printout_;
    const NarvPreviewPages* pages_;
};

PreviewWindow::PreviewWindow(QPrinter* printer, const NarvView* view, std::function<void()> print,
                             QWidget* parent)
    : QDialog(parent), printout_(printer, view), pages_(printout_.PageCount()) {
    setWindowTitle(QStringLiteral("Print Preview"));
    auto* bar = new QToolBar(this);
    previous_ = bar->addAction(QStringLiteral("Previous page"));
    next_ = bar->addAction(QStringLiteral("Next page"));
    bar->addSeparator();
    one_ = bar->addAction(QStringLiteral("One page"));
    two_ = bar->addAction(QStringLiteral("Two pages"));
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (QAction* a : {one_, two_}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    one_->setChecked(true);
    bar->addSeparator();
    pageText_ = new QLabel(this);
    pageText_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pageText_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The label is ten digits wide so it keeps its width as the page text changes.
    pageText_->setMinimumWidth(pageText_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10);
    bar->addWidget(pageText_);
    bar->addSeparator();
    print_ = bar->addAction(QStringLiteral("Print"));
    bar->addSeparator();
    done_ = bar->addAction(QStringLiteral("Done"));
    previous_->setData(kPrevious);
    next_->setData(kNext);
    one_->setData(kOnePage);
    two_->setData(kTwoPages);
    print_->setData(kPrint);
    done_->setData(kDone);
    pageText_->setProperty("id", kPageText);

    area_ = new NarvPreviewArea(printer, &printout_, &pages_, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(area_, 1);
    resize(640, 720);

    // The page buttons move the shown pages, then the buttons and the text follow.
    const std::pair<QAction*, void (NarvPreviewPages::*)()> moves[] = {
        {previous_, &NarvPreviewPages::Previous},
        {next_, &NarvPreviewPages::Next},
        {one_, &NarvPreviewPages::OnePage},
        {two_, &NarvPreviewPages::TwoPage}};
    // Each lambda captures its own member pointer, and Update runs after every move.
    for (const auto& [action, move] : moves)
        connect(action, &QAction::triggered, this, [this, move = move] {
            (pages_.*move)();
            Update();
        });
    // The check skips an empty std::function, because calling one throws.
    connect(print_, &QAction::triggered, this, [print] {
        if (print) print();
    });
    connect(done_, &QAction::triggered, this, &QDialog::reject);
    // Two pages side by side only for pages at least as high as wide.
    const QRect paper = printer->pageLayout().fullRectPixels(printer->resolution());
    // For landscape paper Two pages stays disabled, and One page is left checked.
    two_->setEnabled(paper.height() >= paper.width());
    Update();
}

PreviewWindow::~PreviewWindow() = default;

QRect PreviewWindow::PageRect() const {
    return area_->PageRect();
}

QRect PreviewWindow::AreaRect() const {
    return area_->rect();
}

QString PreviewWindow::PageText() const {
    return pageText_->text();
}

QAction* PreviewWindow::Button(int id) const {
    // This is a linear search over the six actions by their stored id; an unknown id returns null.
    for (QAction* a : {previous_, next_, one_, two_, print_, done_})
        if (a->data().toInt() == id) return a;
    return nullptr;
}

void PreviewWindow::Update() {
    // Update also runs at the end of the constructor, so the buttons and the text match the first
    // pages before any click.
    previous_->setEnabled(pages_.CanPrevious());
    next_->setEnabled(pages_.CanNext());
    pageText_->setText(QString::fromStdString(pages_.Text()));
    area_->update();
}
