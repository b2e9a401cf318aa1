// The assembler run: construction and instruction lists, raising errors, and
// Compile with its statement loop, include stack, end of module and tool
// information.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/filenames.h"
#include "support/filestatus.h"
#include "support/koclock.h"
#include "support/koerror.h"
#include "support/koformat.h"
#include "support/kooutputfile.h"
#include "support/koprofile.h"
#include "support/messages.h"
#include "support/modulepath.h"
#include "support/textfile.h"
#include "toolchain/asm/asmfilenames.h"
#include "toolchain/asm/asmstatementloop.h"
#include "toolchain/asm/koasm.h"
#include "toolchain/asm/kobitmapreader.h"
#include "toolchain/link/kocode.h"
#include "toolchain/link/reportheader.h"

namespace {

constexpr size_t kIncludeDepth = 20;    // sources inserted into each other at most
constexpr size_t kListValueSize = 255;  // characters of an instruction-list value, terminator included
constexpr size_t kToolInfoSize = 520;   // characters of a tool-information text, terminator included
constexpr const char* kQueuedName = "NARV";

// Every file the run writes is opened here: written beside its target and
// renamed over it when it is complete, without waiting for the disk (objects,
// listings and maps are intermediate files). Null when it cannot be made.
std::unique_ptr<KoOutputFile> OpenOutput(const std::string& path) {
    auto out = std::make_unique<KoOutputFile>();
    if (!out->Open(KoResolvePath(path), KoDurability::kIntermediate)) return nullptr;
    return out;
}

// Ends a listing or map: kept as far as it was written when its writing
// went well, else under its backup name. False when it could not be kept.
bool EndReport(std::unique_ptr<KoOutputFile>& file, std::ostream*& stream) {
    if (!file) return true;
    const bool kept = file->Good() && file->Commit();
    if (!kept) file->Fail();
    file.reset();
    stream = nullptr;
    return kept;
}

// The letter of a parameter-type word of an instruction list; 0 for none.
char TypeLetter(const std::string& word, bool& repeat) {
    const std::string w = KoAsmLower(word);
    repeat = w == "rep";
    if (w == "?") return '?';
    if (w == "byte") return 'b';
    if (w == "word") return 'w';
    if (w == "dword") return 'd';
    if (w == "sadr") return 's';
    if (w == "ladr" || w == "sref" || w == "lref") return 'l';
    if (w == "ofs") return 'o';
    if (w == "procnr") return 'p';
    if (w == "cstr") return 'c';
    return 0;
}

// Text cut to what a buffer of `size` characters holds.
std::string Cut(std::string text, size_t size) {
    if (text.size() >= size) text.resize(size - 1);
    return text;
}

}  // namespace

// The statement loop of a run: reads the main source and the sources that
// statements insert (an include stack of 20), and logs through the run.
class KoAsmRun : public KoAsmStatementLoop {
public:
    KoAsmRun(KoAsm& as, KoToken& lexer, std::string file, std::string path,
             std::unique_ptr<std::istream> source)
        : KoAsmStatementLoop(as, lexer, std::move(file)),
          current_(std::move(source)),
          path_(std::move(path)) {
        lexer_.SetStream(current_.get(), false);
    }

    // The main source, once the loop has read it to its end.
    std::istream* Current() const { return current_.get(); }

protected:
    KoToken::Typ NextToken(std::string& text, bool& mainEnded) override {
        if (popPending_) Pop();
        if (as_.include_.stream) Push();
        const KoToken::Typ kind = lexer_.Next(text);
        // The line a statement's messages name: the line end of an "eol" is
        // counted already; a last line without one still counts as a line.
        as_.errLine_ = lexer_.line + (kind == KoToken::Eof && !lexer_.AtLineStart() ? 1 : 0);
        if (kind == KoToken::Eof) {
            if (stack_.empty())
                mainEnded = true;
            else
                popPending_ = true;
        }
        return kind;
    }
    bool SourcePending() const override { return as_.include_.stream != nullptr; }
    void TokenRead(KoToken::Typ kind, const std::string& text) override { as_.ListToken(kind, text); }
    void Analyse(KoParserCmd& line) override {
        KoAsmStatementLoop::Analyse(line);
        as_.ListLineDone(lexer_);
    }
    void LineSkipped() override { as_.ListLineSkipped(); }
    std::string MessageFile() const override { return as_.pragmaFile_.empty() ? File() : as_.pragmaFile_; }
    int32_t PragmaLine() const override { return as_.pragmaLine_; }
    void Report(const std::string& line) override { as_.Log(line); }

private:
    struct Saved {
        std::unique_ptr<std::istream> stream;
        std::string file;
        std::string path;
        int32_t line = 0;
        int32_t column = 0;
    };

