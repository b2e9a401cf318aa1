// The assembler: turns one assembler source (with what it inserts) into one
// object file, optionally with a listing and a map, and records the module's
// tasks in the project definition file.
//
// Where things live:
//   koasm.cpp          keyword and instruction tables, token ids, line hand-over
//   asmrun.cpp         construction, instruction lists, errors, Compile with its
//                      statement loop and include stack, tool information
//   asmsymbols.cpp     symbol entries, numbers, constants, data addresses
//   asmblocks.cpp      block begin and end, patch pass, functions, imports,
//                      PUBLIC, labels
//   asmcommands.cpp    instructions, operands and fixups
//   asmdata.cpp        LOCAL, GLOBAL, DBLOCK and STATUS declarations
//   asmdeffile.cpp     definition-file and companion-file keys
//   asmresources.cpp   resource blocks and their TEXT, VARIABLE and DEFINE lines
//   asmmacros.cpp      INCLUDE, macro calls and their replay, pragmas
//   kobitmapreader.cpp bitmap and font import with the terminal's packings
//   asmreports.cpp     listing and map contents
//   asmconvert.cpp     the frame of the resource converters
//   asmvarsource.cpp   variable file -> variable list source (Variable)
//   asmtextsource.cpp  text-list file -> text-list source (Text)
//   asmpalsource.cpp   palette file -> palette source (Palette)
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/koexport.h"
#include "support/kooutputfile.h"
#include "support/koreporter.h"
#include "support/symbolmap.h"
#include "support/xlog.h"
#include "toolchain/asm/asmrecords.h"
#include "toolchain/asm/asmsymbols.h"
#include "toolchain/asm/kocmdparam.h"
#include "toolchain/asm/koparser.h"
#include "toolchain/asm/kotoken.h"
#include "toolchain/link/koobjdata.h"

class KoCode;
class KoAsmRun;
class KoBitmapReader;

class KO_EXPORT KoAsm : public XLog {
public:
    // An assembler on the instruction list `instructionList` (read at once;
    // its errors leave as exceptions); null or empty: Compile takes the kit's
    // list for its target. A bare file name means the working folder.
    explicit KoAsm(const char* instructionList = nullptr);
    virtual ~KoAsm();
    KoAsm(const KoAsm&) = delete;
    KoAsm& operator=(const KoAsm&) = delete;

    // ---- instruction list ----

    // Empties the instruction and macro tables, enters the 40 keywords, then
    // the instructions of section "NARV" (cmd000, cmd001, ... to the first
    // missing key). 3051 when the list cannot be read, 3050 for a value the
    // lexer refuses.
    void InitCmdTable();
    // Fills the variable-type table from section "Variable" (var000, ...).
    void InitVarTable();
    // Prepares a run: empties the symbol tables, the patch list and the
    // bindings, closes any block and restarts the reference numbers.
    int InitCmpTable();

    // Empties the instruction table and the macro table, then enters the 40
    // keywords in their table order.
    void InitKeywords();
    // Enters an instruction or keyword; false when its name is already in the
    // table, whose first entry stays the one found.
    bool AddCmd(const KoCmdItem& item);
    // The instruction-table entry of `name` (any letter case); null when none.
    const KoCmdItem* FindCmd(std::string_view name) const;
    // The variable type of `name` (any letter case); null when none.
    const KoCmdItem* FindVar(std::string_view name) const;

    // Enters a macro; false (and the macro is dropped) when its name is taken.
    bool AddMacro(std::unique_ptr<KoMacroItem> macro);
    // The macro of `name` (any letter case); null when none.
    KoMacroItem* FindMacro(std::string_view name) const;

    // ---- errors ----

    // Raises message `code` with `text` at `column` and `line` (a negative
    // value keeps the pending one) and marks the run failed. Never returns.
    [[noreturn]] void Error(uint16_t code, const char* text, int32_t column, int32_t line);
    // The same with the text and column of `param` (none: empty text, column 0).
    [[noreturn]] void Error(uint16_t code, const KoCmdParam* param);
    // Throws the pending error as a message line "file[line,column] text" and
    // resets it. Never returns.
    [[noreturn]] void ThrowError();

    // ---- the run ----

    // The parser ID of a token. A name is looked up, lower-cased, as keyword,
    // instruction (the current instruction) or macro (the current macro).
    KoParser::ID GetTokenTyp(KoToken::Typ kind, const std::string& text);

