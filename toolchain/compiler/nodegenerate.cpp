// Where the parser hands a finished item to the code generator.
#include "toolchain/compiler/koyystype.h"

void KoYYSTYPE::Generate() {
    // The generation walk of the code generator writes the item's lines here.
}
