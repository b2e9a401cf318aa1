// The assembler: its keyword and instruction table, macros, and the hand-over
// of each parsed source line to the statement handler of its type.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "support/koexport.h"
#include "support/symbolmap.h"
#include "support/xlog.h"
#include "toolchain/asm/asmrecords.h"
#include "toolchain/asm/kocmdparam.h"
#include "toolchain/asm/koparser.h"
#include "toolchain/asm/kotoken.h"

class KO_EXPORT KoAsm : public XLog {
public:
    KoAsm();
    virtual ~KoAsm();
    KoAsm(const KoAsm&) = delete;
    KoAsm& operator=(const KoAsm&) = delete;

    // Empties the instruction table and the macro table, then enters the 40
    // keywords in their table order.
    void InitKeywords();
    // Enters an instruction or keyword; false when its name is already in the
    // table, whose first entry stays the one found.
    bool AddCmd(const KoCmdItem& item);
    // The instruction-table entry of `name` (any letter case); null when none.
    const KoCmdItem* FindCmd(std::string_view name) const;

    // Enters a macro; false (and the macro is dropped) when its name is taken.
    bool AddMacro(std::unique_ptr<KoMacroItem> macro);
    // The macro of `name` (any letter case); null when none.
    KoMacroItem* FindMacro(std::string_view name) const;

    // The parser ID of a token. A name is looked up, lower-cased, as keyword,
    // instruction (the current instruction) or macro (the current macro).
    KoParser::ID GetTokenTyp(KoToken::Typ kind, const std::string& text);

    // Hands a complete line to the handler of its type. While a macro is
    // recorded the line is kept in its body instead; an END line is kept and
    // handled as well.
    void AnalyseCmd(KoParserCmd& line);

    // The instruction or macro named by the last name token; null when none.
    const KoCmdItem* CurrentCmd() const { return curCmd_; }
    KoMacroItem* CurrentMacro() const { return curMacro_; }
    // Forgets the current instruction and macro.
    void ForgetCurrent() {
        curCmd_ = nullptr;
        curMacro_ = nullptr;
    }

    // Starts recording the body of `macro` (replacing one being recorded).
    void BeginRecording(std::unique_ptr<KoMacroItem> macro) { recMacro_ = std::move(macro); }
    // The macro being recorded; null when none.
    KoMacroItem* RecordedMacro() const { return recMacro_.get(); }
    // Ends recording and hands the macro over.
    std::unique_ptr<KoMacroItem> TakeRecordedMacro() { return std::move(recMacro_); }

    // Statement handlers, one per line type.
    virtual void InsertCmd(KoParserCmd& line);             // instruction or macro call
    virtual void InsertLabel(KoParserCmd& line);           // label ":"
    virtual void InsertImport(KoParserCmd& line);          // EXTERN, DECLARE
    virtual void InsertExport(KoParserCmd& line);          // PUBLIC
    virtual void InsertData(KoParserCmd& line);            // LOCAL, GLOBAL, DBLOCK, STATUS
    virtual void InsertConst(KoParserCmd& line);           // name EQU number
    virtual void InsertInclude(KoParserCmd& line);         // INCLUDE "file"
    virtual void BeginBlock(KoParserCmd& line);            // PROC, TASK, MACRO and resource block headers
    virtual void EndBlock(KoParserCmd& line, bool write);  // ENDD, END
    virtual void InsertDefine(KoParserCmd& line);          // TEXT, VARIABLE, DEFINE
    virtual void InsertPragma(KoParserCmd& line);          // .F, .L

protected:
    KoSymbolMap<std::unique_ptr<KoCmdItem>, KoIgnoreCase> cmdTable_;      // keywords and instructions
    const KoCmdItem* curCmd_ = nullptr;                                   // current instruction
    KoSymbolMap<std::unique_ptr<KoMacroItem>, KoIgnoreCase> macroTable_;  // macros defined so far
    KoMacroItem* curMacro_ = nullptr;                                     // current macro
    std::unique_ptr<KoMacroItem> recMacro_;                               // macro whose body is recorded
};
