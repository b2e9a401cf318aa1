// The pages the variable page embeds in its lower pane (text list, bitmap
// list, colour table) and what they may ask of the page that hosts them.
// The host makes at most one lower page at a time through the Make...
// functions below; a null result means nothing to show, and the host then
// hides its lower pane.
#pragma once

#include <QString>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <string>

namespace KoVarEdt {

class KoVariable;
class TMainForm;

// The variable page as its lower page sees it.
class KoVarPageHost {
public:
    virtual ~KoVarPageHost() = default;
    // The variable shown, or none.
    virtual KoVariable* HostVariable() const = 0;
    // Asks the host to reload its rows later (a queued call): the lower page
    // changed the variable's parameters.
    virtual void PostReloadRows() = 0;
};

// A page in the lower pane. Its object name tells its kind: "FormTxtEdt",
// "FormBmpEdt" or "FormColorEdt".
class TVarLowerPage : public QWidget {
public:
    using QWidget::QWidget;
    // The host commits: the page applies its own pending in-place edit.
    virtual void CommitEdit() {}
    QTabWidget* PageControlEditors() const { return pages_; }

protected:
    // The page's one sheet, `name`, in a tab control with its tab below.
    QWidget* AddSheet(const char* name, const QString& caption) {
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        pages_ = new QTabWidget(this);
        pages_->setObjectName("PageControlEditors");
        pages_->setTabPosition(QTabWidget::South);
        outer->addWidget(pages_);
        auto* sheet = new QWidget(pages_);
        sheet->setObjectName(name);
        pages_->addTab(sheet, caption);
        return sheet;
    }

private:
    QTabWidget* pages_ = nullptr;
};

// Each makes the page, hands it the main window and the host and loads it;
// null when the page has nothing to show.
TVarLowerPage* MakeTextLowerPage(TMainForm* mainForm, KoVarPageHost* host, const std::string& listName,
                                 int listId, QWidget* parent);
TVarLowerPage* MakeBitmapLowerPage(TMainForm* mainForm, KoVarPageHost* host, const std::string& listName,
                                   int listId, int symbolList, const std::string& symbolListName,
                                   QWidget* parent);
TVarLowerPage* MakeColorLowerPage(TMainForm* mainForm, KoVarPageHost* host, KoVariable* variable,
                                  QWidget* parent);

}  // namespace KoVarEdt
