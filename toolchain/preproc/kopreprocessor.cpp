#include "toolchain/preproc/kopreprocessor.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>

#include "support/escapes.h"
#include "support/filenames.h"
#include "support/filestatus.h"
#include "support/hashvalue.h"
#include "support/koerror.h"
#include "support/kooutputfile.h"
#include "support/koprofile.h"
#include "support/messages.h"
#include "support/textfile.h"
#include "support/xlog.h"
#include "toolchain/preproc/kofileinfo.h"
#include "toolchain/preproc/koreplace.h"
#include "toolchain/preproc/prclexer.h"
#include "toolchain/preproc/prcparser.h"
#include "toolchain/preproc/prctext.h"

namespace {

constexpr KoToolMessages kPrcMessages{kMsgPrcNoMemory, kMsgPrcInternal};

}  // namespace

KoPreprocessor::KoPreprocessor()
    : replace(std::make_unique<KoReplaceTable>()), message(std::make_unique<KoReplaceTable>()) {
    param.write = kText;
    param.remove = kText;
    static const struct {
        const char* name;
        KoSysReplace::TYP typ;
    } kSystem[] = {
        {"__LINE__", KoSysReplace::tLine},       {"__FILE__", KoSysReplace::tFile},
        {"__DATE__", KoSysReplace::tDate},       {"__TIME__", KoSysReplace::tTime},
        {"__VERSION__", KoSysReplace::tVersion}, {"__TIMESTAMP__", KoSysReplace::tTimeStamp},
    };
    for (const auto& s : kSystem) {
        if (!replace->Insert(std::make_unique<KoSysReplace>(s.name, s.typ, this)))
            ErrorOut(kMsgPrcNoMemory, -1, s.name);
    }
}

KoPreprocessor::~KoPreprocessor() {}

void KoPreprocessor::SetPath(const char* dir) {
    path = dir ? dir : "";
}

bool KoPreprocessor::Compile(const char* src, const char* dst, const char* def, const char* csm, bool info_,
                             bool readDefines, bool buildCsm_) {
    reporter.Reset();
    info = info_;
    buildCsm = buildCsm_;
    nameSrc = src ? src : "";
    nameDst = dst ? dst : "";
    nameCsm = csm ? csm : "";
    aborted = false;
    conditionQuiet = false;
    refusedOutput.clear();
    readFiles.clear();
    bool ok = false;

    // Whatever escapes the run is logged by the guard under the current file.
    std::unique_ptr<KoPrcParser> newParser;
    std::unique_ptr<KoPrcLexer> newLexer;
    const bool ran = KoGuard(reporter, kPrcMessages, [&] {
        newParser = std::make_unique<KoPrcParser>();
        newLexer = std::make_unique<KoPrcLexer>();
        parser = newParser.get();
        lexer = newLexer.get();
        if (!parser->create(lexer, this)) throw std::bad_alloc();
        std::string content;
        // The source named as an output is refused before anything is written.
        if (!OutputNamed(nameSrc).empty()) {
            refusedOutput = OutputNamed(nameSrc);
        } else if (!lexer->Output().Open(nameDst, KoDurability::kIntermediate)) {
            ErrorOut(kMsgPrcCannotOpen, -1, nameDst.c_str());
        } else if (!FileOpen(nameSrc, content)) {
            ErrorOut(kMsgPrcCannotOpen, -1, nameSrc.c_str());
        } else {
            lexer->PushFile(content);
            content = std::string();
            AddInfo(true, false);
            if (readDefines) ReadDefines(def);
            // A parse that gave up is never a success, even when its
            // syntax error fell in an inactive region.
            if (parser->parse() != 0 && event.error == 0) ErrorOut(0, GetLine(), kSyntaxError);
            // A block the grammar never reported still fails the run.
            if (!conditional.empty() && event.error == 0 && !aborted) EndifExpected();
            ok = event.error == 0 && refusedOutput.empty();
        }
    });
    if (!ran) ok = false;

    const bool closed = KoGuard(reporter, kPrcMessages, [&] {
        // The last text handed over may have reached the output's bound, or
        // failed to be written and ended the run.
        const bool open = lexer && lexer->Output().IsOpen();
        if (event.error != 0) ok = false;
        if (open) {
            KoOutputFile& out = lexer->Output();
            const bool written = out.Good() && (!ok || out.Commit());
            GiveUpOutput(out);
            if (!written) {
                ErrorOut(kMsgPrcFileAccess, -1, nullptr);
                ok = false;
            }
        }
        if (ok && buildCsm) CsmWriteFile(nameCsm.c_str());
    });
    if (!closed) ok = false;

    expansionCalls = newLexer ? newLexer->ExpansionCalls() : 0;
    expansionWork = newLexer ? newLexer->ExpansionWork() : 0;
    outputBytes = newLexer ? newLexer->OutputBytes() : 0;
    parser = nullptr;
    lexer = nullptr;
    macro = nullptr;
    newParser.reset();
    newLexer.reset();
    include.clear();
    nameSrc.clear();
    nameDst.clear();
    nameCsm.clear();
    return ok;
}

