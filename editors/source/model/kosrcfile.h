// Reading and writing a source file whole, as bytes: the text keeps its own
// line ends and every byte (the editor converts at the control).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace KoSrcEdt {

// Larger files are refused rather than loaded into the editor.
constexpr size_t kMaxSourceBytes = size_t{64} << 20;

// The file's bytes; false when it cannot be read, is no regular file or is
// larger than kMaxSourceBytes.
bool ReadSourceFile(const std::string& path, std::string* bytes);

// Saves the bytes: an existing file is first copied to its "~" backup name
// (prog.kcs -> prog.~cs, over an older backup), then the new bytes are
// written through a temporary file and renamed, so a failure leaves the file
// as it was. False when the backup or the write failed, and, before anything
// is opened, when the name is taken by something that is no regular file (a
// FIFO, a device, a folder, or a link to one).
bool WriteSourceFile(const std::string& path, std::string_view bytes);

// Whether something exists under the name (links followed): a file, or
// anything else.
bool NameIsTaken(const std::string& path);

}  // namespace KoSrcEdt
