/*
 * Empties a parsed line so it can be reused for the next one.
 */
#include "toolchain/asm/kocmdparam.h"

void KoParserCmd::Clear() {
    type = 0;
    id = 0;
    area = 0;
    text.clear();
    column = -1;
    terms.clear();
    atValue.reset();
    subParams.clear();
    params.clear();
}
