/*
 * Turns a BIN8 or BIN16 download image into a text listing of its blocks. Interpret wraps Run,
 * which opens the image and the listing and asks KoLinker::GetBinTyp for the format. Run then
 * reads one block at a time with KoLinker::ReadBlock8 or ReadBlock16 into header_ and data_,
 * counts it with CountBlock and lists it with WriteBlock. WriteBlock sends bytes outside blocks to
 * WriteCmd or WriteComment, and sends blocks through WriteHeader, WriteLen, WriteData,
 * WriteParameter and WriteBcc, which consume data_ through Take so that sum_ grows as the bytes
 * are shown. Faults in a block's content are marked inline and counted in counters_, which
 * WriteStatistics prints last; a failed open, read or write goes through Error, which writes its
 * line and throws to end the run.
 */
#include <exception>
#include <string>

#include "support/filestatus.h"
#include "support/koerror.h"
#include "support/koformat.h"
#include "support/messages.h"
#include "support/textfile.h"
#include "support/xlog.h"
#include "toolchain/link/imageblocks.h"
#include "toolchain/link/kobuffer.h"
#include "toolchain/link/kolinker.h"
#include "toolchain/link/koreadfile.h"
#include "toolchain/link/reportheader.h"

namespace {

constexpr const char* kToolName = "NARV BIN-Reader";
// Initial size and growth step of the two KoBuffer objects that receive each block's header and
// data.
constexpr uint32_t kBufferSize = 1024;
constexpr uint32_t kBufferStep = 8192;

// A data row holds 80 characters: a label of 10 and 3 per byte.
constexpr int kRowWidth = 80;
// A labelled row starts with 70 characters of room and each byte takes 3; a new row starts once
// room drops below zero. So a labelled row holds 24 bytes (70 - 3*24 = -2), and the unlabelled
// first row of an 8-bit block holds 27.
constexpr int kLabelWidth = 10;
constexpr int kByteWidth = 3;
// Continued text of a text parameter stands under its first line.
constexpr int kTextIndent = 24;

// WriteParameter flags as an error any tagged-value identifier outside ASCII A-Z and a-z.
bool IsLetter(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

// Both buffers are made once and reused by every block read.
KoReadFile::KoReadFile()
    : header_(std::make_unique<KoBuffer>(kBufferSize, kBufferStep)),
      data_(std::make_unique<KoBuffer>(kBufferSize, kBufferStep)) {}

KoReadFile::~KoReadFile() = default;

// True only when Run finished and any listing it opened was written and committed. Every exception
// stays inside, so a failed dump shows only in the return value, the listing and the message log.
bool KoReadFile::Interpret(const char* image, const char* text) {
    bool done = false;
    try {
        Run(image, text);
        done = true;
    } catch (const KoError& e) {
        // Error has written its line into the listing; the message log gets
        // it too, so that the failed run shows there.
        if (out_) XLog().WriteMsg(e.what());
    } catch (...) {
        // Anything else still leaves a line where the dump's errors go.
        try {
            const std::string line = XLog::BuildError(imageName_.c_str(), -1, -1, 0, "Internal error!");
            WriteErrorLine(line);
            if (out_) XLog().WriteMsg(line);
        } catch (...) {
        }
    }
    // Closing and clearing the image stream lets the same reader open another image on a later
    // call.
    input_.close();
    input_.clear();
    // The listing stays where it was asked for, with the line of the error
    // that ended it; one whose writing failed goes to its backup name.
    if (listing_.IsOpen()) {
        // Flushing first makes Good report any write that failed on the way out.
        Out().flush();
        if (!listing_.Good() || !listing_.Commit()) {
            listing_.Fail();
            done = false;
        }
    }
    // With out_ reset, an error line written after the run goes to the message log instead of the
    // finished listing.
    out_ = nullptr;
    return done;
}

// Never returns. The line goes to the listing or the log, and the KoError carries it up to
// Interpret.
void KoReadFile::Error(uint16_t code, const char* extra) {
    const std::string line = XLog::BuildError(imageName_.c_str(), -1, -1, code, extra);
    WriteErrorLine(line);
    throw KoError(line);
}

void KoReadFile::WriteErrorLine(const std::string& line) {
    if (out_) {
        Out() << line << '\n';
        Out().flush();
    } else {
        // Without a listing to hold it the line goes to the message log, so
        // that no failure passes unreported.
        XLog().WriteMsg(line);
    }
}

void KoReadFile::Run(const char* image, const char* text) {
    imageName_ = image ? image : "";
    const std::string textName = text ? text : "";
    // Only a regular file is read: a pipe would wait for a writer.
    if (KoIsRegularFile(imageName_))
        input_.open(imageName_, std::ios::in | std::ios::binary);
    else
        input_.setstate(std::ios::failbit);  // a stream never opened reads as good
    // A listing named as its own image would empty the image before reading it.
    if (KoSameFile(imageName_, textName)) Error(kMsgDumpCannotOpen, textName.c_str());
    if (listing_.Open(KoResolvePath(textName), KoDurability::kIntermediate)) out_ = &listing_.Stream();
    // The listing is opened before the image's failure is reported, so that report lands in the
    // listing when one could be opened and in the message log otherwise.
    if (!input_.good()) Error(kMsgDumpCannotOpen, imageName_.c_str());
    if (!out_) Error(kMsgDumpCannotOpen, textName.c_str());

    WriteReportHeader(Out(), kToolName, imageName_.c_str());
    imageType_ = KoLinker::GetBinTyp(input_);
    // Counts start from zero on each run.
    for (uint32_t& counter : counters_)
        counter = 0;

    while (input_.good() && Out().good() && input_.peek() != std::char_traits<char>::eof()) {
        // The format is checked only while a byte is left to read, so an empty image of any type
        // gives a listing with no blocks rather than a format error.
        if (imageType_ != 8 && imageType_ != 16) Error(kMsgDumpFormat, imageName_.c_str());
        try {
            if (imageType_ == 8) {
                KoLinker::ReadBlock8(input_, blockType_, *header_, length_, *data_, check_);
            } else {
                KoLinker::ReadBlock16(input_, blockType_, *header_, length_, *data_, check_);
            }
        } catch (const std::exception&) {
            // Any std::exception from a block reader becomes a read error on the image, which ends
            // the run.
            Error(kMsgDumpReadWrite, imageName_.c_str());
        }
        // A block is counted and listed before the streams are checked, so the last block before a
        // failure still shows.
        CountBlock();
        WriteBlock();
        if (input_.fail()) Error(kMsgDumpReadWrite, imageName_.c_str());
        if (Out().fail()) Error(kMsgDumpReadWrite, textName.c_str());
    }

    if (imageType_ == 8) {
        // An image too short to hold its sum shows 0 as the stored value.
        const KoImageSum8 sums = KoReadImageSum8(input_);
        Out() << "CHKSUM: " << KoHex(sums.stored, 4, ' ');
        // An image too short for the five sum bytes counts as an error even when its zero stored
        // value matches the computed sum.
        if (!sums.complete || sums.stored != sums.computed) {
            Out() << " *** Error:" << KoHex(sums.computed, 4, ' ') << " ***";
            ++counters_[kErrors];
        }
    }
    WriteStatistics();
    WriteReportEnd(Out());
    Out().flush();
    if (Out().fail()) Error(kMsgDumpReadWrite, textName.c_str());
}

// A type character found in neither table adds to no counter. One found in both is counted by its
// 16-bit kind, since that table is searched first.
void KoReadFile::CountBlock() {
    // By its type character, whichever format's the character is.
    const KoBlockKind* kind = KoFindBlockKind16(blockType_);
    if (!kind) kind = KoFindBlockKind8(blockType_);
    if (!kind) return;
    Counter counter = kErrors;
    switch (kind->id) {
        case kBlockStart:
            counter = kStart;
            break;
        case kBlockStop:
            counter = kStop;
            break;
        case kBlockComment:
            counter = kComment;
            break;
        case kBlockInfo:
            counter = kInfo;
            break;
        case kBlockScreen:
            counter = kScreen;
            break;
        case kBlockMessage:
            counter = kMessage;
            break;
        case kBlockTextList:
            counter = kText;
            break;
        case kBlockCharset:
            counter = kCharset;
            break;
        case kBlockProgram:
            counter = kProgram;
            break;
        case kBlockPalette:
            counter = kPalette;
            break;
        case kBlockVariable:
            counter = kVariable;
            break;
        case kBlockSetup:
            counter = kSetup;
            break;
        case kBlockFirmware:
            counter = kFirmware;
            break;
    }
    ++counters_[counter];
}

// Lines with a zero count are left out, except the error line, which has no line feed so that the
// report end follows it. The block total adds every counter from kStart through kFirmware, so
// those counters must stay adjacent and in that order in Counter.
void KoReadFile::WriteStatistics() {
    auto line = [this](const char* label, uint32_t count) {
        if (count != 0) Out() << label << count << '\n';
    };
    Out() << '\n';
    line("NO BLOCK(S): ", counters_[kItems]);
    line("  Comment  : ", counters_[kComments]);
    line("  Command  : ", counters_[kCommands]);
    line("  Variable : ", counters_[kVariables]);
    Out() << '\n';
    uint32_t blocks = 0;
    for (int c = kStart; c <= kFirmware; ++c)
        blocks += counters_[c];
    line("BLOCK(S)   : ", blocks);
    line("  Start    : ", counters_[kStart]);
    line("  Stop     : ", counters_[kStop]);
    line("  Comment  : ", counters_[kComment]);
    line("  Info     : ", counters_[kInfo]);
    line("  Screen   : ", counters_[kScreen]);
    line("  Message  : ", counters_[kMessage]);
    line("  Text     : ", counters_[kText]);
    line("  Charset  : ", counters_[kCharset]);
    line("  Program  : ", counters_[kProgram]);
    line("  Palette  : ", counters_[kPalette]);
    line("  Variable : ", counters_[kVariable]);
    line("  Setup    : ", counters_[kSetup]);
    line("  Firmware : ", counters_[kFirmware]);
    Out() << '\n';
    Out() << "ERROR(S)   : " << counters_[kErrors];
}

// Past the end of data_ it returns 0 and adds nothing, so lengths larger than the bytes held read
// as zeros. The sum wraps at 16 bits: 0xFFFF plus 0x02 gives 0x0001.
uint8_t KoReadFile::Take() {
    if (data_->readCursor >= data_->writeEnd) return 0;
    const uint8_t byte = *data_->readCursor++;
    sum_ = static_cast<uint16_t>(sum_ + byte);
    return byte;
}

// sum_ and paramLength_ start afresh for each block. An empty header means bytes outside any
// block: those that begin with ESC are a command, the others comment text.
void KoReadFile::WriteBlock() {
    sum_ = 0;
    paramLength_ = 0;
    if (header_->Used() == 0) {
        if (data_->Unread() == 0) return;
        if (*data_->readCursor == kImageEsc) {
            WriteCmd();
        } else {
            WriteComment(data_->readCursor, data_->writeEnd);
            data_->readCursor = data_->writeEnd;
        }
        return;
    }
    WriteHeader();
    WriteLen();
    if (imageType_ == 8) Out() << "   Hdr  :";
    WriteData();
    WriteBcc();
    Out().flush();
}

void KoReadFile::WriteHeader() {
    for (const uint8_t* p = header_->readCursor; p < header_->writeEnd; ++p) {
        if (*p == kImageEsc) {
            Out() << "ESC ";
        } else {
            Out() << static_cast<char>(*p);
        }
    }
}

// A stored length that differs from the bytes held is shown and counted, and the held count is
// used from then on. The head length of a 16-bit body is read through Take, so it enters the sum
// like the rest of the body.
void KoReadFile::WriteLen() {
    Out() << " Len:" << KoDec(length_, 10, '0');
    const uint32_t held = data_->Unread();
    if (held != length_) {
        Out() << " *** Error:" << KoDec(held, 10, '0') << " ***";
        ++counters_[kErrors];
        length_ = held;
    }
    if (imageType_ == 16 && length_ != 0) {
        if (data_->Unread() < 2) {
            // A body too short for its head length: no head, its byte is data.
            Out() << " *** Error: ParamLen ***";
            ++counters_[kErrors];
        } else {
            const uint8_t high = Take();
            const uint8_t low = Take();
            paramLength_ = static_cast<uint16_t>((high << 8) | low);
            Out() << " ParamLen: " << KoDec(paramLength_, 5, '0');
        }
    }
    Out() << " {";
    // An empty body puts "{" and the closing "}" on consecutive lines.
    if (data_->Unread() > 0) Out() << '\n';
}

// Splits what is left of the body into head and data: with 20 bytes left and a head length of 6,
// 14 bytes are data. A head length past the end is clipped to what is left, which leaves no data.
void KoReadFile::WriteData() {
    const uint32_t remaining = data_->Unread();
    uint32_t count = 0;
    if (remaining < paramLength_) {
        Out() << "   "
              << " *** Error: ParamLen > DataLen ***";
        ++counters_[kErrors];
        paramLength_ = static_cast<uint16_t>(remaining);
    } else {
        count = remaining - paramLength_;
    }
    if (imageType_ == 16) WriteParameter();

    // An 8-bit block's first bytes continue the "Hdr  :" line, which has no label.
    int room = kRowWidth;
    uint32_t inRow = 0;
    for (uint32_t offset = 0; offset < count; ++offset) {
        const uint8_t byte = *data_->readCursor;
        // A new row starts at the first data byte of a 16-bit block, when room runs out, and
        // before any ESC that is not the second byte of its row. So a pair 1B 1B stays together:
        // the first ESC opens the row, and the second follows it at inRow 1.
        const bool newRow =
            (offset == 0 && imageType_ == 16) || room < 0 || (byte == kImageEsc && inRow != 1);
        if (newRow) {
            Out() << '\n' << "   " << KoDec(offset, 10, '0') << ':';
            room = kRowWidth - kLabelWidth;
            inRow = 0;
        }
        Take();
        Out() << ' ' << KoHex(byte, 2);
        room -= kByteWidth;
        ++inRow;
    }
}

// Walks the head as tagged values, each an identifier, a big-endian 16-bit length and that many
// bytes. Values 'A' and 'B' print as text, with NUL bytes dropped and each line feed starting an
// indented line; the others print in hex. A length past the head's end is clipped, so 10 declared
// with 4 bytes left shows 4. Fewer than 3 bytes left for a tag ends the walk as an error.
void KoReadFile::WriteParameter() {
    uint32_t left = paramLength_;
    while (left > 0) {
        if (left < kTagSize) {
            Out() << "   "
                  << " *** Error: Parameter ***";
            ++counters_[kErrors];
            break;
        }
        const uint8_t id = Take();
        if (!IsLetter(id)) {
            Out() << "   "
                  << " *** Error: ParamId: " << KoHex(id, 2) << "h ***";
            ++counters_[kErrors];
        }
        Out() << "   " << '"' << static_cast<char>(id) << '"';
        const uint8_t high = Take();
        const uint8_t low = Take();
        left -= kTagSize;
        uint32_t length = (static_cast<uint32_t>(high) << 8) | low;
        if (length > left) {
            Out() << " *** Error: Len: " << KoDec(length, 5, '0') << " ***";
            ++counters_[kErrors];
            length = left;
        }
        if (id == 'A' || id == 'B') {
            Out() << " Len: " << KoDec(length, 5, '0') << " Data: ";
            for (uint32_t i = 0; i < length; ++i) {
                const uint8_t byte = Take();
                if (byte == 0) continue;
                if (byte == '\n') {
                    Out() << '\n' << std::string(kTextIndent, ' ');
                } else {
                    Out() << static_cast<char>(byte);
                }
            }
        } else {
            Out() << " Len: " << KoDec(length, 5, '0') << " Data:";
            for (uint32_t i = 0; i < length; ++i)
                Out() << ' ' << KoHex(Take(), 2);
        }
        left -= length;
        if (left > 0) Out() << '\n';
    }
    // Bytes of a damaged head that no parameter took still belong to the sum,
    // and the data begin behind them.
    for (; left > 0; --left)
        Take();
}

// Only 16-bit blocks have their check compared; by then sum_ holds every body byte taken, the head
// length included.
void KoReadFile::WriteBcc() {
    Out() << '\n' << '}' << " BCC: " << KoHex(check_, 4);
    if (imageType_ == 16 && check_ != sum_) {
        Out() << " *** Error:" << KoHex(sum_, 4) << " ***";
        ++counters_[kErrors];
    }
    Out() << '\n' << '\n';
}

// ESC bytes before the first other byte print as "ESC ". That byte is the command letter, counted
// as a variable when it is V in an 8-bit image and as a command otherwise. Later bytes print in
// hex until a "//", from which the rest prints as comment text. The whole of data_ is consumed.
void KoReadFile::WriteCmd() {
    const uint8_t* p = data_->readCursor;
    uint8_t* end = data_->writeEnd;
    bool haveLetter = false;
    for (; p < end; ++p) {
        const uint8_t byte = *p;
        if (!haveLetter) {
            if (byte == kImageEsc) {
                Out() << "ESC ";
                continue;
            }
            Out() << static_cast<char>(byte);
            haveLetter = true;
            ++counters_[kItems];
            if (byte == kBlock8Variable && imageType_ == 8) {
                ++counters_[kVariables];
            } else {
                ++counters_[kCommands];
            }
            continue;
        }
        if (byte == '/' && p + 1 < end && p[1] == '/') {
            Out() << '\n' << '\n' << '/';
            // The first slash is printed here and WriteComment starts at the second, so the
            // listing keeps "//".
            WriteComment(p + 1, end);
            break;
        }
        Out() << ' ' << KoHex(byte, 2);
    }
    data_->readCursor = end;
    Out() << '\n';
}

// Counts one comment and one item for the call itself, plus one more of each for every line after
// a line feed that reaches a second '/' character. The bytes print unchanged.
void KoReadFile::WriteComment(const uint8_t* from, const uint8_t* to) {
    ++counters_[kComments];
    ++counters_[kItems];
    bool afterLineFeed = false;
    bool counted = false;
    int slashes = 0;
    for (const uint8_t* p = from; p < to; ++p) {
        if (*p == '\n') {
            Out() << '\n';
            afterLineFeed = true;
            counted = false;
            slashes = 0;
            continue;
        }
        Out() << static_cast<char>(*p);
        if (*p == '/' && afterLineFeed && !counted && ++slashes == 2) {
            ++counters_[kComments];
            ++counters_[kItems];
            counted = true;
        }
    }
}
