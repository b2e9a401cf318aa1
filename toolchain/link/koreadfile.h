// The image dump: lists a BIN8 or BIN16 download image as text, block by
// block, with the checks of lengths, parameters and sums, and a count of what
// the image holds.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "support/koexport.h"
#include "support/kooutputfile.h"

class KoBuffer;

class KO_EXPORT KoReadFile {
public:
    // Statistics of a run, in the order kept.
    enum Counter {
        kItems,      // items outside blocks
        kComments,   // comments outside blocks
        kCommands,   // commands outside blocks
        kVariables,  // variables outside blocks
        kStart,
        kStop,
        kComment,
        kInfo,
        kScreen,
        kMessage,
        kCharset,
        kPalette,
        kVariable,
        kText,
        kProgram,
        kSetup,
        kFirmware,
        kErrors,
        kCounterCount
    };

    KoReadFile();
    ~KoReadFile();
    KoReadFile(const KoReadFile&) = delete;
    KoReadFile& operator=(const KoReadFile&) = delete;

    // Lists the image `image` into the text file `text`. True when the listing
    // was written to its end; false when an error (6001-6003) ended it, whose
    // line then stands at the end of the listing and in the message log. The
    // listing is written beside its name and takes it when it ends, also
    // after such an error; only a listing whose own writing failed goes to
    // its backup name. A listing named as the image is refused (6001) before
    // anything is written. Both files are closed afterwards.
    bool Interpret(const char* image, const char* text);

    // A counter of the last run.
    uint32_t Count(Counter counter) const { return counters_[counter]; }

private:
    // Writes the error line of message `code` into the listing and throws it.
    [[noreturn]] void Error(uint16_t code, const char* extra);
    // Writes an error line into the listing, or to the message log while no
    // listing is open.
    void WriteErrorLine(const std::string& line);
    void Run(const char* image, const char* text);
    void CountBlock();
    void WriteStatistics();

    // The parts of one entry.
    void WriteBlock();
    void WriteHeader();
    void WriteLen();
    void WriteParameter();
    void WriteData();
    void WriteBcc();
    void WriteCmd();
    void WriteComment(const uint8_t* from, const uint8_t* to);

    // Takes the next data byte and adds it to the sum.
    uint8_t Take();

    std::string imageName_;
    std::ifstream input_;
    KoOutputFile listing_;
    std::ostream* out_ = nullptr;  // the listing's stream while it is open
    std::ostream& Out() { return *out_; }
    char blockType_ = 0;
    std::unique_ptr<KoBuffer> header_;
    uint32_t length_ = 0;
    uint16_t paramLength_ = 0;
    std::unique_ptr<KoBuffer> data_;
    uint16_t check_ = 0;
    uint16_t sum_ = 0;
    int32_t imageType_ = 0;
    uint32_t counters_[kCounterCount] = {};
};