    // Whether the requested source is one being read: a file is compared by
    // identity, whatever name reaches it; queued text by its name.
    bool BeingRead(const KoAsm::IncludeRequest& request) const {
        if (request.path.empty()) {
            if (request.name == File()) return true;
            for (const Saved& saved : stack_)
                if (saved.file == request.name) return true;
            return false;
        }
        if (KoSameFile(request.path, path_)) return true;
        for (const Saved& saved : stack_)
            if (KoSameFile(request.path, saved.path)) return true;
        return false;
    }

    // Reads the requested source next: unless it is the current file or one
    // further up the stack, which is ignored.
    void Push() {
        KoAsm::IncludeRequest request = std::move(as_.include_);
        as_.include_ = KoAsm::IncludeRequest();
        if (BeingRead(request)) return;
        if (stack_.size() >= kIncludeDepth) {
            try {
                as_.Error(kMsgAsmNesting, File().c_str(), -1, -1);
            } catch (const KoError& e) {
                Report(XLog::BuildError(MessageFile().c_str(), PragmaLine(), 0, 0, e.what()));
            }
            return;
        }
        stack_.push_back({std::move(current_), File(), path_, lexer_.line, lexer_.column});
        current_ = std::move(request.stream);
        path_ = std::move(request.path);
        SetFile(std::move(request.name));
        lexer_.SetStream(current_.get(), false);
        as_.ListLineDone(lexer_);
    }

    // Goes on in the source that inserted the one that ended.
    void Pop() {
        popPending_ = false;
        // A file that failed while it was read is no shorter file: the run fails.
        if (current_ && current_->bad()) {
            try {
                as_.Error(kMsgAsmFileAccess, (File() + " (KAS-File)").c_str(), 0, -1);
            } catch (const KoError& e) {
                Report(XLog::BuildError(MessageFile().c_str(), PragmaLine(), 0, 0, e.what()));
            }
        }
        Saved saved = std::move(stack_.back());
        stack_.pop_back();
        current_ = std::move(saved.stream);
        path_ = std::move(saved.path);
        SetFile(std::move(saved.file));
        lexer_.SetStream(current_.get(), false);
        lexer_.line = saved.line;
        lexer_.column = saved.column;
        as_.ListLineDone(lexer_);
    }

    std::unique_ptr<std::istream> current_;
    std::string path_;  // the file being read; empty for queued text
    std::vector<Saved> stack_;
    bool popPending_ = false;
};

// ---- construction and instruction lists ----

KoAsm::KoAsm(const char* instructionList) {
    if (instructionList && *instructionList) {
        instructionList_ = KoAsmWorkingFolderName(instructionList);
        InitCmdTable();
        InitVarTable();
    }
}

KoAsm::~KoAsm() = default;

namespace {

// Reads the entries "<prefix>000", "<prefix>001", ... of `section` up to the
// first missing or empty one; `enter` receives each complete entry.
template <class Enter>
void ReadInstructionList(KoAsm& as, const std::string& list, const char* section, const char* prefix,
                         Enter enter) {
    KoProfile profile(section, list.c_str());
    if (!profile.Good()) as.Error(kMsgAsmListUnreadable, list.c_str(), -1, -1);
    for (unsigned n = 0;; ++n) {
        char key[32];
        std::snprintf(key, sizeof key, "%s%3.3u", prefix, n);
        char value[kListValueSize];
        profile.GetString(key, value, sizeof value, "");
        if (!value[0]) break;
        KoToken lexer{std::string(value)};
        KoCmdItem item;
        bool named = false, complete = true;
        try {
            std::string text;
            for (KoToken::Typ kind; (kind = lexer.Next(text)) != KoToken::Eof;) {
                if (kind == KoToken::Symbol) continue;
                if (kind != KoToken::Name) {
                    complete = false;
                    break;
                }
                if (!named) {
                    item = KoCmdItem(text, 0, std::string(), 0);
                    named = true;
                    continue;
                }
                bool repeat = false;
                if (const char letter = TypeLetter(text, repeat)) {
                    item.types += letter;
                    if (item.count != 255) ++item.count;
                }
                if (repeat) item.count = 255;
            }
        } catch (const KoError&) {
            const std::string text = std::string("Error: ") + key + "=" + value;
            as.Error(kMsgAsmInvalidListEntry, text.c_str(), -1, -1);
        }
        if (named && complete) enter(item);
    }
}

}  // namespace

