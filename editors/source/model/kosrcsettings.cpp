/*
 * Reads and writes a language's code templates and auto-replace list as INI files, falling back to
 * built-in defaults. The readers check the [Settings] Format marker first and reject the whole
 * file on any missing or out-of-range part, so a partial list never loads. The loaders turn that
 * rejection, or a caught standard exception once KoSrcRethrowSevere has seen it, into the
 * defaults. The savers rebuild the whole file in memory and write it once with UpdateFile,
 * answering false on a caught exception.
 */
#include "editors/source/model/kosrcsettings.h"

#include <optional>

#include "editors/common/kofilepaths.h"
#include "editors/common/koinifile.h"
#include "editors/source/model/kosrcfailure.h"

namespace KoSrcEdt {

namespace {

constexpr const char* kSettings = "Settings";
constexpr const char* kFormat = "Format";
constexpr const char* kTemplates = "Templates";
constexpr const char* kAutoReplace = "AutoReplace";
// The value written under [Settings] Format; any other value, or none (read as 0), makes the file
// not ours.
constexpr int kFormatNumber = 1;
// More lines than any template holds: a larger count is a damaged file.
constexpr int kMaxTemplateLines = 10000;

// A value in quotes, so that its blanks at either end read back.
std::string Quoted(const std::string& value) {
    return '"' + value + '"';
}

std::string TemplateSection(const std::string& name) {
    return "Template " + name;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        // Splits on carriage returns only and keeps empty pieces: "a\rb\r" gives "a", "b", "", and
        // an empty text gives one empty line, so a saved template always has at least one line, as
        // ReadTemplates demands.
        const size_t cr = text.find('\r', start);
        // For the last piece cr is npos, and substr clamps the oversized length to the text's end.
        lines.push_back(text.substr(start, cr - start));
        if (cr == std::string::npos) return lines;
        start = cr + 1;
    }
}

// The file read when it is one of ours; none otherwise.
std::optional<std::vector<std::string>> Keys(const KoMemIniFile& ini, const char* section) {
    // The format check comes before the section is read, so a foreign INI file gives none rather
    // than an empty list.
    if (ini.ReadInteger(kSettings, kFormat, 0) != kFormatNumber) return std::nullopt;
    Kovra::KoStringList keys;
    ini.ReadSection(section, &keys);
    std::vector<std::string> out;
    // The list keeps the order in which ReadSection returns the keys.
    for (const Kovra::KoStringList::Item& item : keys)
        out.push_back(item.text);
    return out;
}

std::optional<std::vector<KoCodeTemplate>> ReadTemplates(const std::string& fileName) {
    const KoMemIniFile ini(fileName);
    const auto names = Keys(ini, kTemplates);
    if (!names) return std::nullopt;
    std::vector<KoCodeTemplate> templates;
    for (const std::string& name : *names) {
        const std::string section = TemplateSection(name);
        // -1 marks a missing Lines key; that, zero, or more than kMaxTemplateLines rejects the
        // whole file.
        const int count = ini.ReadInteger(section, "Lines", -1);
        if (count < 1 || count > kMaxTemplateLines) return std::nullopt;
        // The description is the template's value in [Templates]; the text starts empty and
        // collects the lines.
        KoCodeTemplate t{name, ini.ReadString(kTemplates, name, ""), ""};
        for (int i = 1; i <= count; ++i) {
            const std::string key = "Line" + std::to_string(i);
            // A gap in Line1 to LineN rejects the file rather than loading a shortened template.
            if (!ini.ValueExists(section, key)) return std::nullopt;
            // Lines are joined with "\r", the separator SplitLines cuts on, so saving and loading
            // use the same line breaks.
            t.text += (i > 1 ? "\r" : "") + ini.ReadString(section, key, "");
        }
        templates.push_back(std::move(t));
    }
    return templates;
}

std::optional<std::vector<KoAutoReplace>> ReadAutoReplace(const std::string& fileName) {
    const KoMemIniFile ini(fileName);
    const auto words = Keys(ini, kAutoReplace);
    if (!words) return std::nullopt;
    std::vector<KoAutoReplace> list;
    for (const std::string& word : *words)
        list.push_back({word, ini.ReadString(kAutoReplace, word, "")});
    return list;
}

}  // namespace

std::string SettingsFileName(const std::string& configDir, char kind, KoSrcLanguage language) {
    std::string folder = configDir;
    // Adds "/" only when the folder lacks it; an empty folder gives a bare file name. Example:
    // "/cfg", 't' and a language numbered 1 give "/cfg/kosrcedt.kt1".
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + "kosrcedt.k" + kind + std::to_string(static_cast<int>(language));
}

std::vector<KoCodeTemplate> LoadTemplates(const std::string& fileName, KoSrcLanguage language) {
    // Only an existing regular file is read; anything else gets the defaults at once.
    if (Kovra::IsRegularFile(fileName)) {
        try {
            // None from the reader (foreign format or damaged content) also ends in the defaults.
            if (auto templates = ReadTemplates(fileName)) return *templates;
        } catch (const std::exception&) {
            KoSrcRethrowSevere();
            // An unreadable file: the defaults apply.
        }
    }
    return DefaultTemplates(language);
}

std::vector<KoAutoReplace> LoadAutoReplace(const std::string& fileName, KoSrcLanguage language) {
    if (Kovra::IsRegularFile(fileName)) {
        try {
            if (auto list = ReadAutoReplace(fileName)) return *list;
        } catch (const std::exception&) {
            KoSrcRethrowSevere();
            // An unreadable file: the defaults apply.
        }
    }
    return DefaultAutoReplace(language);
}

bool SaveTemplates(const std::string& fileName, const std::vector<KoCodeTemplate>& templates) {
    try {
        KoMemIniFile ini(fileName);
        // Clearing first means no key of the old file survives, such as the section of a removed
        // template.
        ini.Clear();
        ini.WriteInteger(kSettings, kFormat, kFormatNumber);
        ini.EraseSection(kTemplates);
        // The names become keys of [Templates], and on load these keys decide which [Template
        // <name>] sections are read.
        for (const KoCodeTemplate& t : templates)
            ini.WriteString(kTemplates, t.name, Quoted(t.description));
        for (const KoCodeTemplate& t : templates) {
            const std::vector<std::string> lines = SplitLines(t.text);
            const std::string section = TemplateSection(t.name);
            // Lines is the count of SplitLines pieces, so it is at least 1 and matches the Line
            // keys written next.
            ini.WriteInteger(section, "Lines", static_cast<int32_t>(lines.size()));
            for (size_t i = 0; i < lines.size(); ++i)
                ini.WriteString(section, "Line" + std::to_string(i + 1), Quoted(lines[i]));
        }
        // The file on disk changes only here, and the result is what UpdateFile reports.
        return ini.UpdateFile();
    } catch (const std::exception&) {
        KoSrcRethrowSevere();
        return false;
    }
}

bool SaveAutoReplace(const std::string& fileName, const std::vector<KoAutoReplace>& list) {
    try {
        KoMemIniFile ini(fileName);
        ini.Clear();
        ini.WriteInteger(kSettings, kFormat, kFormatNumber);
        ini.EraseSection(kAutoReplace);
        // Replacements are quoted so that blanks at their ends read back; the words are plain
        // keys.
        for (const KoAutoReplace& r : list)
            ini.WriteString(kAutoReplace, r.word, Quoted(r.replacement));
        return ini.UpdateFile();
    } catch (const std::exception&) {
        KoSrcRethrowSevere();
        return false;
    }
}

}  // namespace KoSrcEdt
