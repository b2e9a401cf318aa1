// The 32-bit ordering key of a name that every symbol tree of the tool chain uses.
#pragma once

#include <cstdint>
#include <string_view>

#include "support/koexport.h"

// 32-bit FNV-1a over the bytes of `text`.
KO_EXPORT uint32_t KoStringHash(std::string_view text);

// The key: the string hash's low 16 bits above a byte taken from the end of the
// name and a byte taken from its start; short names use the whole string hash.
KO_EXPORT uint32_t hashValue(std::string_view name);
