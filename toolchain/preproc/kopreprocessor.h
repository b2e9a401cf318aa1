// The preprocessor: turns one NARV-C source into the compiler's input, with
// includes, definitions, macros, conditional compilation and line markers.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/koexport.h"
#include "support/koreporter.h"
#include "toolchain/preproc/stringlist.h"

class KoPrcParser;
class KoPrcLexer;
class KoReplace;
class KoMacro;
class KoReplaceTable;
class KoFileInfo;
class KoOutputFile;

class KO_EXPORT KoPreprocessor {
public:
    // Directive kinds of conditional compilation.
    enum CMD { cNone, cIf, cIfdef, cIfndef, cElse, cElif, cEndif };
    // State of one open conditional block.
    enum STATE { sNone, sFalse, sTrue, sIgnore };
    // Answers of a name lookup.
    enum DEFTYP { dUndefined, dDefined, dMacro };
    // The text of the error for broken input.
    static constexpr const char* kSyntaxError = "Syntax-Fehler!";

    // A file suspended by an include.
    struct KoIncludeItem {
        std::string file;
        int32_t pos = 0;
        int32_t line = 0;
        uint32_t hash = 0;
    };
    // One open conditional block, with the file and line of its directive.
    struct KoConditional {
        CMD cmd = cNone;
        STATE write = sNone;
        std::string file;
        int32_t line = 0;
    };
    // Message counters: the counts of the run's reporter.
    using EVENTS = KoMessageCounts;
    // Scanner states to resume after a macro call.
    struct PARAM {
        bool valid = false;
        int write = 0;
        int remove = 0;
    };

    // An empty preprocessor with the six system macros.
    KoPreprocessor();
    ~KoPreprocessor();
    KoPreprocessor(const KoPreprocessor&) = delete;
    KoPreprocessor& operator=(const KoPreprocessor&) = delete;

    // The include directory for names in angle brackets.
    void SetPath(const char* dir);
    // Preprocesses `src` into `dst`; true when no error was reported. `def` is
    // the definition file read with `readDefines`, `csm` the checksum list
    // written with `buildCsm`; `info` writes listing prefixes, not markers.
    bool Compile(const char* src, const char* dst, const char* def, const char* csm, bool info,
                 bool readDefines, bool buildCsm);

    // The scanner's line counter minus 1, or -1 without a scanner.
    int32_t GetLine() const;
    // Name and extension of the file being read.
    std::string GetFile() const;
    // Writes a line marker or a listing prefix before an output line.
    void AddInfo(bool addFileName, bool optimize);
    // `name` with a missing drive or directory taken from `base`.
    static std::string AddPath(const std::string& name, const std::string& base);
    // Reads an input file whole, every line ended by a newline; records it for
    // the checksum list and writes its file marker. False (4001) when it
    // cannot be read; false without a message, the run ended and
    // `refusedOutput` set, when it is one of the run's outputs.
    bool FileOpen(const std::string& name, std::string& content);
    // The output (the preprocessed text, or with /p the checksum list) that
    // names the same file as `file`; empty when none does.
    std::string OutputNamed(const std::string& file) const;
    // Whether the run has read `file`.
    bool WasRead(const std::string& file) const;
    // Enters the [Define] section of a definition file as definitions.
    void ReadDefines(const char* file);
    // Suspends the current file and reads the named one.
    void Include(std::unique_ptr<std::string> text);
    // Resumes the suspended file; true at the end of all input.
    bool EndInclude();

    // Report a numbered message at `line` (below 0: no position) and count it.
    void ErrorOut(uint16_t code, int32_t line, const char* item);
    void WarningOut(uint16_t code, int32_t line, const char* item);
    // Report a joined token list as an error or warning in an active region.
    void Error(std::unique_ptr<string_list> text, int32_t line);
    void Warning(std::unique_ptr<string_list> text, int32_t line);
    // A message about a condition: silent while its value cannot matter.
    void ConditionError(uint16_t code, int32_t line, const char* item);
    // Ends the run at once after a reported error.
    void Abort();
    // A write of the output failed (a full disk): the output is given up at
    // once, so that the log has the room it took, then reported (4002), and
    // the run ends.
    void OutputFailed(KoOutputFile& out);
    // A failed run's output: removed, or moved to its backup name (see Compile).
    void GiveUpOutput(KoOutputFile& out);

