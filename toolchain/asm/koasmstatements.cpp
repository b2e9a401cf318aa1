// Statement handlers that accept their line and do nothing with it yet.
#include "toolchain/asm/koasm.h"

void KoAsm::InsertCmd(KoParserCmd&) {}
void KoAsm::InsertLabel(KoParserCmd&) {}
void KoAsm::InsertImport(KoParserCmd&) {}
void KoAsm::InsertExport(KoParserCmd&) {}
void KoAsm::InsertData(KoParserCmd&) {}
void KoAsm::InsertConst(KoParserCmd&) {}
void KoAsm::InsertInclude(KoParserCmd&) {}
void KoAsm::BeginBlock(KoParserCmd&) {}
void KoAsm::EndBlock(KoParserCmd&, bool) {}
void KoAsm::InsertDefine(KoParserCmd&) {}
void KoAsm::InsertPragma(KoParserCmd&) {}
