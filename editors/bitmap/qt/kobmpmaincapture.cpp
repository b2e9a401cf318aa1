// The main window's capture and scanner commands: each picture becomes a
// new untitled bitmap in a new tab.
#include "components/kowaitcursor.h"
#include "editors/bitmap/model/kobmpdocument.h"
#include "editors/bitmap/qt/kobmpcapturecommands.h"
#include "editors/bitmap/qt/kobmpmainwindow.h"
#include "editors/bitmap/qt/kobmppaintwindow.h"

namespace KoBmpEdt {

namespace {

// A new tab holding `picture`; a picture it cannot take closes the tab again.
void AddPicture(TMainWindow* window, const KoImage& picture) {
    Kovra::KoWaitCursor cursor;
    if (TPaintWindow* paint = window->AddPaintWindow()) {
        if (!SetSheetBitmap(paint->Document(), picture)) window->ClosePaintWindow(paint);
    }
    window->UpdateView();
}

}  // namespace

void TMainWindow::NewCaptureClick(int) {
    NewCaptureCommand(this, [this](KoImage&& picture) { AddPicture(this, picture); });
}

void TMainWindow::MainMenuTwainSelectClick(int) {
    ScannerSelectCommand(this);
}

void TMainWindow::MainMenuTwainAcquireClick(int) {
    ScannerAcquireCommand(this, [this](KoImage&& picture) { AddPicture(this, picture); });
}

}  // namespace KoBmpEdt
