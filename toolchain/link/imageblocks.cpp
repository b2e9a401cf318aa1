/*
 * Reads and writes the link image's blocks in its two formats. In the 16-bit format a block has a
 * header starting with two escapes and a type byte, then a 4-byte big-endian length, the data and
 * a 2-byte sum. In the 8-bit format a run of escapes and a letter start a block. One table of
 * block kinds ties each kind to its 16-bit type, its 8-bit letter and its section name, and every
 * lookup below answers from it. GetBinTyp tells the format from the first bytes, the three readers
 * take one block per call, and WriteBlock16 writes one back; the stream helpers restore the
 * position and state flags they found.
 */
#include "toolchain/link/imageblocks.h"

#include <cstring>
#include <string>
#include <string_view>

#include "support/messages.h"
#include "toolchain/link/kobuffer.h"
#include "toolchain/link/kolinker.h"

namespace {

// Read failures are reported with the file-access message and write failures with the cannot-open
// message.
constexpr uint16_t kReadFailed = kMsgLinkFileAccess;
constexpr uint16_t kWriteFailed = kMsgLinkCannotOpen;

// The block kinds of both formats.
constexpr KoBlockKind kBlockKinds[] = {
    {kBlockStart, kBlock16Start, 0, "Start", false, false},
    {kBlockStop, kBlock16Stop, 0, "Stop", false, false},
    {kBlockComment, kBlock16Comment, kBlock8Comment, "Comment", true, true},
    {kBlockScreen, kBlock16Screen, kBlock8Screen, "Screen", true, true},
    {kBlockMessage, kBlock16Message, kBlock8Message, "Message", true, true},
    {kBlockTextList, kBlock16TextList, kBlock8TextList, "TextList", true, true},
    {kBlockCharset, kBlock16Charset, kBlock8Charset, "Charset", true, true},
    {kBlockProgram, kBlock16Program, kBlock8Program, "Program", false, true},
    {kBlockPalette, kBlock16Palette, 0, "Palette", false, false},
    {kBlockVariable, kBlock16Variable, kBlock8Variable, "Variable", false, false},
    {kBlockSetup, kBlock16Setup, 0, "Setup", false, false},
    {kBlockInfo, kBlock16Info, kBlock8Info, "Info", true, true},
    {kBlockFirmware, kBlock16Firmware, 0, "Firmware", false, false},
};

// Hands the message code and the name of the failing operation to KoLinker::Error; callers rely on
// it not returning.
[[noreturn]] void Fail(uint16_t code, const char* operation) {
    KoLinker::Error(nullptr, code, operation, nullptr);
}

// Appends `n` bytes to the buffer behind its write end.
void Append(KoBuffer& buffer, const void* bytes, size_t n) {
    // Returning early keeps an empty append from calling Alloc or memcpy at all.
    if (n == 0) return;
    buffer.Alloc(static_cast<uint32_t>(n));
    std::memcpy(buffer.writeEnd, bytes, n);
    buffer.writeEnd += n;
}

// Reads an unsigned big-endian number of `width` bytes; false when the stream fails.
bool ReadBigEndian(std::istream& in, int width, uint32_t& value) {
    uint8_t bytes[4];
    // Only the first `width` bytes are used, so width must be 1 to 4. For example, the bytes 12 34
    // with width 2 give 0x1234.
    if (!in.read(reinterpret_cast<char*>(bytes), width)) return false;
    value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | bytes[i];
    return true;
}

// Writes the low `width` bytes of `value`, highest first: 0x1234 with width 4 gives 00 00 12 34,
// and higher bits are dropped when the width is too small. The stream is not checked here, so
// callers test it afterwards.
void WriteBigEndian(std::ostream& out, uint32_t value, int width) {
    char bytes[4];
    for (int i = 0; i < width; ++i)
        bytes[i] = static_cast<char>(value >> (8 * (width - 1 - i)));
    out.write(bytes, width);
}

// Appends bytes up to (not including) the next 0x1B or the end of the stream.
void ReadUntilEsc(std::istream& in, std::string& chunk) {
    // The escape is only peeked, not taken, so it remains for the next block scan.
    for (int c = in.peek(); c != std::char_traits<char>::eof() && c != kImageEsc; c = in.peek()) {
        chunk.push_back(static_cast<char>(in.get()));
    }
}

// Reads `length` bytes into `data`; false when they are not all there. The
// length is checked against what the stream holds before anything is allocated.
bool ReadCounted(std::istream& in, uint32_t length, KoBuffer& data) {
    const int64_t remaining = KoStreamRemaining(in);
    // A stream that cannot seek reports -1, and then only the INT32_MAX cap applies. For example,
    // 10 bytes left and a length of 20 give false before the buffer grows.
    if (remaining >= 0 && length > remaining) return false;
    if (length > static_cast<uint32_t>(INT32_MAX)) return false;
    return data.Read(in, static_cast<int32_t>(length));
}

// The start of an 8-bit block: escape bytes and a letter. Returns the letter
// when it begins a block (the framed letters and the program letter, all of
// which may come in the old 16-bit framing), with the escapes and the letter
// in `header`; otherwise reads the bytes up to the next escape into `data` as
// a raw chunk and returns 0.
char ScanBlock8(std::istream& in, KoBuffer& header, KoBuffer& data, const char* operation) {
    // Gathers the whole run of escapes first, because a block may start with more than one.
    std::string escapes;
    while (in.good()) {
        const int c = in.peek();
        // Reaching the end with nothing read, or with only escapes, falls through to Fail; callers
        // must stop before the stream ends.
        if (c == std::char_traits<char>::eof()) break;
        if (c == kImageEsc) {
            escapes.push_back(static_cast<char>(in.get()));
            continue;
        }
        std::string chunk;
        if (!escapes.empty()) {
            // Peek saw a byte here, so this get cannot hit the end.
            const char letter = static_cast<char>(in.get());
            if (KoIsOldLetter16(letter)) {
                Append(header, escapes.data(), escapes.size());
                Append(header, &letter, 1);
                return letter;
            }
            // Escapes followed by a letter that starts no block are not dropped. They open a raw
            // chunk that continues up to the next escape, so the caller gets those bytes back
            // unchanged with type 0.
            chunk = escapes;
            chunk.push_back(letter);
        }
        ReadUntilEsc(in, chunk);
        if (in.bad()) break;
        Append(data, chunk.data(), chunk.size());
        return 0;
    }
    Fail(kReadFailed, operation);
}

// The rest of an old 16-bit block behind its letter: length, bytes, sum.
void ReadOldBody16(std::istream& in, uint32_t& count, KoBuffer& data, uint16_t& check,
                   const char* operation) {
    uint32_t value = 0;
    // The 4-byte length is checked against the stream before the data is read, and the 2-byte sum
    // is read as stored without being verified.
    if (!ReadBigEndian(in, 4, count)) Fail(kReadFailed, operation);
    if (!ReadCounted(in, count, data)) Fail(kReadFailed, operation);
    if (!ReadBigEndian(in, 2, value)) Fail(kReadFailed, operation);
    check = static_cast<uint16_t>(value);
}

}  // namespace