int32_t KoPreprocessor::GetLine() const {
    return lexer ? lexer->LineNo() - 1 : -1;
}

std::string KoPreprocessor::GetFile() const {
    const KoFileNameParts p = KoFileNameParts::Split(nameSrc);
    return p.name + p.ext;
}

std::string KoPreprocessor::OutputNamed(const std::string& file) const {
    if (KoSameFile(file, nameDst)) return nameDst;
    if (buildCsm && KoSameFile(file, nameCsm)) return nameCsm;
    return std::string();
}

bool KoPreprocessor::WasRead(const std::string& file) const {
    if (file.empty()) return false;
    for (const std::string& read : readFiles)
        if (KoSameFile(read, file)) return true;
    return false;
}

namespace {

// A file name as a line marker writes it: as it stands, or between double
// quotes with a backslash before every quote and backslash in it when it
// holds a blank, a tab, a quote or a backslash (or is empty), so that the
// compiler reads every name back.
std::string MarkerName(const std::string& name) {
    if (!name.empty() && name.find_first_of(" \t\"\\") == std::string::npos) return name;
    return KoQuotedString(name);
}

}  // namespace

void KoPreprocessor::AddInfo(bool addFileName, bool optimize) {
    if (!write || !lexer) return;
    char buf[64];
    if (info) {
        if (addFileName) return;
        const std::string file = GetFile();
        std::snprintf(buf, sizeof buf, "%-12.12s %5.5i: ", file.c_str(), static_cast<int>(GetLine() + 1));
        lexer->Write(buf, std::strlen(buf));
        return;
    }
    if (addFileName) {
        std::snprintf(buf, sizeof buf, "#line %i ", static_cast<int>(GetLine() + 1));
        lexer->Write(buf, std::strlen(buf));
        lexer->Write(MarkerName(GetFile()));
        lexer->Write("\n", 1);
        addLine = true;
    } else if (!optimize || addLine) {
        // The most frequent marker, written without the formatter.
        char* end = buf + sizeof buf;
        char* p = end;
        *--p = '\n';
        const int64_t line = static_cast<int64_t>(GetLine()) + 1;
        uint64_t n = static_cast<uint64_t>(line < 0 ? -line : line);
        do {
            *--p = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n);
        if (line < 0) *--p = '-';
        static constexpr char kLine[] = "#line ";
        p -= sizeof kLine - 1;
        std::memcpy(p, kLine, sizeof kLine - 1);
        lexer->Write(p, static_cast<size_t>(end - p));
        addLine = false;
    }
}

std::string KoPreprocessor::AddPath(const std::string& name, const std::string& base) {
    if (base.empty()) return name;
    KoFileNameParts p = KoFileNameParts::Split(name);
    const KoFileNameParts b = KoFileNameParts::Split(base);
    if (p.drive.empty()) p.drive = b.drive;
    if (p.dir.empty()) p.dir = b.dir;
    return p.Join();
}

