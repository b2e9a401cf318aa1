/*
 * Copies files to and from their backup names, and turns string lists into clipboard text blocks
 * and back. Both copy functions resolve the name first and refuse when the backup name equals the
 * file name, so a file is never copied onto itself.
 */
#include "editors/common/kobackup.h"

#include "editors/common/kofilepaths.h"
#include "support/filenames.h"
#include "support/textfile.h"

std::string BackupFileName(const std::string& name) {
    const KoFileNameParts parts = KoFileNameParts::Split(name);
    // The extension includes its dot: ".kvf" has size 4 and gets a backup name, while ".c" has
    // size 2 and returns the name unchanged.
    if (parts.ext.size() < 3) return name;  // the dot and at least two characters
    return SicName(name);
}

bool CopyFileSic(const std::string& name) {
    if (name.empty()) return false;
    const std::string file = KoResolvePath(name);
    const std::string backup = BackupFileName(file);
    // An equal name means the file has no backup name of its own; the copy is then skipped and the
    // answer is false.
    return backup != file && Kovra::CopyWholeFile(file, backup);
}

bool RestoreFileSic(const std::string& name) {
    if (name.empty()) return false;
    const std::string file = KoResolvePath(name);
    const std::string backup = BackupFileName(file);
    return backup != file && Kovra::CopyWholeFile(backup, file);
}

std::string StringListToGlobal(const Kovra::KoStringList* list) {
    if (!list || list->Empty()) return {};
    std::string block = list->Text("\r\n");
    // Two zero bytes follow the text, so a reader that stops at the first zero gets exactly the
    // text.
    block.append(2, '\0');
    return block;
}

Kovra::KoStringList GlobalToStringList(std::string_view text) {
    // Without a zero byte, find gives npos and the whole text is kept.
    text = text.substr(0, text.find('\0'));
    Kovra::KoStringList lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.Add(std::string(text.substr(start)));
            break;
        }
        lines.Add(std::string(text.substr(start, end - start)));
        // CR LF counts as one break: "a\r\nb" gives "a" and "b", but "a\n\rb" gives "a", "" and
        // "b". A trailing break adds no empty last line, since the loop ends when start reaches
        // the size.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}