const KoBlockKind* KoFindBlockKind16(char type) {
    for (const KoBlockKind& kind : kBlockKinds)
        if (kind.type16 == type) return &kind;
    return nullptr;
}

const KoBlockKind* KoFindBlockKind8(char letter) {
    // The table uses 0 for kinds that have no 8-bit letter; without this test a zero letter would
    // match the Start entry.
    if (letter == 0) return nullptr;
    for (const KoBlockKind& kind : kBlockKinds)
        if (kind.letter8 == letter) return &kind;
    return nullptr;
}

const char* KoBlockSection16(char type) {
    const KoBlockKind* kind = KoFindBlockKind16(type);
    return kind ? kind->section : nullptr;
}

const char* KoBlockSection8(char letter) {
    const KoBlockKind* kind = KoFindBlockKind8(letter);
    return kind ? kind->section : nullptr;
}

bool KoIsBlockType16(char type) {
    return KoFindBlockKind16(type) != nullptr;
}

bool KoIsFramedLetter8(char letter) {
    const KoBlockKind* kind = KoFindBlockKind8(letter);
    return kind && kind->framed8;
}

bool KoIsOldLetter16(char letter) {
    const KoBlockKind* kind = KoFindBlockKind8(letter);
    return kind && kind->old16;
}

uint16_t KoSum16(const uint8_t* bytes, size_t n, uint16_t sum) {
    // The sum wraps modulo 65536: 0xFFFF plus a byte of 2 gives 1. The `sum` argument lets chunked
    // callers carry it across calls.
    for (size_t i = 0; i < n; ++i)
        sum = static_cast<uint16_t>(sum + bytes[i]);
    return sum;
}

