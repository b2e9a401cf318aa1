/*
 * Writes the make file for one source and reads a build's messages back. PlanMakeFile picks one of
 * four fixed texts through ChooseMakeTemplate, puts in the definition file and folder values
 * (quoted when needed), passes the rest to ExpandPlaceholders and sets the shell arguments;
 * WriteMakeFile then stores the text. After a build, XLogInfo splits a log line into file,
 * position, kind, code and text. MessageSourcePath turns that file field into a path by searching
 * the log's folder and the folders named by the make file's path variables.
 */
#include "editors/source/model/kosrcbuild.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "editors/common/kofilepaths.h"
#include "editors/source/model/kosrcfile.h"

namespace KoSrcEdt {

namespace {

// SourceFolders reads "@path_src=" and "@path_hdr=" back from a written make file, so the spelling
// here must match its test.
constexpr std::string_view kPaths =
    "@path_src=$PATHSRC$\n"
    "@path_tmp=$PATHTMP$\n"
    "@path_dst=$PATHDST$\n"
    "@path_hdr=$PATHHDR$\n"
    "@path_lib=$PATHLIB$\n"
    "\n";

constexpr std::string_view kFull8 =
    "$(HDR) $FILEDEF$ narv.kch\n"
    "\n"
    "$FILETMP$?: $FILEKCS$\n"
    "   $(PRC) /d $FILEKCS$ $FILETMP$ $FILEDEF$\n"
    "$FILEKAS$?: $FILETMP$\n"
    "   $(CMP) $FILETMP$ $FILEKAS$\n"
    "$FILEOBJ$?: $FILEKAS$\n"
    "   $(ASM) /e /c /d $FILEKAS$ $FILEOBJ$ $FILEDEF$\n"
    "\n"
    "$FILETMP$?: $FILETMP$\n"
    "   $(FILE) /t $FILETMP$\n"
    "$FILEKAS$?: $FILEKAS$\n"
    "   $(FILE) /t $FILEKAS$\n"
    "$FILEOBJ$?: $FILEOBJ$\n"
    "   $(FILE) /t $FILEOBJ$\n";

constexpr std::string_view kAssembler8 =
    "$FILEOBJ$?: $FILEKAS$\n"
    "   $(ASM) /e /c /d $FILEKAS$ $FILEOBJ$ $FILEDEF$\n"
    "\n"
    "$FILEOBJ$?: $FILEOBJ$\n"
    "   $(FILE) /t $FILEOBJ$\n";

// The 16-bit texts differ only in the assembler's code switch.
std::string WithSwitch(std::string_view body, bool wide) {
    // Each body holds " /e " exactly once, in the assembler line, so the single find always hits;
    // swapping in " /x " gives the 16-bit variant.
    std::string text = std::string(kPaths) + std::string(body);
    if (wide) {
        const size_t at = text.find(" /e ");
        text.replace(at, 4, " /x ");
    }
    return text;
}

const std::string& Text(KoMakeTemplate which) {
    // Built once on first use and kept for the program's life, so MakeTemplateText can return
    // views into them. The enum value is the index, so the order must stay Full8, Full16,
    // Assembler8, Assembler16.
    static const std::string texts[] = {WithSwitch(kFull8, false), WithSwitch(kFull8, true),
                                        WithSwitch(kAssembler8, false), WithSwitch(kAssembler8, true)};
    return texts[static_cast<int>(which)];
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Cuts at the last dot: "net.v2.def" gives "net.v2", and a name without a dot stays whole. Callers
// pass bare names, so dots in folder names never count.
std::string StemOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// A name the make file cannot hold even quoted.
bool Unquotable(const std::string& text) {
    // A double quote would end the quoting early, and a control character (below blank, or DEL)
    // such as a line feed would split the make line.
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return c == '"' || u < ' ' || u == 0x7f;
    });
}

// The make language splits a line at blanks; a double-quoted word keeps them.
std::string Quoted(const std::string& text) {
    // Only names with a blank are quoted. Unquotable has already rejected any '"', so the name
    // cannot unbalance these quotes.
    return text.find(' ') == std::string::npos ? text : "\"" + text + "\"";
}

void ReplaceAll(std::string& text, std::string_view name, const std::string& value) {
    // The search resumes after the inserted value, so a value that contains the name is not
    // replaced again and the loop ends.
    size_t at = 0;
    while ((at = text.find(name, at)) != std::string::npos) {
        text.replace(at, name.size(), value);
        at += value.size();
    }
}

// The decimal number at `at` (an optional sign, then digits), held within
// the range of 32 bits; `end` is where the reading stopped.
int64_t ReadNumber(std::string_view text, size_t at, size_t* end) {
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    int64_t value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        // Each step is capped at 2^32, which is above every 32-bit value, so long digit runs
        // cannot overflow int64_t. For example, "99999999999" stops at 4294967296, and Held later
        // narrows it.
        value = std::min<int64_t>(value * 10 + (text[at] - '0'), int64_t{1} << 32);
        ++at;
    }
    if (end) *end = at;
    return negative ? -value : value;
}

