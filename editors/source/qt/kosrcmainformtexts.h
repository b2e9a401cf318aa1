// The main window's texts and its error message, for the files of the
// window (kosrcmainform*.cpp) alone.
#pragma once

#include <QString>
#include <string>

#include "components/koresource.h"
#include "components/qt/koqtstring.h"
#include "editors/source/model/kosrcstrings.h"

namespace KoSrcEdt {

inline QString Text(int id) {
    return KoToQString(SourceText(id));
}

inline std::string OrUnknown(const std::string& name, const char* unknown = "???") {
    return name.empty() ? std::string(unknown) : name;
}

// Message `id` with the file name in it ("???" for none), icon error.
inline void ShowError(int id, const std::string& name) {
    Kovra::ResMessageBox(id, {OrUnknown(name)}, Kovra::kMbOk | Kovra::kMbIconError);
}

}  // namespace KoSrcEdt