void KoAsm::InitCmdTable() {
    InitKeywords();
    ReadInstructionList(*this, instructionList_, "NARV", "cmd", [&](const KoCmdItem& item) { AddCmd(item); });
}

void KoAsm::InitVarTable() {
    varTable_.Clear();
    ReadInstructionList(*this, instructionList_, "Variable", "var", [&](const KoCmdItem& item) {
        varTable_.Insert(item.name, std::make_unique<KoCmdItem>(item));
    });
}

void KoAsm::UseKitList(bool wide) {
    if (!instructionList_.empty()) return;
    const char* list = wide ? "koasm16.ini" : "koasm08.ini";
    instructionList_ =
        KoAsmWorkingFolderName(KoModuleDir(reinterpret_cast<const void*>(&KoAsmTypeWords)) + list);
    dataBlockSize_ = wide ? 512 : 256;
    try {
        InitCmdTable();
        InitVarTable();
    } catch (...) {
        instructionList_.clear();
        dataBlockSize_ = 256;
        throw;
    }
}

int KoAsm::InitCmpTable() {
    idTable_.Clear();
    dataTable_.Clear();
    taskTable_.Clear();
    procTable_.Clear();
    blockConstTable_.Clear();
    labelTable_.Clear();
    blockDataTable_.Clear();
    patches_.clear();
    replaceTable_.Clear();
    textTable_.Clear();
    macroDepth_ = 0;
    replayedLines_ = 0;
    includedFiles_ = 0;
    include_ = IncludeRequest();
    font_.reset();
    definedVariables_.clear();
    block_ = Block();
    refCounter_ = 0;
    curCmd_ = nullptr;
    curMacro_ = nullptr;
    recMacro_.reset();
    return 0;
}

// ---- errors ----

void KoAsm::Error(uint16_t code, const char* text, int32_t column, int32_t line) {
    const std::string message = XLog::BuildError(nullptr, -1, 0, code, text);
    failed_ = true;
    if (column >= 0) errColumn_ = column;
    if (line >= 0) errLine_ = line;
    errText_ = message;
    errCode_ = 0;
    ThrowError();
}

void KoAsm::Error(uint16_t code, const KoCmdParam* param) {
    Error(code, param ? param->text.c_str() : "", param ? param->column : 0, -1);
}

void KoAsm::ThrowError() {
    const std::string line =
        XLog::BuildError(errFile_.c_str(), errLine_, errColumn_, errCode_, errText_.c_str());
    errFile_.clear();
    errText_.clear();
    errCode_ = 0;
    errColumn_ = 0;
    errLine_ = -1;
    throw KoError(line);
}

KoObjData& KoAsm::Obj() {
    if (!obj_) Error(kMsgAsmNoMemory, "Compile", -1, -1);
    return *obj_;
}

void KoAsm::Log(const std::string& line) {
    failed_ = true;
    reporter_.ErrorLine(line.c_str());
}

void KoAsm::RaiseEncoderError(const std::exception& e, int32_t column) {
    failed_ = true;
    if (column >= 0) errColumn_ = column;
    errText_ = e.what();
    errCode_ = 0;
    ThrowError();
}

// ---- inserted sources ----

void KoAsm::RequestSource(std::unique_ptr<std::istream> stream, std::string name, std::string path) {
    if (include_.stream && include_.name == name && include_.path.empty() && path.empty()) {
        // A request not read yet: the new text follows its own.
        std::ostringstream both;
        both << include_.stream->rdbuf() << stream->rdbuf();
        include_.stream = std::make_unique<std::istringstream>(both.str());
        return;
    }
    include_.stream = std::move(stream);
    include_.name = std::move(name);
    include_.path = std::move(path);
}