template <typename T>
T Held(int64_t value) {
    // Clamps before the cast, so out-of-range values saturate instead of wrapping: -3 held as
    // uint16_t gives 0, and 70000 gives 65535.
    return static_cast<T>(
        std::clamp<int64_t>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

}  // namespace

std::string_view MakeTemplateText(KoMakeTemplate which) {
    return Text(which);
}

KoMakeTemplate ChooseMakeTemplate(const std::string& source, int codeWidth) {
    const bool assembler = Lower(source).ends_with(".kas");
    if (assembler) return codeWidth == 8 ? KoMakeTemplate::Assembler8 : KoMakeTemplate::Assembler16;
    return codeWidth == 8 ? KoMakeTemplate::Full8 : KoMakeTemplate::Full16;
}

KoMakePlan PlanMakeFile(const KoExpandContext& context, int codeWidth) {
    KoMakePlan plan;
    const std::string& source = context.sourcePath;
    const std::string def = context.defFile.value_or("");
    if (source.empty() || def.empty()) return plan;
    const std::string folder = Kovra::FolderOf(source);
    // The make file and log names are set before the refusal checks below, so a refused plan still
    // says where they would be.
    plan.makeFile = folder + StemOf(Kovra::NameOf(def)) + ".mak";
    plan.logFile = folder + "message.log";
    if (Unquotable(source) || Unquotable(def) || Unquotable(context.programDir) ||
        Kovra::NameOf(source).find(' ') != std::string::npos)
        return plan;

    // The values that may hold blanks go in quoted before the expansion fills
    // in the rest.
    std::string text(MakeTemplateText(ChooseMakeTemplate(source, codeWidth)));
    // If a definition file with the same stem lies beside the source, the make file names it by
    // its bare name. Otherwise, or when fileExists is unset, it uses the context's full path.
    const std::string beside = folder + StemOf(Kovra::NameOf(def)) + ".def";
    const bool besideExists = context.fileExists && context.fileExists(beside);
    ReplaceAll(text, "$FILEDEF$", Quoted(besideExists ? Kovra::NameOf(beside) : def));
    ReplaceAll(text, "$PATHSRC$", Quoted(folder));
    ReplaceAll(text, "$PATHTMP$", Quoted(folder));
    ReplaceAll(text, "$PATHDST$", Quoted(folder));
    // With no program folder, the header and library placeholders are left for ExpandPlaceholders.
    // Otherwise both point at its lib subfolder, so "/opt/tools" becomes "/opt/tools/lib/".
    if (!context.programDir.empty()) {
        std::string lib = context.programDir;
        if (lib.back() != '/') lib += '/';
        lib += "lib/";
        ReplaceAll(text, "$PATHHDR$", Quoted(lib));
        ReplaceAll(text, "$PATHLIB$", Quoted(lib));
    }
    plan.text = ExpandPlaceholders(text, context);
    plan.arguments = {"-visible=false", "-make=" + plan.makeFile};
    plan.ok = true;
    return plan;
}

bool WriteMakeFile(const KoMakePlan& plan) {
    // A refused plan writes nothing and returns false.
    return plan.ok && WriteSourceFile(plan.makeFile, plan.text);
}

namespace {

// The folders the source and header path variables of a make file name, a
// relative folder counted from the make file's folder; the value is the
// first word, or a double-quoted text, as the build driver reads it.
std::vector<std::string> SourceFolders(const std::string& makeFile) {
    std::vector<std::string> folders;
    std::string text;
    if (makeFile.empty() || !ReadSourceFile(makeFile, &text)) return folders;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line = std::string_view(text).substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t first = line.find_first_not_of(' ');
        if (first == std::string_view::npos) continue;
        line.remove_prefix(first);
        const std::string head = Lower(std::string(line.substr(0, 10)));
        if (head != "@path_src=" && head != "@path_hdr=") continue;
        std::string_view value = line.substr(10);
        // A quoted value ends at the next quote, or at the line's end if there is none. An
        // unquoted value ends at the first blank, so "@path_src=src x" gives "src".
        if (!value.empty() && value.front() == '"') {
            value.remove_prefix(1);
            value = value.substr(0, value.find('"'));
        } else {
            value = value.substr(0, value.find(' '));
        }
        if (value.empty()) continue;
        std::string folder(value);
        // Relative folders are prefixed with the make file's folder, and each entry ends in "/" so
        // a file name can be appended. A duplicate keeps its first position.
        if (folder.front() != '/') folder = Kovra::FolderOf(makeFile) + folder;
        if (folder.back() != '/') folder += '/';
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    return folders;
}

}  // namespace

std::string MessageSourcePath(const std::string& message, const std::string& logFile,
                              const std::string& makeFile, const std::string& projectDir) {
    // The assembler writes a blank before "[": trailing blanks are no part
    // of a file's name.
    const std::string name = message.substr(0, message.find_last_not_of(' ') + 1);
    if (name.empty()) return name;
    if (name.find('/') != std::string::npos) {
        // A relative name counts from the folder the build ran in, the log's.
        if (name.front() != '/' && !logFile.empty() && Kovra::IsRegularFile(Kovra::FolderOf(logFile) + name))
            return Kovra::FolderOf(logFile) + name;
        return name;
    }
    // The log's folder is searched first, then each make-file folder in file order. If the file is
    // in none of them, the project-folder path is returned anyway.
    std::vector<std::string> folders;
    if (!logFile.empty()) folders.push_back(Kovra::FolderOf(logFile));
    for (const std::string& folder : SourceFolders(makeFile))
        folders.push_back(folder);
    for (const std::string& folder : folders)
        if (Kovra::IsRegularFile(folder + name)) return folder + name;
    return projectDir + name;
}

XLogInfo::XLogInfo(std::string_view input) {
    if (input.empty()) return;
    // " Error " is tested first, so a line holding both markers counts as an error. codeStart
    // skips the marker's 7 or 9 characters.
    size_t marker = input.find(" Error ");
    size_t codeStart = 0;
    if (marker != std::string_view::npos) {
        kind = 1;
        codeStart = marker + 7;
    } else if ((marker = input.find(" Warning ")) != std::string_view::npos) {
        kind = 2;
        codeStart = marker + 9;
    }
    // For "a.kcs [12,4] Error 101: bad token", the code is 101, reading stops at ':', and the text
    // starts two characters later, at "bad token". Without a colon after the marker, code and text
    // stay unset.
    if (kind != 0 && input.find(':', codeStart) != std::string_view::npos) {
        size_t end = 0;
        code = Held<uint16_t>(ReadNumber(input, codeStart, &end));
        text = std::string(input.substr(std::min(end + 2, input.size())));
    }
    const size_t open = input.find('[');
    // A "[" after the marker belongs to the message text, so the line names no file. The file
    // field keeps everything before "[", including the trailing blank, which MessageSourcePath
    // trims.
    if (open == std::string_view::npos || (kind != 0 && open >= marker)) return;
    file = std::string(input.substr(0, open));
    const size_t comma = input.find(',', open + 1);
    const size_t close = input.find(']', comma == std::string_view::npos ? open + 1 : comma + 1);
    // With a comma, the line is always read, and the column is read only when "]" follows the
    // comma; it is stored one higher, so 4 gives 5. Without a comma, the line is read only when
    // "]" is present. Otherwise the default of 1 stays.
    if (comma != std::string_view::npos) {
        line = Held<int32_t>(ReadNumber(input, open + 1, nullptr));
        if (close != std::string_view::npos)
            column = Held<uint16_t>(ReadNumber(input, comma + 1, nullptr) + 1);
    } else if (close != std::string_view::npos) {
        line = Held<int32_t>(ReadNumber(input, open + 1, nullptr));
    }
}

}  // namespace KoSrcEdt
