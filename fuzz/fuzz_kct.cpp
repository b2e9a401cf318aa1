// Code-template files and the task blocks their code leaves in a source, as
// the source editor's code assistant reads them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "editors/source/model/kosrcassistant.h"
#include "support/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > KoSrcEdt::kMaxTemplateFileSize) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The text is parsed once with "DEU" and once with an empty language; only the first result
    // feeds the steps below.
    const KoSrcEdt::KoTemplateFile file = KoSrcEdt::ParseTemplateFile(text, "DEU");
    (void)KoSrcEdt::ParseTemplateFile(text, "");
    const std::vector<std::string> lines = KoSplitLines(text);
    const int count = static_cast<int>(lines.size());
    // Task blocks are read at the first, middle and last line; seven lines give 1, 3 and 7, while
    // empty text gives 1, 0 and 0.
    for (int line : {1, count / 2, count}) {
        const KoSrcEdt::KoTaskBlock block = KoSrcEdt::ReadTaskBlock(lines, line);
        (void)block;
    }
    std::vector<KoSrcEdt::KoNameRow> rows;
    for (const KoSrcEdt::KoTemplateParam& param : file.params)
        rows.push_back({param.type, param.description});
    // Passed by pointer, so the suggestion may change this flag; the result is dropped.
    bool automatic = true;
    (void)KoSrcEdt::SuggestTaskName("", &automatic, file.taskName, rows, {file.description, file.group});
    (void)KoSrcEdt::AppendTaskCode(text, file.code, "\r\n");
    return 0;
}