    // Directives "#line" and its file part.
    void Line(int32_t line);
    void Line(std::unique_ptr<std::string> name);
    void File(std::unique_ptr<std::string> text, bool isName);
    // "#pragma": binds a message to a name.
    void Pragma(std::unique_ptr<string_list> list, int32_t line);

    // Conditional compilation.
    void Check(CMD cmd, int32_t value);
    void Check(CMD cmd, std::unique_ptr<std::string> name);
    void Push(CMD cmd, STATE state);
    void Pop();
    void Toggle(STATE state);
    int32_t IdToConst(const std::string& name);
    std::string IdToString(const std::string& name);
    static bool StrToInt(const std::string& text, uint32_t& value);
    // Called by the scanner at a conditional keyword: decides whether the
    // condition's messages are reported; "#else", "#elif" and "#endif"
    // without an open block are error 4006.
    void BeginCondition(CMD cmd);
    // A conditional block broken off (4009): at the end of the input every
    // open block is reported at its own directive and closed.
    void EndifExpected();

    // Definitions and macros.
    void Define(std::unique_ptr<std::string> name, std::unique_ptr<string_list> list);
    void Undefine(std::unique_ptr<std::string> name);
    DEFTYP IsDefined(std::string_view name, std::string* text);
    // The same with the text as a view, valid until the next lookup or
    // definition: a caller that may refuse a long text copies none of it.
    DEFTYP LookUp(std::string_view name, std::string_view* text);
    void Macro(std::unique_ptr<std::string> name, std::unique_ptr<string_list> params,
               std::unique_ptr<string_list> body);
    void UseMacro(std::unique_ptr<string_list> args);
    void BeginParam(int writeState, int removeState);
    void EndParam();

    // Checksum list.
    void CsmAddFile(std::unique_ptr<KoFileInfo> info);
    void CsmWriteFile(const char* file);

    KoPrcParser* parser = nullptr;
    KoPrcLexer* lexer = nullptr;
    KoMacro* macro = nullptr;
    std::string nameSrc;
    std::string nameDst;
    std::string nameCsm;
    std::string path;
    bool info = false;
    bool addLine = false;
    bool buildCsm = false;
    std::vector<KoIncludeItem> include;
    std::unique_ptr<KoReplaceTable> replace;
    std::vector<KoReplace*> test;
    std::unique_ptr<KoReplaceTable> message;
    std::vector<KoConditional> conditional;
    bool write = true;
    std::map<std::string, std::unique_ptr<KoFileInfo>> csmFiles;
    EVENTS event{-1, -1};
    PARAM param;

    // Set while the condition being read cannot change the output.
    bool conditionQuiet = false;
    // Set when the run was ended early; further messages are dropped.
    bool aborted = false;
    // An output that names a file the run reads (the source, an include, the
    // definition file): the run is refused and nothing is written over the
    // input. The caller reports it; empty otherwise.
    std::string refusedOutput;
    // The input files read by the run, as opened.
    std::vector<std::string> readFiles;
    // Text made by the last lookup of a system name.
    std::string lookupScratch_;
    // Macro calls the last run expanded (the work its bounds allowed), the
    // work of its expansions and the bytes it wrote (see KoPrcLexer).
    size_t expansionCalls = 0;
    uint64_t expansionWork = 0;
    uint64_t outputBytes = 0;
    // Writes the messages under the name of the file being read (`nameSrc`)
    // and counts them in `event`.
    KoReporter reporter{event, nameSrc};

    // Include files open at once at most; deeper nesting ends the run.
    static constexpr size_t kMaxIncludeDepth = 200;
    // Largest line number "#line" sets; an input file holds fewer lines.
    static constexpr int32_t kMaxLineNumber = 1 << 29;
};
