#include "editors/palette/model/kopaletteprompt.h"

#include "components/koresource.h"

namespace KoPalEdt {

bool PromptSaveChanges(KoPaletteProject& project, bool modified) {
    if (!project.HasFile()) return true;
    if (modified) {
        const int answer = Kovra::ResMessageBox(kMsgSaveChanges, {project.CurrentFile()},
                                                Kovra::kMbYesNoCancel | Kovra::kMbIconQuestion);
        if (answer == Kovra::kIdYes) {
            // A failed save keeps the project, so that the changes are not lost.
            if (!project.SaveFile(project.CurrentFile(), false)) return false;
        } else if (answer != Kovra::kIdNo) {
            return false;
        }
    }
    project.CloseFile();
    return true;
}

}  // namespace KoPalEdt
