/*
 * Reads the program's arguments into TSettings and a KoBmpCommandCall. Without the kovra switch,
 * each argument that is not a switch becomes a file to open. With it, the named values are read
 * and the file and definition names complete each other's directory. The definition file's
 * terminal then fills the sizes left 0, and the command word picks the call.
 */
#include "editors/bitmap/model/kobmpcommand.h"

#include <exception>

#include "components/kocmdline.h"
#include "editors/common/kodeffile.h"
#include "support/numbertext.h"

namespace KoBmpEdt {

namespace {

std::string Upper(std::string text) {
    // Only ASCII a to z change; every other byte stays as it is.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string DirectoryOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    // The directory keeps its trailing slash, so DirectoryOf plus NameOf rebuilds a path:
    // "/p/a.bmp" gives "/p/" and "a.bmp", and a bare name gives an empty directory.
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string NameOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

bool HasDirectory(const std::string& name) {
    return name.find('/') != std::string::npos;
}

// The terminal model of the definition file; -1 when it cannot be read.
int32_t TerminalOf(const std::string& def) {
    try {
        return ReadProjectDefine(def, kDefineTerminal);
    } catch (const std::exception&) {
        // Any exception from reading the definition file becomes -1 instead of reaching
        // ParseCommand.
        return -1;
    }
}

}  // namespace

int32_t CommandNumber(const std::string& text) {
    int32_t value = 0;
    return KoWholeNumber(text, value) ? value : 0;
}

int32_t CreateColorCount(const TSettings& settings) {
    if (settings.colors != 0) return settings.colors;
    return settings.bitspixel == 8 ? 222 : 2;
}

KoBmpCommandCall ParseCommand(const Kovra::KoStringList& args, TSettings& s) {
    KoBmpCommandCall call;
    const Kovra::KoSwitchChars switches = Kovra::KoEditorSwitches();
    s.LaunchedByEnvironment = Kovra::FindCmdLineSwitch(&args, "kovra", switches);
    if (!s.LaunchedByEnvironment) {
        s.width = s.height = kUnlimited;
        s.bitspixel = 32;
        for (int i = 0; i < args.Count(); ++i) {
            const std::string& arg = args[i];
            // Empty arguments and those starting with a switch character are skipped; the rest are
            // kept in their order.
            if (arg.empty() || switches.test(static_cast<unsigned char>(arg[0]))) continue;
            call.files.push_back(arg);
        }
        call.command = call.files.empty() ? KoBmpCommand::kNone : KoBmpCommand::kOpenFiles;
        return call;
    }
    const auto value = [&](const char* name) { return Kovra::GetCmdLineValue(&args, name, switches); };
    s.editor = Upper(value("editor"));
    if (s.editor.empty()) s.editor = "BITMAP";
    s.command = Upper(value("command"));
    if (s.command.empty()) s.command = "EDIT";
    s.file = value("file");
    s.def = value("def");
    s.width = CommandNumber(value("width"));
    s.height = CommandNumber(value("height"));
    s.bitspixel = CommandNumber(value("bitspixel"));
    s.colors = CommandNumber(value("colors"));
    // Order matters: the definition file is completed first, from the file's directory, and then
    // the file from the definition's. With file "/p/a.bmp" and def "x.def", def becomes
    // "/p/x.def". When both are bare, both stay bare.
    if (!s.def.empty() && !HasDirectory(s.def)) s.def = DirectoryOf(s.file) + NameOf(s.def);
    if (!s.file.empty() && !HasDirectory(s.file)) s.file = DirectoryOf(s.def) + NameOf(s.file);
    if (!s.def.empty()) {
        const bool small = IsEightBitTerminal(TerminalOf(s.def));
        if (s.width == 0) s.width = small ? 240 : 640;
        if (s.height == 0) s.height = small ? 126 : 480;
        if (s.bitspixel == 0) s.bitspixel = small ? 1 : 8;
        if (s.colors == 0) s.colors = small ? 2 : 222;
    }
    // The settings are filled before this test, so a call for another editor still updates them
    // but asks for nothing.
    if (s.editor != "BITMAP") return call;
    if (s.command == "CREATE") {
        call.command = KoBmpCommand::kCreate;
    } else if (s.command == "ASSIST") {
        call.command = KoBmpCommand::kAssist;
        s.AssistRequested = true;
    } else if (s.command == "EDIT") {
        call.command = s.file.empty() ? KoBmpCommand::kNone : KoBmpCommand::kEdit;
        if (!s.file.empty()) call.files.push_back(s.file);
    } else {
        call.unknownWord = true;
    }
    return call;
}

}  // namespace KoBmpEdt
