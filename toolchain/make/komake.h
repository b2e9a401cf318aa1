// The build driver: runs make files and single make lines, keeps the path
// variables, completes file names and remembers the targets that failed.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/koexport.h"
#include "support/koreporter.h"
#include "support/xlog.h"

// Thrown by a step that names the output of a failed step as one of its
// inputs: the step is skipped as failed, its outputs are recorded and no
// message is written, so a build shows the first error and no follow-ons.
struct KO_EXPORT KoMakeSkipped {};

// The switches and positional arguments of one command line, as written.
struct KO_EXPORT KoMakeCommand {
    std::string switches;           // first letter of each switch, lower case, in line order
    std::vector<std::string> args;  // positional arguments, filled as they are read

    // Argument `i` as written, or null when it was not given.
    const char* Arg(size_t i) const { return i < args.size() ? args[i].c_str() : nullptr; }
    // Whether the switch `letter` appeared.
    bool Has(char letter) const { return switches.find(letter) != std::string::npos; }
    // The last of the given switch letters that appeared, or 0.
    char Last(const char* letters) const;
};

class KO_EXPORT KoMake {
public:
    // Token kinds of GetNextParam.
    static constexpr int kTokenSlash = -1;   // a lone "/"
    static constexpr int kTokenEnd = 0;      // end of the line
    static constexpr int kTokenWord = 1;     // a word (a double-quoted token is always one)
    static constexpr int kTokenSwitch = 2;   // "/x": tokenStart points behind the "/"
    static constexpr int kTokenAssign = 3;   // the name before a "="
    static constexpr int kTokenTarget = 4;   // a word ending in ":"
    static constexpr int kTokenComment = 5;  // "#": the rest of the line

    // The longest line (and so the longest path variable and name) a make
    // file or a make line may hold.
    static constexpr size_t kMaxLineLength = 32768;

    // Rule kinds, as the make-file writer names them.
    enum RULE { kRuleNone = 0, kRuleNewer = 1, kRuleExists = 2, kRuleAll = 3 };
    // The order of the file names on a command line the writer writes.
    enum CMD { kCmdSrcDst = 0, kCmdDstSrc = 1, kCmdSrcDstThird = 2, kCmdDstSrcThird = 3 };

    // One entry of the extension table: extension (lower case, with its dot),
    // its hash and the path variable that completes names with it.
    struct KoPathItem {
        std::string ext;
        uint32_t hash = 0;
        std::string* path = nullptr;
        bool operator<(const KoPathItem& o) const { return hash != o.hash ? hash < o.hash : ext < o.ext; }
    };
    // A failed target: the name in lower case and its hash.
    struct KoInvalidFile {
        std::string name;
        uint32_t hash = 0;
        bool operator<(const KoInvalidFile& o) const {
            return hash != o.hash ? hash < o.hash : name < o.name;
        }
    };

    // A message-log line read back into file, line and column.
    class KO_EXPORT Log : public XLogInfo {
    public:
        explicit Log(const char* line) : XLogInfo(line) {}
    };

    // `config` names the instruction-definition file for the assembler and the
    // linker; missing parts come from this library's own path, a missing
    // extension is ".ini". Null leaves each tool with its own default.
    explicit KoMake(const char* config);
    ~KoMake();
    KoMake(const KoMake&) = delete;
    KoMake& operator=(const KoMake&) = delete;

    // Hands `stream` to the message log, which owns it from now on.
    static void OpenStream(std::ostream* stream);
    // Closes the message log's stream; messages then go to the message handler.
    static void CloseStream();

    // Runs one line. A non-null `path` first sets all path variables to the
    // directory of that file; `makeFile` allows rule lines. True while no
    // target failed and no error was logged.
    bool Make(const char* line, const char* path, bool makeFile);
    // Runs a make file line by line in its own directory.
    bool Make(std::istream& is, const char* name);
    // Runs "makefile.mak" of the working directory.
    bool Make();

    // True while no target failed and no error was logged by this object.
    bool Result() const { return failedTargets.empty() && reporter_.Errors() == 0; }

    // Copies `text` (an empty line for null) into a new line buffer and starts
    // the scan; a text longer than kMaxLineLength is error 7006 "CmdStart".
    void CmdStart(const char* text);
    // Frees the line buffer and clears the scan.
    void CmdEnd();
    // The kind of the next token of the line buffer (see kToken*).
    int GetNextParam();

    // Assignment of a path variable: `name` = first word of `text`.
    void SetConst(const char* name, const char* text);
    // Completes `name` with extension `ext` (the name's own when `ext` is the
    // name itself, none when null) and the path variable of that extension;
    // the result goes to `out`. Null when `name` is null (`out` untouched).
    const char* AddPathToExt(std::string& out, const char* name, const char* ext);

