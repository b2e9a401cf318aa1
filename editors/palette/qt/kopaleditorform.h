// A palette window: one palette as a grid of colour squares in a tab of the
// main window. A click shows the chosen entry's index and colour in the
// status bar; a double click changes the colour through the colour chooser
// (recorded as one change on the main window's undo stack); the pop-up menu
// offers the generators. The grid holds its own copy of the colours; every
// colour change is written back to the palette at once, and the whole grid
// is stored into the palette before a save and when the window closes.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QMenu;

namespace Kovra {
class KoPalette;
}

namespace KoPalEdt {

class KoPaletteData;
class TMainForm;

class TEditorForm : public QWidget {
public:
    using KoColorChooser = std::function<std::optional<uint32_t>(QWidget* parent, uint32_t color)>;

    // A window of the main window `mainWindow` (none: a window on its own,
    // without undo and pop-up menu), showing no palette yet.
    explicit TEditorForm(TMainForm* mainWindow = nullptr, QWidget* parent = nullptr);
    ~TEditorForm() override;

    TMainForm* MainWindow() const { return mainWindow_; }
    // The palette shown (owned by the palette table); null before SetPalette.
    KoPaletteData* Palette() const { return palette_; }

    // Shows a palette under a name: the grid takes its colours (loading
    // them), the window is named (SetName), the status bar filled. False
    // without a palette.
    bool SetPalette(const std::string& name, KoPaletteData* palette);
    // SetPalette under the wait cursor.
    bool SetPaletteWait(const std::string& name, KoPaletteData* palette);
    // Shows the palette again under its own name, after it was changed.
    bool ReloadPalette();
    // Copies the grid's colours into the palette; false without a palette or
    // when the grid has none.
    bool StorePalette();
    // Stores the colours and, when that worked, leaves the main window.
    bool CloseEditor();
    // The caption ("???" for an empty name); the palette takes it as its
    // name, and the main window makes the tab caption.
    bool SetName(const std::string& name);
    // The three status panels.
    void UpdateStatus();

    // A click on the grid: the status bar.
    void ColorGridClick();
    // A double click: the chosen colour through the colour chooser.
    void ColorGridDblClick();

    Kovra::KoPalette* ColorGrid() const { return colorGrid_; }
    QLabel* StatusPanel(int panel) const { return panels_.at(static_cast<size_t>(panel)); }
    QMenu* PopupMenu() const { return popupMenu_; }
    // The caption as Windows-1252 text.
    const std::string& Caption() const { return caption_; }
    // The colour dialog (Qt's by default).
    void SetColorChooser(KoColorChooser chooser) { chooseColor_ = std::move(chooser); }

private:
    TMainForm* mainWindow_;
    KoPaletteData* palette_ = nullptr;
    std::string caption_;
    Kovra::KoPalette* colorGrid_;
    std::array<QLabel*, 3> panels_{};
    QMenu* popupMenu_ = nullptr;
    KoColorChooser chooseColor_;
};

}  // namespace KoPalEdt
