// The file a printout goes to when the printer writes PDF files and names
// none, and how the editor knows a printout of its own there.
#pragma once

#include <string>
#include <string_view>

namespace KoVarEdt {

// Beside the project: the variable file's name with ".pdf" in place of its
// extension ("untitled.pdf" in the working folder for a new document).
std::string PrintoutFileName(const std::string& varFileName);

// The PDF text string of `text` as a PDF printout names its creator:
// UTF-16 with a byte-order mark in parentheses, "(", ")" and "\" escaped.
std::string PdfTextString(std::string_view text);

// Whether `bytes` is a printout the editor wrote: a PDF file ("%PDF-") that
// names `creator` as its creator (the editor gives its printouts its
// caption). Anything else is a file the user may want to keep.
bool IsOwnPrintout(std::string_view bytes, std::string_view creator);

}  // namespace KoVarEdt
