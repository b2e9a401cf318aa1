// The kinds whose parameter sets behave apart from their row of the kinds
// table, each with its factory:
//   TEXT, TEXT16        refer to a text list (and TEXT to two of its texts);
//                       a typed name makes a new list; references travel with
//                       the variable and follow pasted lists' new ids
//   BITMAP, BITMAP16    automatic list and symbol references ("@AUTO"), the
//                       entries shown as Bitmap_1 and Bitmap_2, and the font
//                       editor's commands in command.ini
//   MSGLIST             presets, the picture of a line format, its check
//   SETUP, PPARAMS      choices read from setup.ini and from the definition
//                       file's [Plotter]
#pragma once

#include <memory>

#include "editors/variables/model/koparams.h"
#include "editors/variables/model/kovarkinds.h"

namespace KoVarEdt {

std::unique_ptr<KoParams> CreateTextParams(KoParamsOwner* variable, const KoKindDef& kind);
std::unique_ptr<KoParams> CreateText16Params(KoParamsOwner* variable, const KoKindDef& kind);
std::unique_ptr<KoParams> CreateBitmapParams(KoParamsOwner* variable, const KoKindDef& kind);
std::unique_ptr<KoParams> CreateBitmap16Params(KoParamsOwner* variable, const KoKindDef& kind);
std::unique_ptr<KoParams> CreateMsgListParams(KoParamsOwner* variable, const KoKindDef& kind);
std::unique_ptr<KoParams> CreateSetupParams(KoParamsOwner* variable, const KoKindDef& kind);
std::unique_ptr<KoParams> CreatePlotterParams(KoParamsOwner* variable, const KoKindDef& kind);

// The name of the font editor's command file beside a variable file.
std::string CommandFileName(const std::string& varFileName);

}  // namespace KoVarEdt
