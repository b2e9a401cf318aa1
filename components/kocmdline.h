// Reading the switches of a command line: "-name" anywhere in the arguments,
// and "-name=value".
#pragma once

#include <bitset>
#include <string>
#include <string_view>

#include "components/kostringlist.h"
#include "support/koexport.h"

namespace Kovra {

// The characters that start a switch.
using KoSwitchChars = std::bitset<256>;
// The set of the characters in `chars`.
KO_EXPORT KoSwitchChars KoSwitchSet(std::string_view chars);
// The editors' switch characters: "-" (a leading "/" is an absolute path on Linux).
KO_EXPORT KoSwitchChars KoEditorSwitches();

// True when an argument of at least two characters starts with a switch
// character and continues with `name` (letter case aside; anything may
// follow the name). False for a missing or empty list.
KO_EXPORT bool FindCmdLineSwitch(const KoStringList* args, std::string_view name, const KoSwitchChars& chars);

// The value of the first argument written switch character, `name`, "=" and
// at least one character; arguments with an empty value are passed over.
// Empty when there is none.
KO_EXPORT std::string GetCmdLineValue(const KoStringList* args, std::string_view name,
                                      const KoSwitchChars& chars);
// The same over the program's own arguments.
KO_EXPORT std::string GetCmdLineValue(std::string_view name, const KoSwitchChars& chars);

// The program's own arguments, without the program name, as the system
// passed them.
KO_EXPORT KoStringList KoProgramArguments();

}  // namespace Kovra
