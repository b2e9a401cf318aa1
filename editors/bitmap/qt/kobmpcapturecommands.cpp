/*
 * Routes the capture and scanner commands. Capture goes to RunCaptureCommand. Select and acquire
 * share one ScanRunner, which ScanRunnerOf finds among the main window's direct children by the
 * name "ScanRunner" or creates on first use.
 */
#include "editors/bitmap/qt/kobmpcapturecommands.h"

#include <QWidget>

#include "editors/bitmap/qt/kobmpdlgcapture.h"
#include "editors/bitmap/qt/kobmpscanrunner.h"

namespace KoBmpEdt {

void NewCaptureCommand(QWidget* mainWindow, const ImageSink& addImage) {
    RunCaptureCommand(mainWindow, addImage);
}

void ScannerSelectCommand(QWidget* mainWindow) {
    ScanRunnerOf(mainWindow).Select(mainWindow);
}

void ScannerAcquireCommand(QWidget* mainWindow, const ImageSink& addImage) {
    ScanRunnerOf(mainWindow).Acquire(mainWindow, addImage);
}

ScanRunner& ScanRunnerOf(QWidget* mainWindow) {
    QObject* found = mainWindow->findChild<QObject*>("ScanRunner", Qt::FindDirectChildrenOnly);
    if (auto* runner = dynamic_cast<ScanRunner*>(found)) return *runner;
    auto* runner = new ScanRunner(nullptr, mainWindow);
    // The lookup above matches on this name in later calls.
    runner->setObjectName("ScanRunner");
    return *runner;
}

}  // namespace KoBmpEdt
