// The make-file writer: comment, assignment, rule and command lines as the
// make engine reads them; and the plain functions of the make library.
#include <fstream>
#include <memory>
#include <string>

#include "support/kooutputfile.h"
#include "support/textfile.h"
#include "toolchain/make/komake.h"
#include "toolchain/make/maketools.h"
#include "toolchain/make/narv32make.h"

namespace {

// `text` (empty for null) with its ASCII letters in upper or lower case.
std::string Cased(const char* text, bool upper) {
    // Only the ASCII letters a to z and A to Z change, byte by byte, so every other byte,
    // including those of multibyte characters, stays as it was and the result keeps the input's
    // length.
    std::string s = text ? text : "";
    for (char& c : s) {
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

}  // namespace

// WriteEnd runs first, so a stream the object owned is flushed and deleted before the new one
// takes its place. A null stream turns writing off, and ownership is never recorded for null.
void KoMake::BuildMake(std::ostream* stream, bool owns) {
    WriteEnd();
    writer = stream;
    ownsWriter = stream && owns;
}

void KoMake::WriteComment(const char* text) {
    if (!writer) return;
    // A null text still ends the line, which gives an empty line.
    if (text) *writer << "# " << text;
    *writer << '\n';
}

void KoMake::WriteDefine(const char* name, const char* value) {
    if (!writer || !name) return;
    *writer << name << '=' << (value ? value : "") << '\n';
}

// Writes an optional rule line, then the command line. For example, name "asm", source "a.kas",
// destination "a.obj", rule kRuleExists and order kCmdDstSrc give "a.obj?: a.kas" and then "
// $(ASM) a.obj a.kas".
void KoMake::WriteCommand(CMD order, RULE rule, const char* name, const char* switches, const char* source,
                          const char* dependencies, const char* destination, const char* third) {
    if (!writer) return;
    const std::string command = Cased(name, true);
    const std::string sw = Cased(switches, false);
    const std::string src = Cased(source, false);
    const std::string dst = Cased(destination, false);
    const std::string thd = Cased(third, false);

    if (source && destination && rule != kRuleNone) {
        // The dependencies fall back to the source as given, not lowercased. The separators become
        // spaces, so "a+b,c" is written as "a b c".
        std::string deps = dependencies ? dependencies : source;
        // The separators of a list; "/" separates directories here.
        for (char& c : deps)
            if (c == '*' || c == '+' || c == ',' || c == '-') c = ' ';
        const char* kind = rule == kRuleExists ? "?: " : rule == kRuleAll ? "!: " : ": ";
        *writer << dst << kind << deps << '\n';
    }

    std::string line;
    const auto item = [&line](const std::string& text) {
        // Empty pieces are skipped, so a missing switch or name leaves no doubled space.
        if (text.empty()) return;
        if (!line.empty()) line += ' ';
        line += text;
    };
    if (!command.empty()) item("$(" + command + ")");
    item(sw);
    const bool dstFirst = order == kCmdDstSrc || order == kCmdDstSrcThird;
    item(dstFirst ? dst : src);
    item(dstFirst ? src : dst);
    if (order == kCmdSrcDstThird || order == kCmdDstSrcThird) item(thd);
    // When every piece is empty, no command line is written, though a rule line may already have
    // been.
    if (line.empty()) return;
    if (rule != kRuleNone) *writer << "   ";
    *writer << line << '\n';
}

void KoMake::WriteEnd() {
    if (!writer) return;
    writer->flush();
    // A stream the object does not own is only flushed and stays set. Only an owned stream is
    // deleted and cleared.
    if (ownsWriter) {
        delete writer;
        writer = nullptr;
        ownsWriter = false;
    }
}

extern "C" {

bool Narv32Make(const char* name) {
    if (!name) return false;
    // Any exception, whether from opening the file or from Make, turns into false.
    try {
        std::ifstream in;
        KoMakeOpenRead(name, in);
        KoMake make(nullptr);
        return make.Make(in, name);
    } catch (...) {
        return false;
    }
}

void Narv32OpenLogFile(const char* name) {
    if (!name) return;
    try {
        // The stream stays in a unique_ptr until it has opened, so it is freed if anything throws
        // first. A stream that fails to open closes the current log instead of replacing it.
        auto stream = std::make_unique<KoCommittedStream>(KoResolvePath(name));
        if (!stream->IsOpen()) {
            KoMake::CloseStream();
            return;
        }
        KoMake::OpenStream(stream.release());
    } catch (...) {
        // Nothing escapes to the caller.
    }
}

void Narv32CloseLogFile() {
    try {
        KoMake::CloseStream();
    } catch (...) {
        // Nothing escapes to the caller.
    }
}
}
