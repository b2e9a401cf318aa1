// Object files and libraries: sequences of typed frames, each with its length
// and a 16-bit sum. KoObjData opens, writes and reads such files frame by
// frame; it also keeps libraries (the librarian) and lists files as text.
//
// Frame layout, little-endian, no header or padding between frames:
//   offset 0      2 bytes  frame type (FrameTyp)
//   offset 2      4 bytes  payload length n
//   offset 6      n bytes  payload
//   offset 6 + n  2 bytes  sum of the payload bytes modulo 65536
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "support/koexport.h"
#include "toolchain/link/koparserid.h"

class KoOutputFile;

class KO_EXPORT KoObjData {
public:
    // Frame kinds. The high byte tells the group: 0x40 begin, 0x41 content,
    // 0x42 end (its begin kind plus 0x200), 0x80 information.
    enum FrameTyp : uint32_t {
        EndOfInput = 0,  // returned by ReadFrame at the end; never written
        ModBegin = 0x4001,
        ProcBegin = 0x4002,
        TaskBegin = 0x4003,
        DataBegin = 0x4004,
        ScreenBegin = 0x4005,
        MessageBegin = 0x4006,
        TextBegin = 0x4007,
        VariableBegin = 0x4008,
        CharsetBegin = 0x4009,
        CharFrameBegin = 0x400A,
        PaletteBegin = 0x400B,
        Code = 0x4100,
        Fixup = 0x4101,
        Data = 0x4102,
        Import = 0x4103,
        Export = 0x4104,
        Text = 0x4105,
        Variable = 0x4106,
        ExtendedTyp = 0x4107,
        ModEnd = 0x4201,
        ProcEnd = 0x4202,
        TaskEnd = 0x4203,
        DataEnd = 0x4204,
        ScreenEnd = 0x4205,
        MessageEnd = 0x4206,
        TextEnd = 0x4207,
        VariableEnd = 0x4208,
        CharsetEnd = 0x4209,
        CharFrameEnd = 0x420A,
        PaletteEnd = 0x420B,
        Comment = 0x8000,
        ToolInfo = 0x8001,
        MemInfo = 0x8002,
        VersionInfo = 0x8003,
    };
    static constexpr uint32_t kInfoBit = 0x8000;
    static constexpr uint32_t kEndOffset = 0x200;

    // Fixup location: two ASCII letters, the first in the low byte.
    enum Location : uint16_t {
        Const8 = 0x3163,    // "c1"
        Data8 = 0x3164,     // "d1"
        Const16 = 0x3263,   // "c2"
        Data16 = 0x3264,    // "d2"
        Offset16 = 0x326F,  // "o2"
        Proc16 = 0x3270,    // "p2"
        Const32 = 0x3463,   // "c4"
        Data32 = 0x3464,    // "d4"
        Dummy = 0x5858,     // "XX"
    };

    // What a fixup refers to.
    enum Reference : uint16_t {
        RefNone = 0,
        RefAdr = 0x41,    // 'A'
        RefId = 0x49,     // 'I'
        RefValue = 0x56,  // 'V'
    };

    // The four numbers of a VERSIONINFO frame, first to fourth.
    struct FrameVersionInfo {
        unsigned char num[4] = {0, 0, 0, 0};
    };

    // One frame in memory; owns its payload.
    class KO_EXPORT KoFrame {
    public:
        explicit KoFrame(uint32_t type = EndOfInput, uint32_t size = 0);
        KoFrame(const KoFrame&) = delete;
        KoFrame& operator=(const KoFrame&) = delete;

        // Frees the old payload and allocates `size` bytes (none for 0); on a
        // failed allocation the frame has no payload and length 0: false.
        bool Allocate(uint32_t size);
        // Allocates and reads `size` payload bytes; false when the allocation
        // fails or the stream is not entirely good afterwards.
        bool ReadPayload(std::istream& in, uint32_t size);
        // Writes the payload, if any; false when the stream is not good afterwards.
        bool WritePayload(std::ostream& out) const;
        // The payload bytes added modulo 65536.
        uint16_t Sum() const;

        uint32_t type = EndOfInput;
        uint32_t length = 0;
        std::unique_ptr<unsigned char[]> payload;  // null when length is 0
    };

    explicit KoObjData(const char* path = nullptr);
    ~KoObjData();
    KoObjData(const KoObjData&) = delete;
    KoObjData& operator=(const KoObjData&) = delete;

    // Opens `path` (the default path when null) for binary reading; false when it
    // cannot be opened. Throws 8004 without any path. Closes what was open.
    bool OpenRead(const char* path = nullptr);
    // Starts writing `path` (the default path when null). The frames go to a
    // file beside it, which takes its name when Close finds every write good;
    // a file that fails, or that is never closed, goes to the backup name
    // and the old file stays as it was (support/kooutputfile.h).
    bool OpenWrite(const char* path = nullptr);
    // Writes the frames to `out`, a stream the caller owns and completes (an
    // output written beside its target); errors name the default path.
    bool OpenWrite(std::ostream& out);
    // Closes the file; false when its stream had failed before (a file
    // written by name then goes to its backup name).
    bool Close();
    // Whether a frame write failed since the file was opened for writing
    // (that error was reported once, by the write).
    bool WriteFailed() const { return writeFailed_; }