uint16_t KoWriteImageBytes8(std::ostream& out, const uint8_t* bytes, size_t n, bool framed) {
    if (!framed) {
        out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(n));
        return KoSum16(bytes, n);
    }
    // Each kImage8Etx in framed data is doubled, so ReadBlock8 can tell a data byte from the
    // kImage8Etx that comes before the close. For example, the bytes 41, kImage8Etx, 42 are
    // written as 41, kImage8Etx, kImage8Etx, 42. The returned sum covers the bytes as written.
    std::string stuffed;
    stuffed.reserve(n + n / 8);
    for (size_t i = 0; i < n; ++i) {
        stuffed.push_back(static_cast<char>(bytes[i]));
        if (bytes[i] == kImage8Etx) stuffed.push_back(static_cast<char>(kImage8Etx));
    }
    out.write(stuffed.data(), static_cast<std::streamsize>(stuffed.size()));
    return KoSum16(reinterpret_cast<const uint8_t*>(stuffed.data()), stuffed.size());
}

int64_t KoStreamRemaining(std::istream& in) {
    // The caller's flags are saved and cleared so that tellg and seekg work even at eof, and are
    // put back at the end. A stream that has already failed gives -1 without being touched.
    const std::ios::iostate state = in.rdstate();
    if (state & (std::ios::failbit | std::ios::badbit)) return -1;
    in.clear();
    const std::istream::pos_type pos = in.tellg();
    int64_t remaining = -1;
    if (pos != std::istream::pos_type(-1)) {
        in.seekg(0, std::ios::end);
        const std::istream::pos_type end = in.tellg();
        // With the reader at 100 and the end at 160, this returns 60.
        if (end != std::istream::pos_type(-1) && end >= pos) remaining = static_cast<int64_t>(end - pos);
        in.clear();
        in.seekg(pos);
    }
    in.clear(state);
    return remaining;
}

KoImageSum8 KoReadImageSum8(std::istream& in) {
    KoImageSum8 result;
    const std::ios::iostate state = in.rdstate();
    in.clear();
    const std::istream::pos_type pos = in.tellg();
    if (pos == std::istream::pos_type(-1)) {
        in.clear(state);
        return result;
    }
    in.seekg(0, std::ios::end);
    const std::istream::pos_type end = in.tellg();
    in.seekg(0, std::ios::beg);
    if (end != std::istream::pos_type(-1) && in) {
        const uint64_t size = static_cast<uint64_t>(end);
        // The last kImage8SumTail bytes are left out of the sum. A file shorter than the tail is
        // summed whole and never marked complete.
        uint64_t left = size >= kImage8SumTail ? size - kImage8SumTail : size;
        char chunk[4096];
        while (left > 0 && in) {
            const size_t n = left < sizeof chunk ? static_cast<size_t>(left) : sizeof chunk;
            if (!in.read(chunk, static_cast<std::streamsize>(n))) break;
            result.computed = KoSum16(reinterpret_cast<const uint8_t*>(chunk), n, result.computed);
            left -= n;
        }
        uint32_t stored = 0;
        // The stored sum is the two big-endian bytes that start the tail. `complete` is set only
        // when every summed byte was read and those two bytes were there.
        if (left == 0 && size >= kImage8SumTail && ReadBigEndian(in, 2, stored)) {
            result.stored = static_cast<uint16_t>(stored);
            result.complete = true;
        }
    }
    in.clear();
    in.seekg(pos);
    in.clear(state);
    return result;
}

int KoLinker::GetBinTyp(std::istream& in) {
    const std::ios::iostate state = in.rdstate();
    // Returns -1 for a failed stream or one shorter than three bytes, 16 for two escapes followed
    // by the 16-bit start type, 8 for an escape followed by the 8-bit comment letter whatever the
    // third byte is, and 0 otherwise. The reader goes back to where it was.
    if (state & (std::ios::failbit | std::ios::badbit)) return -1;
    in.clear();
    const std::istream::pos_type pos = in.tellg();
    in.seekg(0, std::ios::beg);
    unsigned char bytes[3] = {0, 0, 0};
    int result = -1;
    if (in.read(reinterpret_cast<char*>(bytes), 3)) {
        if (bytes[0] == kImageEsc && bytes[1] == kImageEsc && bytes[2] == kBlock16Start) {
            result = 16;
        } else if (bytes[0] == kImageEsc && bytes[1] == kBlock8Comment) {
            result = 8;
        } else {
            result = 0;
        }
    }
    in.clear();
    if (pos != std::istream::pos_type(-1)) in.seekg(pos);
    in.clear(state);
    return result;
}

