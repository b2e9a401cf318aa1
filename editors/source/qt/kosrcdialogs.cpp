/*
 * Builds the default open and save dialogs; each lambda hands Kovra::KoRunFileDialog its accept
 * mode, the default suffix kcs, the source filter and the start folder or file.
 */
#include "editors/source/qt/kosrcdialogs.h"

#include "editors/common/qt/kofiledialog.h"

namespace KoSrcEdt {

namespace {

// Label and pattern pairs separated by bars: NARV-C sources, NARV-C headers, assembler sources.
constexpr const char* kSourceFilter =
    "NARV-C Source (*.kcs)|*.kcs|NARV-C Header (*.kch)|*.kch|NARV-Assembler Source (*.kas)|*.kas";

}  // namespace

KoSrcDialogs DefaultSrcDialogs() {
    KoSrcDialogs d;
    d.chooseOpenName = [](QWidget* parent, const std::string& folder) {
        return Kovra::KoRunFileDialog(parent, QFileDialog::AcceptOpen, "kcs", kSourceFilter, folder);
    };
    d.chooseSaveName = [](QWidget* parent, const std::string& current) {
        return Kovra::KoRunFileDialog(parent, QFileDialog::AcceptSave, "kcs", kSourceFilter, current);
    };
    return d;
}

}  // namespace KoSrcEdt
