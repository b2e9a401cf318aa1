// A drop-down list of the colours of a palette: one item an entry, drawn as
// a rectangle of the entry's colour. It reads one palette section of a
// palette file (.kpf) once its file and section are set, or shows a palette
// the program gives it; until then it shows the stock default palette.
//
// Colours are numbers red + green*256 + blue*65536.
#pragma once

#include <QComboBox>
#include <cstdint>
#include <memory>
#include <string>

#include "components/kologpalette.h"
#include "components/kopalettecolor.h"
#include "support/koexport.h"

namespace Kovra {

class KO_EXPORT KoColorComboBox : public QComboBox, public KoPaletteHolder {
public:
    explicit KoColorComboBox(QWidget* parent = nullptr);
    ~KoColorComboBox() override;

    // The palette file and the section read from it; a new name reads the
    // palette again (ReadPalette), the same name does nothing.
    const std::string& IniFile() const { return iniFile_; }
    const std::string& IniSection() const { return iniSection_; }
    void SetIniFile(const std::string& file);
    void SetIniSection(const std::string& section);
    // Shows the palette of the section; nothing (the items stay) unless both
    // names are set and the file exists. Items are refilled without a
    // selection.
    void ReadPalette();

    // Shows a palette's colours; nothing for none or an empty one.
    void SetPaletteHandle(const KoLogPalette* palette);
    // Replaces the colours and the items (none selected); answers the count,
    // 0 for none.
    int SetPaletteEntries(int count, const KoPaletteEntry* entries);
    // Entries one by one: KoPaletteHolder.

    // The colour of item i; 0 when there is none.
    uint32_t GetColor(int index) const;
    // The colour of the selected item; 0 without a selection.
    uint32_t GetSelectedColor() const;
    // Selects the first item of exactly that colour; no such item leaves the
    // selection as it is.
    void SetSelectedColor(uint32_t color);

protected:
    void PaletteEntryChanged() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowPalette(const KoLogPalette& palette);

    std::string iniFile_;
    std::string iniSection_;
};

}  // namespace Kovra