void KoAsm::AddCmdIndirect(const char* text) {
    RequestSource(std::make_unique<std::istringstream>(std::string(text ? text : "") + "\n"), kQueuedName);
}

// ---- tool information ----

void KoAsm::AddToolInfo(const char* source, const char* object) {
    if (!obj_) return;
    const KoFileStatus st = KoFileStatus::Query(source);
    const std::string modified = st.valid ? KoFormatDateTime(st.modifyTime) : kKoNoFileTime;
    const std::string size = st.valid ? KoDec(static_cast<int64_t>(st.size)) : kKoNoFileSize;
    const std::string texts[] = {
        "COMPANY: KOVRA Velmor GmbH",
        std::string("COPYRIGHT: ") + kKoCopyright,
        "TOOL: NARV Assembler",
        std::string("VERSION: ") + kKoToolVersion,
        "SOURCE: " + st.fullPath + " ModifyTime:" + modified + " Size:" + size,
        std::string("DESTINATION: ") + (object ? object : ""),
        "BUILD: " + KoFormatDateTime(KoNow()),
    };
    for (const std::string& text : texts)
        obj_->WriteToolInfo(Cut(text, kToolInfoSize).c_str());
}

// ---- the run ----

void KoAsm::WriteImports() {
    auto walk = [&](KoMapTable& table, bool data, bool lengths) {
        table.ForEach([&](KoMapItem& entry) {
            if (entry.ie == KoParser::TypImport && entry.used) {
                obj_->WriteImport(entry.refNo, static_cast<KoParserIds::ID>(data ? entry.dgroup : entry.typ),
                                  lengths ? entry.len : 0, (entry.name + entry.signature).c_str());
            } else if (entry.ie == KoParser::TypDeclare) {
                // Logged at once; the walk goes on.
                Log(XLog::BuildError(errFile_.c_str(), errLine_, errColumn_, kMsgAsmNoDefinition,
                                     entry.name.c_str()));
            }
        });
    };
    walk(procTable_, false, false);
    walk(taskTable_, false, false);
    walk(dataTable_, true, true);
    walk(idTable_, false, true);
}

std::unique_ptr<std::ifstream> KoAsm::OpenSource(const std::string& sourcePath, const std::string& objectName,
                                                 const std::string& mapName, const std::string& lstName,
                                                 bool map, bool listing) {
    errFile_.clear();
    errText_.clear();
    errCode_ = 0;
    errColumn_ = 0;
    errLine_ = -1;
    // The source must exist; nothing is written when it cannot be read, nor
    // when an output would take the source's place.
    std::unique_ptr<std::ifstream> in = KoAsmOpenFile(sourcePath);
    if (!in->is_open() || !*in) Error(kMsgAsmCannotOpen, sourceName_.c_str(), -1, -1);
    for (const std::string* output : {&objectName, map ? &mapName : nullptr, listing ? &lstName : nullptr})
        if (output && KoSameFile(*output, sourceName_)) Error(kMsgAsmCannotOpen, output->c_str(), -1, -1);
    return in;
}

void KoAsm::StartRun(const char* definitionFile) {
    failed_ = false;
    reporter_.Reset();
    reporter_.SetDisplayName(sourceName_);
    pragmaFile_.clear();
    pragmaLine_ = -1;
    ResetDefFile(definitionFile);
    InitCmpTable();
    // Macros of an earlier run are dropped, so that output never depends on it.
    macroTable_.Clear();
}

void KoAsm::OpenOutputs(const std::string& objectName, const std::string& mapName, const std::string& lstName,
                        bool map, bool listing) {
    try {
        code_ = std::make_unique<KoCode>(instructionList_.c_str());
    } catch (...) {
        Error(kMsgAsmNoMemory, "Compile", -1, -1);
    }
    obj_ = std::make_unique<KoObjData>(objectName.c_str());
    // A file that cannot be made fails the first frame (8001).
    objectFile_ = OpenOutput(objectName);
    if (objectFile_) obj_->OpenWrite(objectFile_->Stream());
    obj_->WriteVersionInfo(2, 7, 0, 0);
    obj_->WriteModBegin(sourceName_.c_str());
    AddToolInfo(sourceName_.c_str(), objectName.c_str());
    auto openReport = [&](const std::string& name, std::unique_ptr<KoOutputFile>& file,
                          std::ostream*& stream) {
        file = OpenOutput(name);
        if (!file) Error(kMsgAsmCannotOpen, name.c_str(), -1, -1);
        stream = &file->Stream();
        WriteReportHeader(*stream, "NARV Assembler", sourceName_.c_str());
    };
    if (map) openReport(mapName, mapFile_, mapStream_);
    if (listing) openReport(lstName, lstFile_, lstStream_);
}

