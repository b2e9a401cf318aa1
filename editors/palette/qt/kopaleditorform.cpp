/*
 * Shows one palette in a window: a KoPalette grid over the colours of a KoPaletteData the window
 * does not own, a three-panel status bar and, when a main window is given, a pop-up menu of that
 * window's generator actions. SetPalette loads the grid from the palette and StorePalette writes
 * the grid back. A double click edits one entry through chooseColor_, writes the whole grid back
 * and pushes an undo item taken before the change. Without a main window, undo, tab captions and
 * the menu are skipped.
 */
#include "editors/palette/qt/kopaleditorform.h"

#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QVBoxLayout>
#include <exception>

#include "components/koresource.h"
#include "components/kowaitcursor.h"
#include "components/qt/kopalette.h"
#include "components/qt/koqtstring.h"
#include "editors/common/koeditorguard.h"
#include "editors/palette/model/kopalettedata.h"
#include "editors/palette/model/kopalettestatus.h"
#include "editors/palette/model/kopaletteundo.h"
#include "editors/palette/model/kopalstrings.h"
#include "editors/palette/qt/kopaldialogs.h"
#include "editors/palette/qt/kopalmainform.h"

namespace KoPalEdt {

TEditorForm::TEditorForm(TMainForm* mainWindow, QWidget* parent)
    : QWidget(parent), mainWindow_(mainWindow), chooseColor_(DefaultPalDialogs().chooseColor) {
    colorGrid_ = new Kovra::KoPalette(this);
    colorGrid_->SetBevelOuter(Kovra::boFrame);
    colorGrid_->EnableBackground(false);
    colorGrid_->SetRows(3);
    colorGrid_->SetCellAutoSize(true);
    colorGrid_->SetTabStop(true);
    QFont font = colorGrid_->font();
    font.setBold(true);
    font.setPixelSize(16);
    colorGrid_->setFont(font);
    colorGrid_->OnClick = [this](Kovra::KoPalette*) { ColorGridClick(); };
    colorGrid_->OnDblClick = [this](Kovra::KoPalette*) { ColorGridDblClick(); };
    setFocusProxy(colorGrid_);

    auto* bar = new QStatusBar(this);
    bar->setSizeGripEnabled(false);
    // Panels 0 and 1 (system and automatic) are 100 pixels wide and centred; panel 2, the entry
    // text, takes the remaining width with stretch 1.
    for (size_t i = 0; i < panels_.size(); ++i) {
        panels_[i] = new QLabel(bar);
        panels_[i]->setFrameShape(QFrame::Panel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        if (i < 2) {
            panels_[i]->setFixedWidth(100);
            panels_[i]->setAlignment(Qt::AlignCenter);
            bar->addWidget(panels_[i]);
        } else {
            panels_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            bar->addWidget(panels_[i], 1);
        }
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(colorGrid_, 1);
    layout->addWidget(bar);

    if (mainWindow_) {
        const TMainForm::KoPalActions& a = mainWindow_->Actions();
        popupMenu_ = new QMenu(this);
        QMenu* rebuild = popupMenu_->addMenu(KoToQString(PaletteText(kStrRebuildPalette)));
        rebuild->addAction(a.paletteCreateSystem);
        rebuild->addAction(a.paletteCreateOptimal);
        rebuild->addAction(a.paletteCreateEquable);
        rebuild->addSeparator();
        rebuild->addAction(a.paletteFromBitmap);
        popupMenu_->addSeparator();
        popupMenu_->addAction(a.paletteResize);
        popupMenu_->addSeparator();
        popupMenu_->addAction(a.paletteOptimize);
        colorGrid_->SetPopupMenu(popupMenu_);
        chooseColor_ = [this](QWidget* parent, uint32_t color) {
            return mainWindow_->Dialogs().chooseColor(parent, color);
        };
    }
    // No palette is set yet, so the panels show the status for a null palette.
    UpdateStatus();
}

TEditorForm::~TEditorForm() = default;

bool TEditorForm::SetPalette(const std::string& name, KoPaletteData* palette) {
    bool ok = false;
    if (palette) {
        // The handle is freed when this block ends, after the grid has been given it.
        const std::unique_ptr<Kovra::KoLogPalette> colors = palette->CreatePaletteHandle();
        colorGrid_->SetPalette(colors.get());
        palette_ = palette;
        SetName(name);
        ok = true;
    }
    // This runs even for a null palette, so a failed call still refreshes the panels; palette_
    // keeps its previous value in that case.
    UpdateStatus();
    return ok;
}

bool TEditorForm::SetPaletteWait(const std::string& name, KoPaletteData* palette) {
    Kovra::KoWaitCursor wait;
    return SetPalette(name, palette);
}

bool TEditorForm::ReloadPalette() {
    if (!palette_) return false;
    Kovra::KoWaitCursor wait;
    return SetPalette(palette_->Name(), palette_);
}

bool TEditorForm::StorePalette() {
    if (!palette_) return false;
    try {
        // The wait cursor lives inside the try block, so it is gone before any error box is shown.
        Kovra::KoWaitCursor wait;
        return palette_->SetFromPalette(colorGrid_->Palette());
    } catch (const std::exception&) {
        // The window stays open with its colours; the user learns why.
        Kovra::ResMessageBox(KoEditorFailureText(), Kovra::kMbOk | Kovra::kMbIconError);
        return false;
    }
}

bool TEditorForm::CloseEditor() {
    // A failed store returns false so the caller can stop the close. RemoveEditorWindow destroys
    // this window, so nothing after it may touch members.
    if (!StorePalette()) return false;
    if (mainWindow_) mainWindow_->RemoveEditorWindow(this);
    return true;
}

bool TEditorForm::SetName(const std::string& name) {
    // caption_ is fixed first so the window title, the palette name and the tab caption all get
    // the same text.
    caption_ = name.empty() ? "???" : name;
    setWindowTitle(KoToQString(caption_));
    if (palette_) palette_->SetName(caption_);
    if (mainWindow_) mainWindow_->SetEditorCaption(this, caption_);
    return true;
}

void TEditorForm::UpdateStatus() {
    const int index = colorGrid_->Selection();
    uint32_t color = 0;
    // The entry is read only for a selection index of 0 or more; a failed read gives nullopt
    // rather than colour 0.
    const bool readable = index >= 0 && colorGrid_->GetPaletteEntry(index, color);
    const KoPaletteStatus status =
        PaletteStatusTexts(palette_, index, readable ? std::optional<uint32_t>(color) : std::nullopt);
    panels_[0]->setText(KoToQString(status.system));
    panels_[1]->setText(KoToQString(status.automatic));
    panels_[2]->setText(KoToQString(status.entry));
}

void TEditorForm::ColorGridClick() {
    UpdateStatus();
}

void TEditorForm::ColorGridDblClick() {
    if (!CanEditColor(palette_)) return;
    const int index = colorGrid_->Selection();
    uint32_t old = 0;
    if (index < 0 || !colorGrid_->GetPaletteEntry(index, old)) return;
    const std::optional<uint32_t> chosen = chooseColor_ ? chooseColor_(this, old) : std::nullopt;
    // Only the low 24 bits count: for example 0xFF0000FF becomes 0x0000FF, and if that equals the
    // old entry nothing is changed or recorded.
    if (!chosen || (*chosen & 0xFFFFFFu) == old) return;

    // The item copies the palette before the grid changes, so Undo brings the old colour back; it
    // must be made before the write-back below.
    std::unique_ptr<KoUndoItem> item = mainWindow_ ? mainWindow_->PaletteChangeItem(palette_) : nullptr;
    colorGrid_->SetPaletteEntry(index, *chosen & 0xFFFFFFu);
    // The whole grid is written back, not just the one entry.
    palette_->SetFromPalette(colorGrid_->Palette());
    if (mainWindow_) mainWindow_->PushUndo(std::move(item));
    UpdateStatus();
}

}  // namespace KoPalEdt
