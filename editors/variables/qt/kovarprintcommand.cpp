#include "editors/variables/qt/kovarprintcommand.h"

#include <memory>

#include "components/koresource.h"
#include "editors/variables/model/kovarstrings.h"
#include "editors/variables/qt/kovartextprinter.h"

namespace KoVarEdt {

namespace {

// Marks the command running for the scope of one print.
class RunningFlag {
public:
    explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunningFlag() { flag_ = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

private:
    bool& flag_;
};

}  // namespace

TPrintCommand::TPrintCommand(KoPrintPorts ports) : ports_(std::move(ports)) {
    if (!ports_.chooseReports) ports_.chooseReports = ExecPrintOptions;
}

int TPrintCommand::Run(KoVarDocument& doc, const std::string& varFileName, QWidget* parent) {
    if (running_) return 0;
    RunningFlag running(running_);
    title_ = PrintTitle(varFileName);
    const int mask = ports_.chooseReports(parent);
    if (mask == 0) return 0;
    QPrinter* printer = ports_.printer ? ports_.printer() : nullptr;
    if (!printer) return 0;

    TextPrinter textPrinter(printer);
    textPrinter.Title = title_;
    // A printer that cannot be measured prints with the last figures.
    if (const std::optional<KoPageMetrics> measured = textPrinter.Measure()) metrics_ = *measured;

    // The dialog goes with the command's scope, also when a report throws.
    std::unique_ptr<TDlgShowProgress> dialog = std::make_unique<TDlgShowProgress>(parent);
    progress_ = dialog.get();
    dialog->Start(Kovra::ResLoadStr(kStrPrintProgressCaption));
    lines_ = Kovra::KoStringList();
    bool complete = BuildPrintLines(doc, mask, lines_, *dialog) &&
                    PlacePageBreaks(lines_, metrics_.linesPerPage, *dialog);
    complete = complete && !dialog->Cancel();
    dialog.reset();
    progress_ = nullptr;
    if (!complete) return 0;
    return textPrinter.Print(lines_, metrics_);
}

}  // namespace KoVarEdt
