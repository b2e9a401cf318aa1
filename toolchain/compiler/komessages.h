// The compiler's message numbers: the names made from the tool chain's one
// message table (the compiler's carry no tool word, e.g. kMsgNoMemory).
#pragma once

#include <cstdint>

#include "support/messages.h"

// A run-time message of the parser without a number of its own.
constexpr uint16_t kMsgUnnumbered = 0;
