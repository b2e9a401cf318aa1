// The compiler's message numbers: the names made from the tool chain's one
// message table (the compiler's carry no tool word, e.g. kMsgNoMemory).
#pragma once

#include "support/messages.h"
