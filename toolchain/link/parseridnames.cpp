/*
 * Looks a parser ID up in the traits table for its report name, and prints that name padded to
 * eight columns.
 */
#include "toolchain/link/parseridnames.h"

#include "toolchain/link/parseridtraits.h"

std::string ParserIdName(unsigned int id) {
    return id < KoParserIdTable::kSize ? KoParserIdTraitsOf(id).report : "";
}

std::ostream& PrintParserId(std::ostream& out, int id) {
    const std::streamsize width = out.width();
    out.width(8);
    out << ParserIdName(static_cast<unsigned int>(id));
    out.width(width);
    return out;
}