    // Hands a complete line to the handler of its type. While a macro is
    // recorded the line is kept in its body instead; an END line is kept and
    // handled as well.
    void AnalyseCmd(KoParserCmd& line);

    // Writes the seven tool-information frames of the object file.
    void AddToolInfo(const char* source, const char* object);

    // Assembles `source` into `object`. `definitionFile` null or empty: no
    // definition-file keys. True when nothing was reported. A source that
    // cannot be opened or an instruction list that cannot be read leave as an
    // exception, with nothing written.
    bool Compile(const char* source, const char* object, const char* definitionFile, bool ignoreCase,
                 bool wide, bool map, bool listing);

    // ---- resource converters ----

    // Each writes the assembler source of one resource file: `source` the
    // variable, text-list or palette file, `destination` the source to write
    // (replaced when complete), `wide` the 16-bit target. True when nothing
    // was reported; a failed output goes to its backup name. An instruction
    // list that cannot be read, or an encoder that cannot be made, leave as an
    // exception with nothing written.
    bool Variable(const char* source, const char* destination, bool wide);
    bool Text(const char* source, const char* destination, bool wide);
    bool Palette(const char* source, const char* destination, bool wide);

    // ---- definition-file keys ----

    void ResetDefFile(const char* definitionFile);
    // Records a task for the definition file (when one is set).
    void AddDefFile(const char* task);
    // Writes the [Files], [DefineTask] and [Task] keys of the module.
    void WriteDefFile(const char* source);

    // ---- statement handlers, one per line type ----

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

    // Parts of the handlers.
    void InsertProc(KoParserCmd& line);   // PROC, TASK and MACRO headers
    void InsertBlock(KoParserCmd& line);  // first line of a resource block
    void InsertMacro(KoParserCmd& line);  // replays the macro of a call
    void PatchBlock();                    // encodes the recorded instructions again

    // Encodes `name` with `count` values at once into the block's code.
    void AddCmdDirect(const char* name, const uint32_t* values, uint16_t count);
    // Queues `text` as a line that the run reads before the next line of the
    // current source; messages about it name the file "NARV".
    void AddCmdIndirect(const char* text);

    // ---- values ----

    uint32_t GetValue(const KoCmdParam* param);
    std::string GetString(const KoCmdParam* param);
    // The bracket expression of `param`; `text` (when given) receives ":" and
    // the result for results of 2 or more, else nothing.
    uint32_t GetOffset(const KoCmdParam* param, std::string* text = nullptr);
    KoMapItem* FindConst(const std::string& name, uint32_t& value);
    KoMapItem* FindConst(const KoCmdParam* param, uint32_t& value);
    // The datum `param` names; `own` tells whether it is the block's own.
    KoMapItem* FindData(const KoCmdParam* param, bool& own);
    // Adds the area's page bits to `address` (3038 beyond the area); true when
    // the address must be relocated by a fixup.
    bool SetMemTyp(const KoCmdParam* param, const KoMapItem* entry, uint32_t& address, bool own);
    void CheckNumParam(const KoParserCmd& line, const KoCmdItem* command, int count);

    // ---- what a run left, for callers and tests ----

    bool Failed() const { return failed_; }
    uint32_t DataBlockSize() const { return dataBlockSize_; }
    const std::string& InstructionList() const { return instructionList_; }
    bool InBlock() const { return block_.inBlock; }
    const std::string& DefinedTasks() const { return definedTasks_; }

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

    // Whether the run met its error limit: the statement loop stops reading.
    bool ErrorLimitReached() const { return reporter_.Stopped(); }

protected:
    friend class KoAsmRun;

    // The state of the open block; all cleared when a block begins.
    struct Block {
        std::string name;       // as written; empty outside a block
        uint32_t kind = 0;      // parser ID of the block keyword
        uint32_t modifier = 0;  // 14 NoAllocP, 37 Mono, 38 Multi or 0
        bool inBlock = false;
        uint32_t localOffset = 0;  // running offsets of LOCAL, STATUS, DBLOCK data
        uint32_t statusOffset = 0;
        uint32_t dataBlockOffset = 0;
        uint32_t paramOffset = 0;     // running offset of the USES parameters
        uint32_t codeOffset = 0;      // code bytes so far (the end offset in the patch pass)
        uint32_t localWords = 0;      // LOCAL words declared in the block
        uint32_t paramAreaWords = 0;  // largest parameter words of a called function
        bool noAllocP = false;
        bool patchMode = false;
        bool enddSeen = false;
        uint32_t patchLength = 0;  // bytes of the instruction the patch pass encodes again
        std::string code;          // the block's encoded bytes
    };

