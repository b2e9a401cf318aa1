// The dialogs and questions of the world outside that the bitmap editor's
// main window asks, each one function, so that tests put their answers in
// their place. The defaults are Qt's dialogs; file names are the bytes of
// the file system.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPrinter;
class QWidget;

namespace KoBmpEdt {

class KoImage;

// A format Save As offers: its code, the bits it writes (0: the picture's
// own) and its filter text.
struct KoSaveFormat {
    int code;
    int bits;
    std::string text;
    std::string pattern;
};

// What the save dialog chose.
struct KoSaveChoice {
    std::string name;
    int format = 6;
    int bits = 0;
};

struct KoBmpDialogs {
    // The open dialog for pictures with its preview and file information
    // (title kStrOpenFile); none for Cancel.
    std::function<std::optional<std::string>(QWidget* parent)> chooseOpenName;
    // The save dialog (title kStrSaveAs) with the offered formats, asking
    // before it overwrites; none for Cancel.
    std::function<std::optional<KoSaveChoice>(QWidget* parent, const std::vector<KoSaveFormat>& formats,
                                              const std::string& start)>
        chooseSaveName;
    // The print dialog that sets up `printer`; false for Cancel.
    std::function<bool(QWidget* parent, QPrinter& printer)> runPrintDialog;
    // The printer set-up dialog.
    std::function<void(QWidget* parent, QPrinter& printer)> runPrinterSetup;
    // Whether the system has a printer.
    std::function<bool()> printersAvailable;
    // Whether the clipboard holds a picture that can be pasted.
    std::function<bool()> clipboardHasPicture;
};

// Qt's dialogs, the system's printers and clipboard.
KoBmpDialogs DefaultBmpDialogs();

// The formats Save As offers: in launcher mode one 1-bit BMP when the
// project's bitmaps have 1 bit, else an 8-bit and a 1-bit BMP; otherwise
// BMP at the picture's depth, at 1, 4, 8 and 24 bits, and the other formats.
std::vector<KoSaveFormat> SaveFormats(bool launcher, int bitsPerPixel);

}  // namespace KoBmpEdt
