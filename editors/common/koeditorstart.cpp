/*
 * Works out what every editor needs at start from its kind and command line: its profile from a
 * fixed table, an instance key from the project folder, file arguments made absolute, and the
 * common switches. A switch is any argument whose first character is in Kovra::KoEditorSwitches();
 * every other argument is a file name. KoAbsoluteArguments walks the arguments twice: first to
 * learn whether the "-def=" and "-file=" values carry a folder, then to rewrite each one.
 */
#include "editors/common/koeditorstart.h"

#include <filesystem>

#include "components/kocmdline.h"
#include "components/kofilefuncs.h"

namespace {

// Indexed by KoEditorKind's value, so the rows follow the enum: Variables, Bitmap, Source,
// Palette.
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

// The switch of a file-name value: "-def=" or "-file=" with a value; the
// length of its head ("-def="), 0 for any other argument.
size_t FileValueHead(const std::string& arg, std::string_view* name) {
    for (std::string_view key : {"def", "file"}) {
        // At least one character must follow "=": "-def=" alone (size 5, not above 3 + 2) is
        // rejected, while "-DEF=a.def" gives a head of 5.
        if (arg.size() <= key.size() + 2 || arg[0] != '-' || arg[key.size() + 1] != '=') continue;
        if (UpperAscii(arg.substr(1, key.size())) != UpperAscii(std::string(key))) continue;
        *name = key;
        return key.size() + 2;
    }
    return 0;
}

bool HasFolder(std::string_view name) {
    // Only "/" marks a folder here; a backslash does not.
    return name.find('/') != std::string_view::npos;
}

std::string Absolute(const std::string& folder, const std::string& name) {
    // lexically_normal folds "..": folder "/p" with "../x" gives "/x".
    if (name.empty() || name[0] == '/') return name;
    return (std::filesystem::path(folder) / name).lexically_normal().string();
}

}  // namespace

Kovra::KoStringList KoAbsoluteArguments(const Kovra::KoStringList& args, const std::string& folder) {
    // A folder that is not absolute leaves every argument as typed.
    if (folder.empty() || folder[0] != '/') return args;
    // Which of the two named values carries a folder.
    bool defHasFolder = false, fileHasFolder = false;
    for (const Kovra::KoStringList::Item& arg : args) {
        std::string_view name;
        if (const size_t head = FileValueHead(arg.text, &name))
            (name == "def" ? defHasFolder : fileHasFolder) |=
                HasFolder(std::string_view(arg.text).substr(head));
    }
    Kovra::KoStringList result;
    for (const Kovra::KoStringList::Item& arg : args) {
        std::string text = arg.text;
        std::string_view name;
        if (const size_t head = FileValueHead(text, &name)) {
            const std::string value = text.substr(head);
            const bool otherHasFolder = name == "def" ? fileHasFolder : defHasFolder;
            // With "-def=/p/a.def -file=b.bmp", the def value has a folder, so "b.bmp" stays bare.
            // "/p/a.def" still goes through Absolute, which returns it unchanged.
            if (HasFolder(value) || !otherHasFolder) text = text.substr(0, head) + Absolute(folder, value);
        } else if (!IsSwitch(text) && (HasFolder(text) || !defHasFolder)) {
            // A bare name beside a -def= with a folder is a file of that
            // project folder, as the environment starts the editors.
            text = Absolute(folder, text);
        }
        // The item's object goes along with the rewritten text.
        result.Add(text, arg.object);
    }
    return result;
}

const KoEditorProfile& KoEditorProfileOf(KoEditorKind kind) {
    // The enum's value indexes the table directly.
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
    // Only switches go into the search, so "-def=" wins over the last argument that is no switch.
    std::string path = Kovra::GetCmdLineValue(&options, "def", Kovra::KoEditorSwitches());
    if (path.empty()) path = projectFile;
    path = Kovra::ExtractLongFileName(path, false);
    const size_t slash = path.find_last_of("/\\");
    // "/home/p/a.def" gives the key text "/home/p/..." and, with the prefix "KoBmpEdt", the key
    // ".home.p....KoBmpEdt"; a path without a slash gives "..." and "...KoBmpEdt".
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
    // Upper-casing lets command words compare without regard to case.
    switches.command = UpperAscii(Kovra::GetCmdLineValue(&lines, "command", chars));
    for (const Kovra::KoStringList::Item& line : lines)
        if (!IsSwitch(line.text)) switches.files.push_back(line.text);
    return switches;
}