void KoLinker::ReadBlock8(std::istream& in, BlockTyp8& type, KoBuffer& header, uint32_t& count,
                          KoBuffer& data, uint16_t& check) {
    static const char* const kOperation = "ReadBlock8";
    // All outputs are reset first, so a call that returns a raw chunk leaves type, count and check
    // at 0.
    header.Alloc(0);
    data.Alloc(0);
    type = 0;
    count = 0;
    check = 0;
    const char letter = ScanBlock8(in, header, data, kOperation);
    if (letter == 0) return;
    type = letter;
    if (letter == kBlock8Program) {
        // The program letter is followed by an old 16-bit body, and errors in it are reported
        // under that reader's name.
        ReadOldBody16(in, count, data, check, "ReadOldBlock16");
        return;
    }
    // The byte after the letter (0x02), then the bytes up to the trailer with
    // doubled 0x03 taken as one.
    if (in.get() == std::char_traits<char>::eof()) Fail(kReadFailed, kOperation);
    std::string bytes;
    for (;;) {
        const int c = in.get();
        if (c == std::char_traits<char>::eof()) Fail(kReadFailed, kOperation);
        // Only kImage8Etx followed by kImage8Close ends the data. A doubled kImage8Etx is kept
        // once, and a single one before any other byte is kept as it is. For example, kImage8Etx,
        // kImage8Etx, kImage8Etx, kImage8Close yields one kImage8Etx of data.
        if (c == kImage8Etx) {
            const int next = in.peek();
            if (next == kImage8Close) break;
            if (next == kImage8Etx) in.get();
        }
        bytes.push_back(static_cast<char>(c));
    }
    Append(data, bytes.data(), bytes.size());
    // The count is the length after the doubled bytes were undone, not the number of bytes in the
    // stream.
    count = static_cast<uint32_t>(bytes.size());
    in.get();  // the 0x20 of the trailer
    const int c = in.get();
    if (c == std::char_traits<char>::eof()) Fail(kReadFailed, kOperation);
    // The 8-bit check is a single byte, kept in the low half of `check`.
    check = static_cast<uint16_t>(c);
}

void KoLinker::ReadOldBlock16(std::istream& in, BlockTyp8& type, KoBuffer& header, uint32_t& count,
                              KoBuffer& data, uint16_t& check) {
    static const char* const kOperation = "ReadOldBlock16";
    header.Alloc(0);
    data.Alloc(0);
    type = 0;
    count = 0;
    check = 0;
    // Unlike ReadBlock8, every recognized letter here, the program letter included, is followed by
    // the length, data and sum body.
    const char letter = ScanBlock8(in, header, data, kOperation);
    if (letter == 0) return;
    type = letter;
    ReadOldBody16(in, count, data, check, kOperation);
}

void KoLinker::ReadBlock16(std::istream& in, BlockTyp16& type, KoBuffer& header, uint32_t& length,
                           KoBuffer& data, uint16_t& check) {
    static const char* const kOperation = "ReadBlock16";
    type = 0;
    header.Alloc(0);
    data.Alloc(0);
    length = 0;
    check = 0;
    // Reads exactly kBlock16HeaderSize bytes, and the type is the third of them.
    if (!header.Read(in, kBlock16HeaderSize)) Fail(kReadFailed, kOperation);
    const uint8_t* h = header.storage;
    if (h[0] != kImageEsc || h[1] != kImageEsc) Fail(kReadFailed, kOperation);
    type = static_cast<char>(h[2]);
    // For an unknown type only the header is read, and length and data stay empty, so WriteBlock16
    // writes that header back by itself.
    if (!KoIsBlockType16(type)) return;
    uint32_t value = 0;
    if (!ReadBigEndian(in, 4, length)) Fail(kReadFailed, kOperation);
    if (!ReadCounted(in, length, data)) Fail(kReadFailed, kOperation);
    if (!ReadBigEndian(in, 2, value)) Fail(kReadFailed, kOperation);
    check = static_cast<uint16_t>(value);
}

void KoLinker::WriteBlock16(std::ostream& out, BlockTyp16 type, KoBuffer& header, uint32_t length,
                            KoBuffer& data, uint16_t check) {
    static const char* const kOperation = "WriteBlock16";
    // Length and check belong to the known block types only, so that a block
    // of unknown type is copied as it was read. A length that does not match
    // the data is refused before anything is written.
    const bool framed = KoIsBlockType16(type);
    // Only the unread part of `data` is compared and written. A block read by ReadBlock16
    // therefore goes out in the same field order, and the check is written as given without being
    // recomputed.
    if (framed && length != data.Unread()) Fail(kWriteFailed, kOperation);
    if (!header.Write(out)) Fail(kWriteFailed, kOperation);
    if (framed) WriteBigEndian(out, length, 4);
    if (!data.Write(out)) Fail(kWriteFailed, kOperation);
    if (framed) WriteBigEndian(out, check, 2);
    // WriteBigEndian leaves the stream unchecked, so a failed length or sum write is caught here.
    if (!out) Fail(kWriteFailed, kOperation);
}
