// The main window's build: the progress dialog, the development shell
// started as a process of its own, the frame watch of the timer, and the
// message list read back from the build's log.
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include "components/kofilefuncs.h"
#include "editors/common/kofilepaths.h"
#include "editors/source/model/kosrcbuild.h"
#include "editors/source/model/kosrcfile.h"
#include "editors/source/qt/kosrceditorform.h"
#include "editors/source/qt/kosrcmainform.h"
#include "editors/source/qt/kosrcmainformtexts.h"

namespace KoSrcEdt {

// --- the progress dialog

TCompileDialog::TCompileDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Text(kStrCompileCaption));
    // CustomizeWindowHint together with only WindowTitleHint keeps the title bar but drops the
    // system buttons, so the user cannot close the dialog while the build runs.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Text(kStrCompileFileLabel), this));
    labelFile_ = new QLabel(QStringLiteral("---"), this);
    row->addWidget(labelFile_, 1);
    layout->addLayout(row);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    layout->addWidget(progress_);
    timer_ = new QTimer(this);
    // The bar does not measure the build. It only shows life: one step per second, wrapping from
    // 100 back to 0.
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this,
            [this] { progress_->setValue(progress_->value() >= 100 ? 0 : progress_->value() + 1); });
    timer_->start();
}

void TCompileDialog::SetFileText(const std::string& text) {
    labelFile_->setText(KoToQString(text));
}

// --- the build

void TMainForm::MenuCompileFileClick() {
    TEditorForm* editor = ActiveEditor();
    // Building needs a named source. A modified source is saved first, and if the save fails the
    // build does not start.
    if (!editor || editor->GetFileName().empty()) return;
    if (editor->GetModified() && !SaveActiveEditor(false)) return;
    editor->CompileFile();
}

void TMainForm::StartShell(const std::vector<std::string>& arguments) {
    // A second request is ignored while a start is pending or a shell is running.
    if (buildPending_ || shell_) return;
    // The shell beside the program; no search along PATH.
    shellProgram_ = programDir_ + "narv32";
    // "narv32" is preferred and "narv" is the fallback. programDir_ is joined without a separator,
    // so it must end with one.
    if (!Kovra::IsRegularFile(shellProgram_)) shellProgram_ = programDir_ + "narv";
    shellArguments_ = arguments;
    buildPending_ = true;
    // The process is not started here but at the next timer tick, in TimerTimer.
    timer_->start();
}

void TMainForm::TimerTimer() {
    if (buildPending_) {
        buildPending_ = false;
        // Outside project mode, the timer is needed only for this start. In project mode it keeps
        // ticking for the frame watch.
        if (!projectMode_) timer_->stop();
        StarterBeforeStart();
        shell_ = new QProcess(this);
        shell_->setWorkingDirectory(KoToQString(programDir_));
        shell_->setProgram(KoToQString(shellProgram_));
        QStringList arguments;
        for (const std::string& argument : shellArguments_)
            arguments << KoToQString(argument);
        shell_->setArguments(arguments);
        // All three standard streams go to the null device. The build's messages are read back
        // from its log file in StarterFinished.
        shell_->setStandardInputFile(QProcess::nullDevice());
        shell_->setStandardOutputFile(QProcess::nullDevice());
        shell_->setStandardErrorFile(QProcess::nullDevice());
        connect(shell_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            // Only a failure to start ends the build here. Any other end arrives through finished.
            if (error == QProcess::FailedToStart) StarterError();
        });
        connect(shell_, &QProcess::finished, this, [this] { StarterFinished(); });
        shell_->start();
        return;
    }
    // A build that runs is waited for; the window closes at the tick after it.
    if (projectMode_ && !shell_ && frameExists_ && frameSight_.Gone(frameExists_)) KoCloseWhenNoBox(this);
}

void TMainForm::StarterBeforeStart() {
    // Without an active source, no dialog is shown and the window is not disabled. The shell still
    // starts.
    if (compileDialog_ || !ActiveEditor()) return;
    message_->clear();
    // The whole window is disabled so that no command runs until EndBuild enables it again.
    setEnabled(false);
    compileDialog_ = new TCompileDialog(this);
    compileDialog_->SetFileText(ActiveEditor()->GetFileName());
    // A display only: the dialog has no buttons and closes with the build.
    compileDialog_->show();
}

void TMainForm::EndBuild() {
    // Deleting a null dialog does nothing.
    delete compileDialog_;
    compileDialog_ = nullptr;
    if (shell_) {
        // The shell is disconnected first so that no later signal from it reaches the window and
        // ends the build twice. It is deleted through deleteLater because this may run inside one
        // of its own signals.
        shell_->disconnect(this);
        shell_->deleteLater();
        shell_ = nullptr;
    }
    // The trees are rebuilt, since the build may have changed the project.
    if (hooks_.buildTrees) hooks_.buildTrees();
    raise();
    setEnabled(true);
}

void TMainForm::StarterError() {
    EndBuild();
}

void TMainForm::StarterFinished() {
    EndBuild();
    message_->clear();
    // The log and make file names are kept for MessageDblClick, which resolves message paths
    // against them.
    readLog_.clear();
    readMakeFile_.clear();
    if (TEditorForm* editor = ActiveEditor()) {
        std::string log;
        if (!editor->GetLogName().empty() && ReadSourceFile(editor->GetLogName(), &log)) {
            readLog_ = editor->GetLogName();
            for (const std::string& argument : shellArguments_)
                if (argument.starts_with("-make=")) readMakeFile_ = argument.substr(6);
            QStringList lines;
            size_t start = 0;
            while (start < log.size()) {
                size_t end = log.find('\n', start);
                if (end == std::string::npos) end = log.size();
                size_t last = end;
                // The log is split on '\n', and one trailing '\r' is dropped from each line.
                // "a\r\nb\n" gives "a" and "b", with no empty line after the final newline.
                if (last > start && log[last - 1] == '\r') --last;
                lines << KoToQString(std::string_view(log).substr(start, last - start));
                start = end + 1;
            }
            message_->addItems(lines);
        }
    }
    // The marker is added even when there is no source or no log to read.
    message_->addItem(QStringLiteral("-EOF-"));
}

void TMainForm::MessageDblClick(int row) {
    // A row outside the list does nothing.
    if (row < 0 || row >= message_->count()) return;
    const XLogInfo info(KoFromQString(message_->item(row)->text()));
    const std::string source = MessageSourcePath(info.file, readLog_, readMakeFile_, projectDir_);
    // The line is highlighted in whichever source is active after the open attempt.
    if (!source.empty()) OpenFile(source, false);
    if (TEditorForm* editor = ActiveEditor()) editor->HighlightLine(info.line, info.column);
}

}  // namespace KoSrcEdt
