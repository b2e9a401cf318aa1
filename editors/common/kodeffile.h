// The project definition file (.def) and its companion file (.kft), as
// every editor reads them. Both are INI text:
//
//   definition file
//     [Define]        macro name = integer; "__TERMINAL__" is the terminal model
//     [Screen] [Variable] [Message] [Font] [Bitmap] [Palette] [Text] [Task]
//                     identifier = number in the download image, -1 not yet numbered
//     [UseVariable] [UsePalette] [UseTask] [IncludeBitmap]
//                     screen identifier = comma list of what the screen uses
//     (and the tool chain's [DefineTask], [TaskComment], [Limits], [Info], ...)
//   companion file
//     [Files]         file name without directory = its identifier
//
// Each function opens the file, reads and lets it go again: nothing is
// cached and nothing is written. A name without a directory lies in the
// current directory. A missing file, an unknown number or a
// missing key gives the empty text, -1, false or the start value as said
// below; a file that exists but cannot be read throws KoIniReadError.
#pragma once

#include <cstdint>
#include <string>

#include "components/kostringlist.h"
#include "support/koexport.h"

class KoMemIniFile;

// Defines read by number.
constexpr int kDefineTerminal = 1;  // "__TERMINAL__"
constexpr int kDefineFirmware = 2;  // "__FIRMWARE__"
constexpr int kDefineNarv = 3;      // "__NARV__"
constexpr int kDefineStdlib = 4;    // "__STDLIB__"

// Identifier kinds by number.
constexpr int kKindScreen = 1;    // [Screen]
constexpr int kKindVariable = 2;  // [Variable]
constexpr int kKindMessage = 3;   // [Message]
constexpr int kKindFont = 4;      // [Font]
constexpr int kKindBitmap = 5;    // [Bitmap]
constexpr int kKindPalette = 6;   // [Palette]

// The text as a clean comma list: blanks and tabs dropped (also inside an
// item), each run of commas one comma, commas at the end dropped, a run at
// the start one leading comma.
KO_EXPORT std::string CleanCommaList(const std::string& text);

// The definition file's name with the extension ".kft".
KO_EXPORT std::string CompanionFileName(const std::string& defFile);
// The definition file's name with the extension ".kvf".
KO_EXPORT std::string VariableFileName(const std::string& defFile);

// The integer of define `define` (1 to 4) in [Define]; -1 when the file does
// not exist, the number is unknown, or the key is missing or no integer.
KO_EXPORT int32_t ReadProjectDefine(const std::string& defFile, int define);

// True for the 8-bit terminal models (200, 210, 300, 310); every other
// value, -1 included, stands for the 16-bit model 750.
KO_EXPORT bool IsEightBitTerminal(int32_t terminal);

// Clears the list and fills it with the items of the screen's key in
// [UseVariable], trimmed, in order, an empty piece between two commas
// included; true. False (list untouched) when the file does not exist, the
// screen identifier is empty or there is no list.
KO_EXPORT bool ReadUseVariable(const std::string& defFile, const std::string& screen,
                               Kovra::KoStringList* list);
// The same on a definition file read once for many screens (a missing file
// reads as empty: the list is cleared).
KO_EXPORT bool ReadUseVariable(const KoMemIniFile& defFile, const std::string& screen,
                               Kovra::KoStringList* list);

// The section of identifier kind `kind` (1 to 6); empty for another number.
KO_EXPORT std::string FileKindSection(int kind);

// Clears the list and adds each key of the kind's section in file order, its
// number attached (-1 when the value is no integer); true. False (list
// untouched) when the file does not exist, there is no list or the kind is
// unknown.
KO_EXPORT bool ReadFileKindEntries(const std::string& defFile, int kind, Kovra::KoStringList* list);
// The same on a definition file already read (a missing file reads as empty).
KO_EXPORT bool ReadFileKindEntries(const KoMemIniFile& defFile, int kind, Kovra::KoStringList* list);

// The file name of the first [Files] entry of the companion file whose
// identifier equals `identifier` exactly (letter case too); empty when the
// companion file does not exist, the identifier is empty or none matches.
KO_EXPORT std::string LookupCompanionFile(const std::string& defFile, const std::string& identifier);

// The identifier that [Files] of the companion file gives the file name
// without its directory (letter case aside); empty when the companion file
// does not exist, the name is empty or has no entry.
KO_EXPORT std::string LookupFileIdentifier(const std::string& defFile, const std::string& fileName);

// The file of the first identifier of the kind's section whose number is
// `number`, from the companion file; empty when the definition file does not
// exist, the kind is unknown or no identifier has the number.
KO_EXPORT std::string FileOfKindNumber(const std::string& defFile, int32_t number, int kind);

// The smallest n with start <= n < 65535 that no key of the kind's section
// has as its number (a value that is no integer counts as -1). When the file
// does not exist, the kind is unknown or every such number is taken: start
// when it is positive, else 0.
KO_EXPORT int32_t FirstFreeNumber(const std::string& defFile, int kind, int32_t start);