    // Records a failed target, so that the build fails and later rules see
    // it, and leaves nothing stale under its name: the file of that name
    // goes to its backup name (replacing the kit's older backup). A file the
    // step may not replace stays where it is and is recorded by its identity
    // instead: a folder, a device, a write-protected file or one in a
    // write-protected folder, an input of the running step (CheckNotInput)
    // or a file the step was told to keep (KeepOnFailure); the same holds
    // for a protected file under the backup name.
    void AddErrorDst(const char* name);
    // The same with the file to clear given apart from the recorded name:
    // `file` is the completed name of what `name` records, or null when the
    // step left a good file there (nothing is moved then).
    void AddErrorDst(const char* name, const char* file);
    // Whether `name` is recorded as failed (case ignored), as written or as
    // the file it names, or names a file that a failed step had to leave in
    // place; false for null.
    bool IsInvalidDst(const char* name) const;
    // Whether the file `path` names (relative to the working directory, case
    // ignored) is one a failed step recorded by its completed name.
    bool IsFailedName(const std::string& path) const;
    // Whether the file `path` is one a failed step had to leave in place
    // (compared by file identity, so any spelling or link counts).
    bool IsFailedFile(const std::string& path) const;
    // The running step must leave the existing file `path` alone when it
    // fails (an existing destination it may not overwrite).
    void KeepOnFailure(const std::string& path);
    // Starts a command line: the files kept by the step before are forgotten.
    void BeginStep() { stepKept_.clear(); }

    // Throws the error line for `number` and `extra`; never returns.
    [[noreturn]] void Error(uint16_t number, const char* extra);

    // Reads a command's switches and arguments per the common rules: each
    // switch letter must be in `letters` (7003 otherwise), more than `slotCount`
    // arguments is 7004. Starts the line buffer; `cmd` fills as it reads.
    void ReadCommand(const char* text, const char* letters, size_t slotCount, KoMakeCommand& cmd);
    // The check every command makes before its tool runs: 7004 when one of
    // the `outputs` is the same file as one of the `inputs` or as the make
    // file being run (empty names are none). The extra text is `extra`, or
    // the output's name when `extra` is null. An input that a failed step
    // left in place is refused with 7002 and its name; an input that names
    // the output of a failed step skips the step silently (KoMakeSkipped).
    // The inputs are kept in place should the step fail.
    void CheckNotInput(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs,
                       const char* extra = nullptr);

    // Image joiners of "$(LINK) /b" and "/m": join the images of `list`
    // (names joined by "+", each completed with its own extension) into the
    // image `output`, which takes its name only when the join succeeded.
    // Errors are thrown (7001, 7004, 7005, 7006, 7007, 9005).
    // 8-bit images: the first image's head, every image's body, the first
    // image's tail with the output's name and the new image sum.
    void LinkMonoBin8(const char* output, const char* list);
    // 16-bit images into one: one comment and one start block, every other
    // block in order, the first information and stop blocks at the end, and
    // the joined size in the start block.
    void LinkMonoBin16(const char* output, const char* list);
    // 16-bit images that keep their own blocks: one start block, every other
    // block in order, the first stop block at the end.
    void LinkMultiBin16(const char* output, const char* list);

    // The make-file writer: lines that Make reads back. Each does nothing
    // while no writer stream is set.
    // Makes `stream` the writer (an earlier writer is ended first); with
    // `owns` the writer deletes the stream when it ends.
    void BuildMake(std::ostream* stream, bool owns);
    // "# text", or an empty line for null.
    void WriteComment(const char* text);
    // "name=value"; nothing for a null name.
    void WriteDefine(const char* name, const char* value);
    // A rule line "destination: dependencies" (":", "?:" or "!:" by `rule`;
    // none for kRuleNone or without source and destination), then the
    // command line "$(NAME) switches names" with the names in `order`,
    // indented under a rule. The dependencies are `dependencies`, or the
    // source when null, with "*", "+", "," and "-" read as separators.
    void WriteCommand(CMD order, RULE rule, const char* name, const char* switches, const char* source,
                      const char* dependencies, const char* destination, const char* third);
    // Ends the make-file writer: flushes it and deletes an owned stream.
    void WriteEnd();

    std::string makeFileName;            // file part of every error line
    std::string configName;              // instruction-definition file, empty for defaults
    std::unique_ptr<char[]> lineBuffer;  // the current line, cut into tokens in place
    int tokenKind = -1;                  // kind of the last token
    char* tokenStart = nullptr;          // the current token, null at the end
    char* tokenCursor = nullptr;         // the zero behind the last token
    char* lineEnd = nullptr;             // the terminating zero of lineBuffer
    bool runFlag = true;                 // whether the next command line runs
    std::ostream* writer = nullptr;      // make-file writer stream
    bool ownsWriter = false;             // writer is deleted when it ends
    std::string pathSrc, pathHdr, pathLib, pathTmp, pathDst;  // empty or a directory ending in "/"
    std::set<KoPathItem> extensionTable;                      // extension -> path variable
    std::set<KoInvalidFile> failedTargets;

private:
    void SetAllPaths(const char* fileName);
    void RunLine(const char* line, bool makeFile);
    void RuleLine(bool makeFile);
    // Runs the step of the command at `index` of the command table with the
    // line behind its word, or null.
    void RunCommand(int index, const char* text);
    // The make file being run, as a full name (empty between make files).
    std::string makeFilePath_;
    // A file's device and inode.
    using FileId = std::pair<uint64_t, uint64_t>;
    // Moves the file `path` to its backup name when a failed step may, else
    // records it by identity.
    void ClearFailedFile(const std::string& path);
    std::set<FileId> failedFiles_;  // files failed steps had to leave in place
    // Full names (lower case, normalised) of the files failed steps recorded,
    // so a later step names them in any spelling after they were moved away.
    std::set<std::string> failedPaths_;
    std::vector<FileId> stepKept_;  // files the running step may not replace
    // Logs what escapes a line or a make file under `makeFileName`; its error
    // count fails the object's result.
    KoMessageCounts counts_;
    KoReporter reporter_{counts_, makeFileName};
    bool scanStarted = false;
};