    // Where an operand goes: its fixup record.
    struct Fixup {
        bool needed = false;
        KoObjData::Location loc = KoObjData::Const16;
        KoObjData::Reference ref = KoObjData::RefValue;
        uint32_t refNo = 0;
        uint32_t offset = 0;
        const KoCmdParam* param = nullptr;  // the operand, for messages
    };

    // A source that a statement asked to read next (INCLUDE, AddCmdIndirect).
    struct IncludeRequest {
        std::unique_ptr<std::istream> stream;  // none: no request
        std::string name;                      // the file name its messages carry
        std::string path;                      // the file read; empty for queued text
    };

    // Names as the run compares them (lower-cased when it ignores case).
    std::string Fold(std::string_view name) const;
    // The object file of the run; outside a run, 3049 "Compile".
    KoObjData& Obj();
    // The next module reference number.
    uint32_t NextRefNo() { return refCounter_++; }
    // Writes a message line of the run and marks the run failed.
    void Log(const std::string& line);
    // Rethrows an encoder error at the pending line and `column`, failing the run.
    [[noreturn]] void RaiseEncoderError(const std::exception& e, int32_t column);
    // Asks the run to read `stream` next (under `name`; `path` the file it
    // reads, empty for queued text); a request not yet read takes the new
    // text behind its own.
    void RequestSource(std::unique_ptr<std::istream> stream, std::string name,
                       std::string path = std::string());
    // The keyword of a line as written in capitals ("SCREEN", "INCLUDE").
    static std::string KeywordWord(uint32_t id);
    // The instruction operands and their encoding (asmcommands.cpp).
    uint32_t Operand(char letter, const KoCmdParam& param, Fixup& fixup, uint32_t& prefix, bool& patch,
                     KoMapItem*& usedEntry);
    // The 16-bit address of word `index` of a datum, with its area's page
    // (3034 beyond the datum); `fixup` gets the word and, when the linker
    // relocates the address, the datum's number.
    uint32_t DataAddress(const KoCmdParam& param, const KoMapItem& entry, bool own, uint64_t index,
                         Fixup& fixup);
    // Closes the open block: name emptied, in-block cleared, block tables emptied.
    void CloseBlock();
    // The end of a block of a resource kind (frames of its kind).
    void EndResourceBlock(bool write);
    // Macro calls (asmmacros.cpp).
    void CallMacro(KoParserCmd& line, KoMacroItem* macro);

    // Lines of resource blocks (asmresources.cpp).
    void InsertText(KoParserCmd& line);
    void InsertVariable(KoParserCmd& line);
    void InsertFontRange(KoParserCmd& line);
    void InsertPaletteEntry(KoParserCmd& line);
    // A 16-bit number operand (a number or a constant; 3020 above 65535).
    uint16_t Value16(const KoCmdParam& param);
    // Enters the identifier `name` of kind `typ` with `value` into the ID
    // table (3057 with `text` at `column` when the name is taken); its
    // reference number.
    uint32_t AddIdentifier(const std::string& name, uint32_t typ, uint32_t value, const std::string& text,
                           int32_t column);

    // Listing and map contents (asmreports.cpp).
    void ListStart();
    void ListToken(KoToken::Typ kind, const std::string& text);
    void ListLineSkipped();
    void ListLineDone(KoToken& lexer);
    void ListCode(uint32_t offset, const std::string& generated);
    void ReportBlockBegin();
    void ReportBlockEnd();
    void ReportModuleEnd();

    // The import frames of the used imports; 3064 for every declaration left.
    void WriteImports();

    // The steps of Compile. Opens the source (3047 when it cannot be read or
    // an output would take its place).
    std::unique_ptr<std::ifstream> OpenSource(const std::string& sourcePath, const std::string& objectName,
                                              const std::string& mapName, const std::string& lstName,
                                              bool map, bool listing);
    // Clears what an earlier run left: messages, tables, macros.
    void StartRun(const char* definitionFile);
    // Opens the object file with its first frames, and the map and listing.
    void OpenOutputs(const std::string& objectName, const std::string& mapName, const std::string& lstName,
                     bool map, bool listing);
    // The end of a module read through: reports, imports, and the object
    // file kept or moved to its backup name.
    void EndModule(KoAsmRun& run);
    // Ends a run that stopped at once.
    void AbortRun();

    // Loads the kit's instruction list of the target (koasm16.ini or
    // koasm08.ini beside the library) when the assembler was made without one.
    void UseKitList(bool wide);

