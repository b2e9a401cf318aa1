// The main window's capture and scanner commands: New > Capture..., New >
// From Scanner..., Scanner Select... and Scanner Acquire.... Each picture
// goes to `addImage`, which makes it a new tab.
#pragma once

#include <functional>

#include "editors/bitmap/model/koimage.h"

class QWidget;

namespace KoBmpEdt {

class ScanRunner;

using ImageSink = std::function<void(KoImage&&)>;

void NewCaptureCommand(QWidget* mainWindow, const ImageSink& addImage);
void ScannerSelectCommand(QWidget* mainWindow);
void ScannerAcquireCommand(QWidget* mainWindow, const ImageSink& addImage);

// The scanner of a main window: made on first use, it lives with the window
// and keeps the selected device.
ScanRunner& ScanRunnerOf(QWidget* mainWindow);

}  // namespace KoBmpEdt
