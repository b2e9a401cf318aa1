/*
 * Finds switches by testing each argument with SwitchWithName: a switch character from the bitset,
 * then the name compared letter case aside, with whatever follows left in `rest`.
 * FindCmdLineSwitch accepts any rest, while ValueOf accepts only "=" and a value.
 * KoProgramArguments rebuilds the program's own arguments from /proc/self/cmdline, so the
 * GetCmdLineValue without a list needs no argv.
 */
#include "components/kocmdline.h"

#include "support/inilexer.h"
#include "support/textfile.h"

namespace Kovra {

namespace {

// The text after the switch character when `arg` is a switch that continues
// with `name`; none otherwise.
bool SwitchWithName(const std::string& arg, std::string_view name, const KoSwitchChars& chars,
                    std::string_view& rest) {
    // The cast keeps a character above 127 from becoming a huge index, which would make
    // std::bitset::test throw.
    if (arg.size() < 2 || !chars.test(static_cast<unsigned char>(arg[0]))) return false;
    const std::string_view after = std::string_view(arg).substr(1);
    // Only the first name.size() characters are compared, so "-helpme" matches the name "help";
    // callers judge the rest.
    if (after.size() < name.size() || !KoIniNameEqual(after.substr(0, name.size()), name)) return false;
    rest = after.substr(name.size());
    return true;
}

std::string ValueOf(const KoStringList& args, std::string_view name, const KoSwitchChars& chars) {
    for (const KoStringList::Item& item : args) {
        std::string_view rest;
        if (!SwitchWithName(item.text, name, chars, rest)) continue;
        // At least two characters means "=" and a value: "-out=" is passed over and later
        // arguments are still searched.
        if (rest.size() >= 2 && rest[0] == '=') return std::string(rest.substr(1));
    }
    return {};
}

}  // namespace

KoSwitchChars KoSwitchSet(std::string_view chars) {
    KoSwitchChars set;
    for (char c : chars)
        set.set(static_cast<unsigned char>(c));
    return set;
}

KoSwitchChars KoEditorSwitches() {
    return KoSwitchSet("-");
}

bool FindCmdLineSwitch(const KoStringList* args, std::string_view name, const KoSwitchChars& chars) {
    if (!args) return false;
    for (const KoStringList::Item& item : *args) {
        std::string_view rest;
        if (SwitchWithName(item.text, name, chars, rest)) return true;
    }
    return false;
}

std::string GetCmdLineValue(const KoStringList* args, std::string_view name, const KoSwitchChars& chars) {
    return args ? ValueOf(*args, name, chars) : std::string();
}

std::string GetCmdLineValue(std::string_view name, const KoSwitchChars& chars) {
    const KoStringList args = KoProgramArguments();
    return ValueOf(args, name, chars);
}

KoStringList KoProgramArguments() {
    KoStringList args;
    std::string raw;
    // Trace "prog\0-a\0-b=1\0" (13 bytes): start 4 gives "-a", start 7 gives "-b=1", start 12 is
    // the last byte and ends the loop, so the final zero adds no empty argument; "x\0\0" adds one
    // empty one.
    if (!KoReadWholeFile("/proc/self/cmdline", raw)) return args;
    // Zero-separated arguments; the first is the program.
    size_t start = raw.find('\0');
    while (start != std::string::npos && start + 1 < raw.size()) {
        const size_t end = raw.find('\0', start + 1);
        args.Add(raw.substr(start + 1, (end == std::string::npos ? raw.size() : end) - start - 1));
        start = end;
    }
    return args;
}

}  // namespace Kovra
