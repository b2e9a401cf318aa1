#include "editors/source/model/kosrcexpand.h"

#include "editors/common/kofilepaths.h"
#include "support/koclock.h"

namespace KoSrcEdt {

namespace {

// Every occurrence of the name replaced, left to right; the result is built
// in one pass, so a long text with many occurrences costs linear time. A
// value is not searched again for this name, but later names see it.
void ReplaceAll(std::string& text, std::string_view name, std::string_view value) {
    if (value.empty()) return;
    size_t at = text.find(name);
    if (at == std::string::npos) return;
    std::string out;
    out.reserve(text.size() + (value.size() > name.size() ? value.size() - name.size() : 0) * 16);
    size_t from = 0;
    do {
        out.append(text, from, at - from);
        out.append(value);
        from = at + name.size();
        at = text.find(name, from);
    } while (at != std::string::npos);
    out.append(text, from, std::string::npos);
    text.swap(out);
}

// The name with its extension (from the last dot of the name part) replaced.
std::string WithExtension(const std::string& name, std::string_view ext) {
    const size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + std::string(ext);
}

bool Exists(const KoExpandContext& context, const std::string& path) {
    return context.fileExists && !path.empty() && context.fileExists(path);
}

}  // namespace

std::string ExpandPlaceholders(std::string_view input, const KoExpandContext& context) {
    std::string text(input);
    if (context.record && context.record->valid) {
        const KoTemplate& record = *context.record;
        ReplaceAll(text, "$COMMENT$", record.comment);
        ReplaceAll(text, "$TEMPLATE$", record.templateFile);
        ReplaceAll(text, "$TASK$", record.task);
        for (size_t i = 0; i < record.params.size(); ++i)
            ReplaceAll(text, "$PARAM" + std::to_string(i + 1) + "$", record.params[i]);
    }
    ReplaceAll(text, "$DATE$", KoFormatDate(context.now));
    ReplaceAll(text, "$TIME$", KoFormatTime(context.now));

    // The source's names exist only for a file on disk.
    const bool onDisk = Exists(context, context.sourcePath);
    if (onDisk) {
        const std::string file = Kovra::NameOf(context.sourcePath);
        ReplaceAll(text, "$FILE$", file);
        ReplaceAll(text, "$FILEKCS$", WithExtension(file, ".kcs"));
        ReplaceAll(text, "$FILETMP$", WithExtension(file, ".tmp"));
        ReplaceAll(text, "$FILEKAS$", WithExtension(file, ".kas"));
        ReplaceAll(text, "$FILEOBJ$", WithExtension(file, ".obj"));
        if (context.defFile && !context.defFile->empty()) {
            // Beside the source the name alone is enough; a definition file
            // kept elsewhere is named by its path, so the build finds it.
            const std::string beside =
                WithExtension(Kovra::FolderOf(context.sourcePath) + Kovra::NameOf(*context.defFile), ".def");
            ReplaceAll(text, "$FILEDEF$", Exists(context, beside) ? Kovra::NameOf(beside) : *context.defFile);
        }
        const std::string folder = Kovra::FolderOf(context.sourcePath);
        ReplaceAll(text, "$PATHSRC$", folder);
        ReplaceAll(text, "$PATHTMP$", folder);
        ReplaceAll(text, "$PATHDST$", folder);
    }
    if (!context.programDir.empty()) {
        std::string lib = context.programDir;
        if (lib.back() != '/') lib += '/';
        lib += "lib/";
        ReplaceAll(text, "$PATHHDR$", lib);
        ReplaceAll(text, "$PATHLIB$", lib);
    }
    return text;
}

std::string LineEndOf(std::string_view text) {
    const size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos) return "\n";
    if (text[end] == '\n') return "\n";
    return end + 1 < text.size() && text[end + 1] == '\n' ? "\r\n" : "\r";
}

std::string SaveTransform(std::string_view text, std::string_view lineEnd, const KoExpandContext& context) {
    std::string out;
    out.reserve(text.size() + lineEnd.size());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        size_t last = end;
        while (last > start && static_cast<unsigned char>(text[last - 1]) <= ' ')
            --last;
        out.append(text.substr(start, last - start));
        out.append(lineEnd);
        // CR LF is one line end, so is a lone CR or LF.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return ExpandPlaceholders(out, context);
}

}  // namespace KoSrcEdt
