// The names of the tool chain's message numbers, made from the message table,
// so that the code never spells a number: XLog::BuildError(file, line, column,
// kMsgMakeParamCount, extra).
#pragma once

#include <cstdint>

#define KO_MESSAGE(name, number, text) inline constexpr uint16_t name = number;
#include "support/messagetable.inc"
#undef KO_MESSAGE