    // The frame of the resource converters (asmconvert.cpp): reads the key
    // list of `section` of the source, writes the header, lets `body` write
    // the blocks, then `end`. `encoderDetail` names the converter when its
    // encoder cannot be made.
    struct Conversion {
        const char* source;
        const char* destination;
        bool wide;
        const char* section;
        const char* subsystem;
        const char* encoderDetail;
        const char* end;
    };
    using ConvertBody = std::function<void(std::ostream& out, const std::vector<std::string>& keys)>;
    bool Convert(const Conversion& job, const ConvertBody& body);
    // Runs one item (variable, list, palette) of a converter: an error of the
    // item is logged with " / " and `name` appended, as a line of the source
    // file, and the run goes on failed. False when the item failed.
    bool ConvertItem(const std::string& name, const std::function<void()>& body);
    // The source file as the profile functions read it.
    std::string ProfileSource() const;

    // Pending error.
    int32_t errLine_ = -1;
    int32_t errColumn_ = 0;
    std::string errFile_;
    std::string errText_;
    uint16_t errCode_ = 0;
    bool failed_ = false;

    bool ignoreCase_ = true;
    bool wide_ = true;
    KoSymbolMap<std::unique_ptr<KoCmdItem>, KoIgnoreCase> cmdTable_;      // keywords and instructions
    KoSymbolMap<std::unique_ptr<KoCmdItem>, KoIgnoreCase> varTable_;      // variable types
    const KoCmdItem* curCmd_ = nullptr;                                   // current instruction
    KoSymbolMap<std::unique_ptr<KoMacroItem>, KoIgnoreCase> macroTable_;  // macros defined so far
    KoMacroItem* curMacro_ = nullptr;                                     // current macro
    std::unique_ptr<KoMacroItem> recMacro_;                               // macro whose body is recorded

    // Symbol tables.
    KoMapTable idTable_;          // module constants, identifiers, imported identifiers
    KoMapTable dataTable_;        // module data, imported data, qualified parameters
    KoMapTable taskTable_;        // tasks, EXTERN functions, PUBLIC procedures
    KoMapTable procTable_;        // procedures and DECLAREd functions
    KoMapTable blockConstTable_;  // constants of the block, @CODE, @PARAMETER, @DATA
    KoMapTable labelTable_;       // labels of the block
    KoMapTable blockDataTable_;   // parameters and data of the block

    std::vector<KoPatchItem> patches_;                          // instructions to encode again
    KoSymbolMap<std::unique_ptr<KoReplaceItem>> replaceTable_;  // macro parameter bindings
    int macroDepth_ = 0;                                        // macro expansions in progress
    uint32_t replayedLines_ = 0;                                // macro body lines replayed in the run
    uint32_t includedFiles_ = 0;                                // files INCLUDE opened in the run
    KoTextTable textTable_;                                     // texts of a text-list block
    std::unique_ptr<KoBitmapReader> font_;                      // the font of a FONT block
    std::vector<std::string> definedVariables_;                 // VARIABLE names for the definition file

    // The listing of the open block.
    std::vector<KoLstItem> lstLines_;  // its lines so far
    std::string lstSource_;            // the text of the source line being read
    std::string lstComment_;           // its comment (the lexer's comment target)
    bool lstWord_ = false;             // the token read last was a name, number or string
    bool lstPragma_ = false;           // the line being read is a pragma
    bool lstListed_ = false;           // the line being read has its listing line
    bool lstBlock_ = false;            // the open block is one that is listed

    Block block_;
    std::string sourceName_;
    std::string instructionList_;
    std::string defFile_;
    std::string definedTasks_;
    std::unique_ptr<KoCode> code_;
    std::unique_ptr<KoOutputFile> objectFile_;  // the object file as it is written
    std::unique_ptr<KoOutputFile> mapFile_;
    std::unique_ptr<KoOutputFile> lstFile_;
    std::ostream* mapStream_ = nullptr;  // the map's text; none without a map
    std::ostream* lstStream_ = nullptr;  // the listing's text; none without a listing
    std::unique_ptr<KoObjData> obj_;
    uint32_t refCounter_ = 0;
    uint32_t dataBlockSize_ = 256;

    IncludeRequest include_;
    std::string pragmaFile_;   // file of the messages; empty: the current file
    int32_t pragmaLine_ = -1;  // line of the messages; negative: the parser's

    KoReporter reporter_;
};
