// The assembler parser's identifier values: keywords, memory areas, data
// types, block kinds and symbols. Object-file frames store them as type and
// area codes, and every report names them in its columns. The values and
// what each one means stand in parseridtable.inc; parseridtraits.h answers
// for them.
#pragma once

#include <cstdint>

struct KoParserIds {
    enum ID : uint32_t {
#define KO_PARSER_ID(name, number, ...) name = number,
#include "toolchain/link/parseridtable.inc"
#undef KO_PARSER_ID
    };
};
