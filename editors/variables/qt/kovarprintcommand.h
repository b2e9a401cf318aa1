// File > Print of the variable editor as one command object the main window
// owns: the print options, the page figures of the printer, the reports
// under an application-modal progress dialog, the page breaks and the text
// printer. The printout's lines and the page figures are kept from one print
// to the next. While a print runs, a second one (a menu command, the command
// line's print message) does nothing, so that nothing frees what the
// running one holds.
#pragma once

#include <QPointer>
#include <functional>
#include <string>

#include "components/kostringlist.h"
#include "editors/variables/model/kovarprint.h"
#include "editors/variables/qt/kovarprintdialogs.h"

class QPrinter;
class QWidget;

namespace KoVarEdt {

class KoVarDocument;

// What the print command asks of the world; tests put their answers here.
struct KoPrintPorts {
    // The print options over the window; the reports chosen, 0 for Cancel
    // or none. Default: TDlgPrintOptions.
    std::function<int(QWidget* parent)> chooseReports;
    // The printer to print on (the application's current one), not owned;
    // none: there is no printer and nothing is printed.
    std::function<QPrinter*()> printer;
};

class TPrintCommand {
public:
    explicit TPrintCommand(KoPrintPorts ports = {});

    // File > Print for the document whose variable file is `varFileName`:
    // the number of pages printed; 0 when nothing was (Cancel in either
    // dialog, no report chosen, no printer) or while a print runs already.
    int Run(KoVarDocument& doc, const std::string& varFileName, QWidget* parent = nullptr);

    bool Running() const { return running_; }
    // The progress dialog while the reports are built; none otherwise.
    TDlgShowProgress* Progress() const { return progress_.data(); }
    // The lines of the last printout with their flags, its title and the
    // page figures used.
    const Kovra::KoStringList& Lines() const { return lines_; }
    const std::string& Title() const { return title_; }
    const KoPageMetrics& Metrics() const { return metrics_; }

private:
    KoPrintPorts ports_;
    bool running_ = false;
    QPointer<TDlgShowProgress> progress_;
    Kovra::KoStringList lines_;
    std::string title_;
    KoPageMetrics metrics_;
};

}  // namespace KoVarEdt
