// Helpers of the bitmap editor's window tests: private settings, the
// editor's string table, captured message boxes, and the main window
// offscreen with dialogs that answer what a test puts in.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStandardPaths>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/koresource.h"
#include "editors/bitmap/model/kobmpstrings.h"
#include "editors/bitmap/qt/kobmpmainwindow.h"
#include "editors/bitmap/qt/kobmppaintwindow.h"
#include "editors/common/qt/kosettings.h"
#include "tests/components/qt/qtapp.h"
#include "tests/kit/tempdir.h"

namespace bmpedtest {

// Records every box shown while it lives, answering from `answers` in turn
// (the last one again when they run out).
class BoxCapture {
public:
    explicit BoxCapture(std::vector<int> answers = {Kovra::kIdOk}) : answers_(std::move(answers)) {
        old_ = Kovra::ResSetMessageHandler([this](const std::string& text, unsigned) {
            texts.push_back(text);
            const size_t i = texts.size() - 1;
            return answers_.empty() ? Kovra::kIdOk : answers_[i < answers_.size() ? i : answers_.size() - 1];
        });
    }
    ~BoxCapture() { Kovra::ResSetMessageHandler(old_); }
    BoxCapture(const BoxCapture&) = delete;
    BoxCapture& operator=(const BoxCapture&) = delete;
    std::vector<std::string> texts;

private:
    std::vector<int> answers_;
    Kovra::KoMessageHandler old_;
};

// The main window on an offscreen display with private settings; its
// dialogs answer from the fields below.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        kotest::QtApp();
        QStandardPaths::setTestModeEnabled(true);
        Kovra::ResSetStringTable(KoBmpEdt::BitmapStringTable());
        Kovra::KoOpenSettings(KoEditorKind::Bitmap)->clear();
        window = std::make_unique<KoBmpEdt::TMainWindow>();
        KoBmpEdt::KoBmpDialogs& d = window->Dialogs();
        d.chooseOpenName = [this](QWidget*) { return openName; };
        d.chooseSaveName = [this](QWidget*, const std::vector<KoBmpEdt::KoSaveFormat>& formats,
                                  const std::string&) {
            offeredFormats = formats;
            std::optional<KoBmpEdt::KoSaveChoice> choice;
            if (!saveNames.empty()) {
                choice = saveNames.front();
                saveNames.erase(saveNames.begin());
            }
            return choice;
        };
        d.runPrintDialog = [this](QWidget*, QPrinter& printer) { return PreparePrinter(printer); };
        d.runPrinterSetup = [](QWidget*, QPrinter&) {};
        d.printersAvailable = [this] { return printers; };
        d.clipboardHasPicture = [this] { return clipboard; };
        window->resize(800, 600);
        window->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        Kovra::ResSetMessageHandler(nullptr);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool PreparePrinter(QPrinter& printer);

    // The call of a command line.
    void Execute(const std::vector<std::string>& args) {
        Kovra::KoStringList list;
        for (const std::string& a : args)
            list.Add(a);
        window->ExecuteCommand(0, &list);
        QCoreApplication::processEvents();
    }

    // A new tab with a bitmap of `bits` made in memory.
    KoBmpEdt::TPaintWindow* NewBitmap(int bits, int width = 8, int height = 4) {
        KoBmpEdt::TPaintWindow* w = window->AddPaintWindow();
        EXPECT_NE(w, nullptr);
        if (w) EXPECT_TRUE(KoBmpEdt::CreateSheet(w->Document(), width, height, 0xFFFFFF, bits));
        return w;
    }

    // The names of the menus of the menu bar shown.
    std::vector<std::string> VisibleMenus() const;

    KoTempDir dir;
    std::unique_ptr<KoBmpEdt::TMainWindow> window;
    std::optional<std::string> openName;
    std::vector<KoBmpEdt::KoSaveChoice> saveNames;
    std::vector<KoBmpEdt::KoSaveFormat> offeredFormats;
    std::string pdf;  // the print dialog prints into this file; empty: Cancel
    bool printers = true;
    bool clipboard = false;
};

}  // namespace bmpedtest
