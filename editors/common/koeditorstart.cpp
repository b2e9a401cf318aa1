#include "editors/common/koeditorstart.h"

#include "components/kocmdline.h"
#include "components/kofilefuncs.h"

namespace {

constexpr KoEditorProfile kProfiles[] = {
    {"kovaredt", "KoNarvEdit", "KOVRA Variable Editor", 1000},
    {"kobmpedt", "KoBmpEdt", "KOVRA Bitmap Editor", 2000},
    {"kosrcedt", "KoNarvEdit", "KOVRA NARV Editor", 1000},
    {"kopaledt", "KoNarvEdit", "KOVRA Palette Editor", 1000},
};

bool IsSwitch(const std::string& arg) {
    return !arg.empty() && Kovra::KoEditorSwitches().test(static_cast<unsigned char>(arg[0]));
}

std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

const KoEditorProfile& KoEditorProfileOf(KoEditorKind kind) {
    return kProfiles[static_cast<int>(kind)];
}

KoInstanceKey KoMakeInstanceKey(std::string_view prefix, std::string_view optionName,
                                const Kovra::KoStringList& args) {
    KoInstanceKey result;
    if (optionName.empty()) {
        result.key = prefix;
        return result;
    }
    Kovra::KoStringList options;
    std::string projectFile;
    for (const Kovra::KoStringList::Item& arg : args) {
        if (IsSwitch(arg.text))
            options.Add(arg.text);
        else
            projectFile = arg.text;
    }
    std::string path = Kovra::GetCmdLineValue(&options, "def", Kovra::KoEditorSwitches());
    if (path.empty()) path = projectFile;
    path = Kovra::ExtractLongFileName(path, false);
    const size_t slash = path.find_last_of("/\\");
    result.keyText = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "...";
    for (char c : result.keyText) {
        if (c == ':') continue;
        result.key += c == '\\' || c == '/' ? '.' : c == ' ' ? '_' : c;
    }
    result.key += prefix;
    return result;
}

std::string KoInstanceTitle(std::string_view title, std::string_view keyText) {
    std::string text(title);
    if (!keyText.empty()) {
        text += " - ";
        text += keyText;
    }
    return text;
}

KoCommonSwitches KoReadCommonSwitches(const Kovra::KoStringList& lines) {
    const Kovra::KoSwitchChars chars = Kovra::KoEditorSwitches();
    KoCommonSwitches switches;
    switches.kovra = Kovra::FindCmdLineSwitch(&lines, "kovra", chars);
    switches.def = Kovra::GetCmdLineValue(&lines, "def", chars);
    switches.command = UpperAscii(Kovra::GetCmdLineValue(&lines, "command", chars));
    for (const Kovra::KoStringList::Item& line : lines)
        if (!IsSwitch(line.text)) switches.files.push_back(line.text);
    return switches;
}
