// The palette file: any text opens as a palette project (or is refused),
// every palette's colours load, the project saves, and the saved file opens
// again to the same palettes with the same colours.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "editors/common/koinifile.h"
#include "editors/palette/model/kopaletteproject.h"

namespace {

const std::string& WorkDir() {
    static const std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kofuzzpalXXXXXX").string();
        return std::string(mkdtemp(tmpl.data()) ? tmpl : ".");
    }();
    return dir;
}

std::map<int32_t, std::string> Palettes(KoPalEdt::KoPaletteProject& project) {
    std::map<int32_t, std::string> out;
    for (const auto& [id, palette] : project.Table().Palettes()) {
        palette->LoadEntries();
        out[id] = palette->Name() + "|" + (palette->Entries() ? palette->Entries()->ToBytes() : "");
    }
    return out;
}

// Whether a palette of the file declares more colours than a run should
// spend its time on (the 16-bit Size reaches 65535 colours, each a key).
bool Huge(const std::string& file) {
    const KoMemIniFile ini(file);
    Kovra::KoStringList keys;
    ini.ReadSection("Palette", &keys);
    for (const auto& key : keys) {
        if ((ini.ReadInteger(key.text, "Size", 0) & 0xFFFF) > 1024) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in = WorkDir() + "/in.kpf";
    const std::string out = WorkDir() + "/out.kpf";
    {
        std::ofstream f(in, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    unlink(out.c_str());
    if (Huge(in)) return 0;
    KoPalEdt::KoPaletteProject project;
    if (!project.OpenFile(in, true)) return 0;
    const std::map<int32_t, std::string> before = Palettes(project);
    if (!project.SaveFile(out, true)) return 0;
    if (!project.OpenFile(out, true)) __builtin_trap();
    if (Palettes(project) != before) __builtin_trap();
    return 0;
}
