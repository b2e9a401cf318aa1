// The main window's command line (the program's own and the lines a later
// start hands over) and the environment's command message.
#include <sys/stat.h>
#include <unistd.h>

#include <QPointer>
#include <optional>

#include "components/koresource.h"
#include "editors/common/koeditorstart.h"
#include "editors/common/qt/kocommandrun.h"
#include "editors/common/qt/koenvironment.h"
#include "editors/variables/model/kovarstrings.h"
#include "editors/variables/qt/kovarmainform.h"
#include "support/filestatus.h"

namespace KoVarEdt {

namespace {

// A name as a message shows it: "???" for an empty one.
std::string Shown(const std::string& name) {
    return name.empty() ? std::string("???") : name;
}

}  // namespace

bool TMainForm::ProcessCmdLine(int source, const Kovra::KoStringList* lines) {
    if (!lines || lines->Count() == 0) return false;
    const KoCommonSwitches switches = KoReadCommonSwitches(*lines);
    environment_ = switches.kovra;
    command_ = switches.command;
    closeAfterCommand_ = true;
    // Started for the command (the program's own arguments): nobody watches
    // the run, so its messages go to standard error.
    unattendedCommand_ = source == 1 && environment_ && command_ == "PRINT";
    std::optional<KoCommandRun> run;
    if (unattendedCommand_) run.emplace();
    bool result = false;
    // Only the first file argument counts; names keep their case.
    if (!switches.files.empty()) {
        const std::string& file = switches.files.front();
        if (environment_) {
            watchWanted_ = true;
            closeWatch_->Start();
        }
        if (environment_ && doc_.HasDocument() && KoSameFile(file, doc_.GetVarFileName())) {
            result = true;
            closeAfterCommand_ = false;
        } else if (!OpenCommandLineFile(file)) {
            result = true;  // the user kept the project at the save question
        }
    }
    UpdateActionStates();
    if (run && run->Lines() > 0) {
        // The project could not be opened: the run ends with status 1.
        KoCommandRun::Fail();
        return result;
    }
    if (environment_ && command_ == "PRINT") PostCommandMessage(kCommandPrint);
    return result;
}

bool TMainForm::OpenCommandLineFile(const std::string& file) {
    bool kept = false;
    Run([this, &kept] { kept = !doc_.CloseFile(); });
    if (kept) return false;
    const auto report = [&file] {
        Kovra::ResMessageBox(Kovra::ResFmtLoadStr(kMsgOpenFile, {Shown(file)}),
                             Kovra::kMbOk | Kovra::kMbIconError);
    };
    Run([&] {
        struct stat st {};
        if (stat(file.c_str(), &st) == 0) {
            // A file that is there but cannot be read is not taken for an
            // empty project (which a save would then write over it).
            if (access(file.c_str(), R_OK) != 0 || !doc_.OpenFile(file, true)) report();
        } else if (environment_) {
            // The environment's project files exist from now on.
            if (doc_.NewFile(file, false)) doc_.SaveFile(doc_.GetVarFileName(), false);
        } else {
            report();
        }
    });
    return true;
}

void TMainForm::PostCommandMessage(int command) {
    QPointer<TMainForm> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, command] {
            if (self) self->HandleCommandMessage(command);
        },
        Qt::QueuedConnection);
}

void TMainForm::HandleCommandMessage(int command) {
    std::optional<KoCommandRun> run;
    if (unattendedCommand_) run.emplace();
    if (command == kCommandPrint) {
        setWindowState(windowState() | Qt::WindowMinimized);
        BringToFront();
        bool confirmed = false;
        Run([this, &confirmed] { confirmed = dialogs_.setupPrinter(this, printer_.get()); });
        if (confirmed) Run([this] { ActionFilePrintExecute(); });
    }
    if (run && run->Lines() > 0) {
        KoCommandRun::Fail();
        return;
    }
    if (closeAfterCommand_) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    } else if (environment_) {
        KoEnvironmentFrame::Activate();
    }
}

}  // namespace KoVarEdt
