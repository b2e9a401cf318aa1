// Statements of resource blocks, includes, macro calls and pragmas. They are
// refused with 3018 and the statement's word, so that a module that uses them
// never passes for assembled.
#include <string>

#include "support/messages.h"
#include "toolchain/asm/koasm.h"

void KoAsm::InsertBlock(KoParserCmd& line) {
    Error(kMsgAsmInvalidInstruction, KeywordWord(line.id).c_str(), line.column, -1);
}

void KoAsm::InsertDefine(KoParserCmd& line) {
    Error(kMsgAsmInvalidInstruction, KeywordWord(line.id).c_str(), line.column, -1);
}

void KoAsm::InsertInclude(KoParserCmd& line) {
    Error(kMsgAsmInvalidInstruction, KeywordWord(line.id).c_str(), line.column, -1);
}

void KoAsm::InsertPragma(KoParserCmd& line) {
    Error(kMsgAsmInvalidInstruction, ("." + line.text).c_str(), line.column, -1);
}

void KoAsm::CallMacro(KoParserCmd& line, KoMacroItem*) {
    Error(kMsgAsmInvalidInstruction, line.text.c_str(), line.column, -1);
}

void KoAsm::InsertMacro(KoParserCmd& line) {
    Error(kMsgAsmInvalidInstruction, line.text.c_str(), line.column, -1);
}

// The end of a resource block: its frames come with the resource statements.
void KoAsm::EndResourceBlock(bool) {}