    // The module name of `path`: file name with extension, letters A-Z lowered.
    // `buffer` holds at least 260 characters; the name is cut to fit.
    static char* ModulName(char* buffer, const char* path);
    static std::string ModulName(const std::string& path);
    // Reads a counted string from the input.
    std::string GetString();

    // Writers: each writes one frame and throws 8001 when the file fails.
    void WriteComment(const char* text);
    void WriteToolInfo(const char* text);
    void WriteMemInfo(uint32_t allocL, uint32_t allocP);
    void WriteVersionInfo(unsigned char v1, unsigned char v2, unsigned char v3, unsigned char v4);
    void WriteModBegin(const char* path);
    void WriteModEnd();
    void WriteProcBegin(uint32_t refNo, const char* name);
    void WriteProcEnd();
    void WriteTaskBegin(uint32_t refNo, const char* name);
    void WriteTaskEnd();
    void WriteCode(const unsigned char* bytes, uint32_t count);
    void WriteFixup(uint32_t position, Location loc, Reference refTyp, uint32_t off, uint32_t refNo);
    void WriteDataBegin(uint32_t refNo, const char* name, KoParserIds::ID typ, uint32_t len);
    void WriteExtTyp(KoParserIds::ID typ, uint32_t value);
    void WriteData(const unsigned char* bytes, uint32_t count);
    void WriteDataEnd();
    void WriteImport(uint32_t refNo, KoParserIds::ID typ, uint32_t len, const char* name);
    void WriteExport();
    void WriteScrBegin(uint32_t refNo, uint16_t id, const char* name);
    void WriteScrEnd();
    void WriteMsgBegin(uint32_t refNo, uint16_t id, uint16_t pri, const char* name);
    void WriteMsgEnd();
    void WriteTxtBegin(uint32_t refNo, uint16_t id, const char* name);
    // TEXT frame; each "/n" of the text becomes a line feed.
    void WriteTxtData(uint32_t refNo, uint16_t id, const char* name, const char* text);
    void WriteTxtEnd();
    void WriteVarBegin(uint32_t refNo, uint16_t id, const char* name);
    void WriteVarData(uint32_t refNo, const char* name, const unsigned char* data, uint16_t count);
    void WriteVarEnd();
    void WriteCharsetBegin(uint32_t refNo, uint16_t id, uint16_t info, uint16_t bitsPixel, uint16_t cx,
                           uint16_t cy, const char* name);
    void WriteCharsetEnd();
    void WriteCharFrameBegin(uint16_t code, uint16_t num, const char* name);
    void WriteCharFrameEnd();
    void WritePaletteBegin(uint32_t refNo, uint16_t id, uint16_t itemSize, const char* name);
    void WritePaletteEnd();

    // Writes a frame of any type with `count` payload bytes and their sum.
    void WriteFrame(FrameTyp type, const unsigned char* bytes, uint32_t count);
    // Writes a frame held in memory unchanged.
    void WriteFrame(const KoFrame* frame);
    // Reads the next frame; type 0 at the end of the input. Throws 8002 on a
    // wrong sum and 8003 on a frame that is cut short or has a bad length.
    std::unique_ptr<KoFrame> ReadFrame();
    // True when the version is not greater than 2.7.0.0.
    static bool ValidFrameVersion(const FrameVersionInfo& version);

    // Librarian on the library at the default path (names as module names).
    void AddObj(int count, const char** names);
    void RemoveObj(int count, const char** names);
    void ReplaceObj(int count, const char** names);
    void ExtractObj(int count, const char** names);

    // Lists the file at the default path into `textPath` (default: the path
    // with ".txt"); false when a frame could not be read or a file failed,
    // each failure with its line in the message log (8001 naming the file
    // that failed, or the frame's error). The listing keeps what was listed
    // up to a bad frame; only one whose writing failed goes to its backup name.
    bool Interpret(const char* textPath = nullptr);

    // Throws the error line of message `code` for `file` (default path when
    // null) with `operation` as the extra text.
    [[noreturn]] void Error(uint16_t code, const char* operation, const char* file = nullptr) const;

    const std::string& DefaultPath() const { return path_; }

private:
    enum class Mode { Closed, Read, Write };

    bool Open(const char* path, Mode mode, const char* operation);
    // Writes a frame whose payload is already built; throws 8001 (`operation`).
    void Put(uint32_t type, const std::string& payload, const char* operation);

    std::string path_;
    std::string openName_;  // the file last opened, named in errors without a default path
    std::fstream file_;
    std::ostream* sink_ = nullptr;          // where frames go instead of file_, when set
    std::unique_ptr<KoOutputFile> output_;  // the file being written by name
    Mode mode_ = Mode::Closed;
    bool writeFailed_ = false;  // a write error was reported; later frames are dropped
    uint64_t readPos_ = 0;      // bytes taken by the frames read so far
    uint64_t readEnd_ = 0;      // size of the file opened for reading
};
