#include "editors/palette/model/kopalstrings.h"

namespace KoPalEdt {

const std::vector<Kovra::KoResString>& PaletteStringTable() {
    static const std::vector<Kovra::KoResString> table = {
        {1, "Unable to create file '%s'!"},
        {2, "Unable to open file '%s'!"},
        {3, "Unable to create window (Editor)!"},
        {4, "The file '%s' was modified! Do you want to save the changes?"},
        {5, "Unable to write the file '%s'!"},
        {6, "The label '%s' is already used in the project or contain special signs and was changed to '%s'!"
            "\n\nDo you accept the new label?"},
        {7, "Do you really want to delete all groups and palettes of the project '%s'?"},
        {8, "Do you really want to delete the group '%s' and all items of the group?"},
        {9, "Do you really want to delete the palette '%s'?"},
        {10, "Unable to open file '%s' or the bitmap contain no color palette!"},
        {100, "&File"},
        {101, "&New"},
        {102, "&Open..."},
        {103, "&Reopen"},
        {104, "&Save"},
        {105, "Save &As..."},
        {106, "&Close"},
        {107, "C&lose All"},
        {108, "&Print"},
        {109, "Print &Setup..."},
        {110, "&Exit"},
        {111, "&Edit"},
        {112, "&Undo"},
        {114, "Cu&t"},
        {115, "&Copy"},
        {116, "&Paste"},
        {117, "&Delete"},
        {118, "E&xtra"},
        {119, "&Rebuild Palette"},
        {120, "&New Item..."},
        {121, "&Rename"},
        {122, "&System"},
        {123, "&Optimal"},
        {124, "&Equable"},
        {125, "&Optimize Palette"},
        {126, "Re&size..."},
        {127, "From &Bitmap..."},
        {142, "&Help"},
        {143, "&About..."},
        {154, "Groups"},
        {155, "Screens"},
        {156, "Messages"},
        {160, "Default"},
        {161, "System_Palette"},
        {162, "Project"},
        {163, "Group"},
        {164, "Palette"},
        {170, "kpf"},
        {171, "KOVRA Palette File (*.kpf)|*.kpf"},
        {172, "Resize"},
        {173, "New Size:"},
        {174, "bmp"},
        {175, "Windows Bitmap (*.bmp)|*.bmp"},
        {176, "System"},
        {177, "Auto"},
        {178, "Index: %3.3u - R:%3.3u G:%3.3u B:%3.3u "},
        {179, "&Yes"},
        {180, "&No"},
        {181, "Ok"},
        {182, "&Cancel"},
        {183, "Abort"},
        {184, "&Retry"},
        {185, "&Ignore"},
        {186, "&All"},
        {187, "No To All"},
        {188, "Yes To All"},
        {189, "&Help"},
    };
    return table;
}

std::string PaletteText(int id) {
    std::string text = Kovra::ResLoadStr(id);
    if (!text.empty()) return text;
    for (const Kovra::KoResString& entry : PaletteStringTable()) {
        if (entry.id == id) return entry.text;
    }
    return {};
}

std::string ShownName(const std::string& name) {
    return name.empty() ? "???" : name;
}

}  // namespace KoPalEdt