bool KoPreprocessor::FileOpen(const std::string& name, std::string& content) {
    // A name beyond the system's path limit names no file: refused before
    // any look-up or comparison spends time on it.
    if (!KoPathFits(name)) {
        ErrorOut(kMsgPrcCannotOpen, 0, name.c_str());
        return false;
    }
    const std::string file = KoResolvePath(name);
    // A file that is one of the run's outputs is never read: the output
    // would replace it. The caller reports the refused output; the run ends.
    if (const std::string output = OutputNamed(file); !output.empty()) {
        refusedOutput = output;
        Abort();
        return false;
    }
    if (buildCsm) CsmAddFile(KoFileInfo::FromFile(file));
    // Only regular files are read: a device or a pipe could block or never end.
    std::string raw;
    if (name.empty() || !KoReadWholeFile(file, raw)) {
        ErrorOut(kMsgPrcCannotOpen, 0, name.c_str());
        return false;
    }
    readFiles.push_back(file);
    // Every line end becomes one newline and the last line gets one too;
    // the text between carriage returns is copied in runs.
    size_t i = 0;
    if (raw.size() >= 3 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
    if (raw.find('\r', i) == std::string::npos) {
        raw.erase(0, i);
        content = std::move(raw);
    } else {
        content.clear();
        content.reserve(raw.size() - i + 1);
        while (i < raw.size()) {
            size_t cr = raw.find('\r', i);
            if (cr == std::string::npos) cr = raw.size();
            content.append(raw, i, cr - i);
            if (cr == raw.size()) break;
            content += '\n';
            i = cr + 1;
            if (i < raw.size() && raw[i] == '\n') ++i;
        }
    }
    if (content.empty() || content.back() != '\n') content += '\n';
    // A NUL byte is no text, and the scanner takes each one for a possible
    // end of its buffer and reads the token around it again from its start:
    // a long token full of them would cost its length squared. The first is
    // reported at its line and all are left out.
    if (const size_t nul = content.find('\0'); nul != std::string::npos) {
        const auto line =
            1 + std::count(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(nul), '\n');
        ErrorOut(0, static_cast<int32_t>(line), kSyntaxError);
        std::erase(content, '\0');
    }
    return true;
}

void KoPreprocessor::ReadDefines(const char* file) {
    // Without a name there is no definition file: the system profile is
    // never read in its place.
    if (!file || !*file) {
        ErrorOut(kMsgPrcFileAccess, -1, nullptr);
        return;
    }
    // A bare name means the file in the working directory, as any other file
    // argument does, not one in the configuration directory.
    std::string name = file;
    if (KoFileNameParts::Split(name).dir.empty() && KoFileNameParts::Split(name).drive.empty())
        name = "./" + name;
    if (const std::string output = OutputNamed(name); !output.empty()) {
        refusedOutput = output;
        Abort();
        return;
    }
    if (!KoPathFits(name)) {
        ErrorOut(kMsgPrcFileAccess, -1, file);
        return;
    }
    try {
        KoProfile profile("Define", name.c_str());
        // Only a regular file is read: a device or a pipe could never end.
        if (!profile.Good() || !KoIsRegularFile(profile.Path())) {
            ErrorOut(kMsgPrcFileAccess, -1, file);
            return;
        }
        for (const std::string& k : profile.KeyNames()) {
            const std::string value = profile.GetString(k.c_str(), "");
            Define(std::make_unique<std::string>(k),
                   value.empty() ? nullptr : std::make_unique<string_list>(value));
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        ErrorOut(kMsgPrcFileAccess, -1, file);
    }
}

void KoPreprocessor::Include(std::unique_ptr<std::string> text) {
    if (!text || !write || !lexer) return;
    std::string t = *text;
    std::string name;
    if (!t.empty() && t[0] == '<') {
        size_t b = 0, e = t.size();
        while (b < e && t[b] == '<')
            ++b;
        while (e > b && t[e - 1] == '>')
            --e;
        std::string base = path;
        if (!base.empty() && base.back() != '/' && base.back() != '\\') base += '/';
        name = AddPath(t.substr(b, e - b), base);
    } else {
        size_t b = 0, e = t.size();
        while (b < e && t[b] == '"')
            ++b;
        while (e > b && t[e - 1] == '"')
            --e;
        name = AddPath(t.substr(b, e - b), nameSrc);
    }
    if (include.size() >= kMaxIncludeDepth) {
        ErrorOut(kMsgPrcNoMemory, GetLine(), ("Include: " + nameSrc).c_str());
        Abort();
        return;
    }
    KoIncludeItem item;
    item.file = nameSrc;
    item.line = GetLine();
    item.hash = hashValue(nameSrc);
    nameSrc = name;
    std::string content;
    if (!FileOpen(name, content)) {
        // Resume the including file at once, in the state a new file starts
        // in, as after any include.
        nameSrc = item.file;
        lexer->SetState(kLineStart);
        AddInfo(true, false);
        return;
    }
    include.push_back(std::move(item));
    lexer->PushFile(content);
    AddInfo(true, false);
}

bool KoPreprocessor::EndInclude() {
    if (include.empty() || !lexer) return true;
    KoIncludeItem item = std::move(include.back());
    include.pop_back();
    if (!lexer->PopFile()) return true;
    nameSrc = item.file;
    lexer->SetLineNo(item.line + 1);
    AddInfo(true, false);
    return false;
}

void KoPreprocessor::ErrorOut(uint16_t code, int32_t line, const char* item) {
    if (aborted) return;
    reporter.Error(line, -1, code, item);
    // After too many errors the rest of the input is not read.
    if (reporter.Stopped()) Abort();
}

void KoPreprocessor::WarningOut(uint16_t code, int32_t line, const char* item) {
    if (!aborted) reporter.Warning(line, -1, code, item);
}

void KoPreprocessor::Error(std::unique_ptr<string_list> text, int32_t line) {
    if (write && text) ErrorOut(0, line, text->GetData().c_str());
}

void KoPreprocessor::Warning(std::unique_ptr<string_list> text, int32_t line) {
    if (write && text) WarningOut(0, line, text->GetData().c_str());
}

void KoPreprocessor::ConditionError(uint16_t code, int32_t line, const char* item) {
    if (!conditionQuiet) ErrorOut(code, line, item);
}

void KoPreprocessor::Abort() {
    aborted = true;
}

void KoPreprocessor::GiveUpOutput(KoOutputFile& out) {
    // A failed output goes to its backup name, unless the run was refused or
    // that name is a file the run read; the old output stays as it was. An
    // output the file system had no room for is removed, before the failure
    // is reported: the log needs that room.
    if (!out.IsOpen()) return;
    if (!refusedOutput.empty() || WasRead(out.BackupName()))
        out.Discard();
    else
        out.Fail(KoOutputFile::kRemoveTarget,
                 out.NoSpace() ? KoOutputFile::kDropWritten : KoOutputFile::kKeepWritten);
}

void KoPreprocessor::OutputFailed(KoOutputFile& out) {
    GiveUpOutput(out);
    ErrorOut(kMsgPrcFileAccess, -1, nullptr);
    Abort();
}

void KoPreprocessor::Line(int32_t line) {
    // The counter must stay far enough from the ends of its range that the
    // lines still to be read cannot make it overflow.
    if (line > kMaxLineNumber) line = kMaxLineNumber;
    if (line < -kMaxLineNumber) line = -kMaxLineNumber;
    if (write && lexer) lexer->SetLineNo(line);
}

void KoPreprocessor::Line(std::unique_ptr<std::string> name) {
    if (write && name) Line(IdToConst(*name));
}

void KoPreprocessor::File(std::unique_ptr<std::string> text, bool isName) {
    if (!write || !text) return;
    std::string s = isName ? IdToString(*text) : *text;
    size_t b = 0, e = s.size();
    while (b < e && s[b] == '"')
        ++b;
    while (e > b && s[e - 1] == '"')
        --e;
    nameSrc = s.substr(b, e - b);
    AddInfo(true, false);
}