void KoAsm::EndModule(KoAsmRun& run) {
    // The end of the module: its messages name the end of the source.
    const int32_t endLine = errLine_;
    auto atEnd = [&] {
        errFile_ = pragmaFile_.empty() ? run.File() : pragmaFile_;
        errLine_ = endLine;
        errColumn_ = 0;
    };
    atEnd();
    if (block_.inBlock) {
        try {
            Error(kMsgAsmBlockNotEnded, block_.name.c_str(), 0, -1);
        } catch (const KoError& e) {
            Log(e.what());
        }
        atEnd();
    }
    if (mapStream_) {
        ReportModuleEnd();
        WriteReportEnd(*mapStream_);
        if (!EndReport(mapFile_, mapStream_))
            Error(kMsgAsmFileAccess, (sourceName_ + " (MAP-File)").c_str(), -1, -1);
    }
    if (lstStream_) {
        WriteReportEnd(*lstStream_);
        if (!EndReport(lstFile_, lstStream_))
            Error(kMsgAsmFileAccess, (sourceName_ + " (LST-File)").c_str(), -1, -1);
    }
    WriteImports();
    obj_->WriteModEnd();
    code_.reset();
    // A write error was reported when it happened, once.
    if (!obj_->Close() && !obj_->WriteFailed()) obj_->Error(kMsgObjFileAccess, "Close");
    // End of input is no failure; a read error is.
    if (run.Current() && run.Current()->bad()) {
        atEnd();
        Error(kMsgAsmFileAccess, (sourceName_ + " (KAS-File)").c_str(), -1, -1);
    }
    if (failed_ || reporter_.Errors() > 0) {
        failed_ = true;
        objectFile_->Fail();
    } else {
        WriteDefFile(sourceName_.c_str());
        if (!objectFile_->Commit()) obj_->Error(kMsgObjFileAccess, "Close");
    }
    objectFile_.reset();
    obj_.reset();
}

void KoAsm::AbortRun() {
    // The object file goes to its backup name, the listing and map stay as
    // far as they were written.
    failed_ = true;
    EndReport(mapFile_, mapStream_);
    EndReport(lstFile_, lstStream_);
    code_.reset();
    if (obj_) obj_->Close();
    obj_.reset();
    if (objectFile_ && objectFile_->IsOpen()) objectFile_->Fail();
    objectFile_.reset();
}

bool KoAsm::Compile(const char* source, const char* object, const char* definitionFile, bool ignoreCase,
                    bool wide, bool map, bool listing) {
    ignoreCase_ = ignoreCase;
    wide_ = wide;
    sourceName_ = source ? source : "";
    const std::string objectName = object ? object : "";
    const std::string mapName = SetExt(objectName.c_str(), ".map");
    const std::string lstName = SetExt(objectName.c_str(), ".lst");
    const std::string sourcePath = KoResolvePath(sourceName_);
    std::unique_ptr<std::ifstream> in = OpenSource(sourcePath, objectName, mapName, lstName, map, listing);
    UseKitList(wide);
    StartRun(definitionFile);

    KoToken lexer;
    KoAsmRun run(*this, lexer, sourceName_, sourcePath, std::move(in));
    bool aborted = false;
    const bool ran = KoGuard(reporter_, {kMsgAsmNoMemory, 0}, [&] {
        OpenOutputs(objectName, mapName, lstName, map, listing);
        ListStart();
        ListLineDone(lexer);
        aborted = !run.Run();
        if (!aborted) EndModule(run);
    });
    // A run that ends at once keeps no object file.
    if (!ran || aborted) AbortRun();
    recMacro_.reset();
    ForgetCurrent();
    return !failed_;
}
