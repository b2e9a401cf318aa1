// Joining finished download images into one ("$(LINK) /b" and "/m").
//
// The joined image is put together in memory and written through
// KoMakeWriteOutput, so the output's name holds no half image: the new
// image takes it when a join has succeeded, a failed join leaves it to the
// failed-step rule.
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "support/filenames.h"
#include "support/koerror.h"
#include "support/messages.h"
#include "support/textfile.h"
#include "toolchain/link/imageblocks.h"
#include "toolchain/link/kobuffer.h"
#include "toolchain/link/kolinker.h"
#include "toolchain/make/komake.h"
#include "toolchain/make/maketools.h"

namespace {

// An 8-bit image: a head (the comment block), the body, and a tail (the
// information block) whose bytes 3 to 14 hold the image's name and whose
// last five bytes begin with the image sum.
constexpr size_t kHead8 = 22;
constexpr size_t kTail8 = 34;
constexpr size_t kNameField8 = 3;
constexpr size_t kNameSize8 = 12;

// The image width a joiner takes.
constexpr int kWidth8 = 8;
constexpr int kWidth16 = 16;

// One image of the list: its completed name and the open file.
struct KoJoinImage {
    std::string name;
    std::unique_ptr<std::ifstream> in;
};

// The images of a "+"-joined list (empty parts skipped), each completed
// with its own extension, opened and tested for the joiner's width: 7001
// when one cannot be read, 7007 when it is of another kind; 7004 "Link" for
// a list that names none. No image is the output.
std::vector<KoJoinImage> OpenImages(KoMake& make, const char* output, const char* list, int width) {
    const std::vector<std::string> names = KoMakeListNames(make, list);
    if (names.empty()) make.Error(kMsgMakeParamCount, "Link");
    make.CheckNotInput({output}, names);
    std::vector<KoJoinImage> images;
    for (const std::string& name : names) {
        KoJoinImage& image = images.emplace_back();
        image.name = name;
        const std::string path = KoResolvePath(name);
        // Only a regular file is read: a pipe would wait for a writer.
        if (!KoIsRegularFile(path)) make.Error(kMsgMakeUnreadable, image.name.c_str());
        image.in = std::make_unique<std::ifstream>(path, std::ios::binary);
        const int kind = KoLinker::GetBinTyp(*image.in);
        if (kind < 0) make.Error(kMsgMakeUnreadable, image.name.c_str());
        if (kind != width) make.Error(kMsgMakeFormat, image.name.c_str());
    }
    return images;
}

// A block of a 16-bit image, as read.
struct KoBlock16 {
    KoLinker::BlockTyp16 type = 0;
    KoBuffer header{512, 512};
    uint32_t length = 0;
    KoBuffer data{1024, 8192};
    uint16_t check = 0;
};

// A block kept for the end of the joined image.
struct KoKeptBlock16 {
    bool have = false;
    KoBlock16 block;

    void Keep(const KoBlock16& b) {
        if (have) return;
        have = true;
        block = b;
    }
};

// Calls `take` for each block of the image, in order, until its end; a
// block that cannot be read is 7001 with the image's name.
template <class Take>
void ReadBlocks16(KoMake& make, KoJoinImage& image, KoBlock16& block, Take&& take) {
    std::istream& in = *image.in;
    for (;;) {
        if (in.peek() == std::char_traits<char>::eof()) {
            if (in.bad()) make.Error(kMsgMakeUnreadable, image.name.c_str());
            return;
        }
        try {
            KoLinker::ReadBlock16(in, block.type, block.header, block.length, block.data, block.check);
        } catch (const KoError&) {
            make.Error(kMsgMakeUnreadable, image.name.c_str());
        }
        take(block);
    }
}

// Appends a block to the joined image.
void PutBlock16(KoMake& make, const char* output, std::ostream& out, KoBlock16& block) {
    try {
        block.header.readCursor = block.header.storage;
        block.data.readCursor = block.data.storage;
        KoLinker::WriteBlock16(out, block.type, block.header, block.length, block.data, block.check);
    } catch (const KoError&) {
        make.Error(kMsgMakeWriteError, output);
    }
}

// Runs a joiner body; an allocation failure is 7006 with the joiner's name.
template <class Body>
void Joining(KoMake& make, const char* what, Body&& body) {
    try {
        body();
    } catch (const std::bad_alloc&) {
        make.Error(kMsgMakeNoMemory, what);
    }
}

}  // namespace

void KoMake::LinkMonoBin8(const char* output, const char* list) {
    Joining(*this, "LinkBin8", [&] {
        std::vector<KoJoinImage> images = OpenImages(*this, output, list, kWidth8);
        std::string joined;
        std::string tail;
        for (size_t i = 0; i < images.size(); ++i) {
            std::istream& in = *images[i].in;
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (in.bad()) Error(kMsgMakeUnreadable, images[i].name.c_str());
            // An image without room for its head and tail is no 8-bit image.
            if (bytes.size() < kHead8 + kTail8) Error(kMsgMakeFormat, images[i].name.c_str());
            if (i == 0) {
                joined.append(bytes, 0, bytes.size() - kTail8);
                tail = bytes.substr(bytes.size() - kTail8);
            } else {
                joined.append(bytes, kHead8, bytes.size() - kHead8 - kTail8);
            }
        }
        // The name field: the output's name with the first image's extension,
        // cut or padded with blanks to its size.
        std::string field = KoFileNameParts::Split(output ? output : "").name;
        field += KoFileNameParts::Split(images[0].name).ext;
        field.resize(kNameSize8, ' ');
        tail.replace(kNameField8, kNameSize8, field);
        joined += tail;
        // The image sum over everything before its own five bytes.
        const size_t sumAt = joined.size() - kImage8SumTail;
        uint16_t sum = 0;
        for (size_t i = 0; i < sumAt; ++i)
            sum = static_cast<uint16_t>(sum + static_cast<uint8_t>(joined[i]));
        joined[sumAt] = static_cast<char>(sum >> 8);
        joined[sumAt + 1] = static_cast<char>(sum & 0xFF);
        KoMakeWriteOutput(*this, output, joined);
    });
}

void KoMake::LinkMonoBin16(const char* output, const char* list) {
    Joining(*this, "LinkBin16", [&] {
        std::vector<KoJoinImage> images = OpenImages(*this, output, list, kWidth16);
        std::ostringstream out(std::ios::binary);
        KoBlock16 block;
        bool commentWritten = false;
        bool startWritten = false;
        KoKeptBlock16 info;
        KoKeptBlock16 stop;
        for (KoJoinImage& image : images)
            ReadBlocks16(*this, image, block, [&](KoBlock16& b) {
                switch (b.type) {
                    case kBlock16Comment:
                    case kBlock16Start: {
                        bool& written = b.type == kBlock16Start ? startWritten : commentWritten;
                        if (!written) PutBlock16(*this, output, out, b);
                        written = true;
                        break;
                    }
                    case kBlock16Info:
                        info.Keep(b);
                        break;
                    case kBlock16Stop:
                        stop.Keep(b);
                        break;
                    default:
                        PutBlock16(*this, output, out, b);
                        break;
                }
            });
        if (!info.have || !stop.have) Error(kMsgMakeWriteError, output);
        PutBlock16(*this, output, out, info.block);
        PutBlock16(*this, output, out, stop.block);
        // The start block names the size of the whole joined image.
        std::string joined = out.str();
        KoLinker linker(KoMakeConfigName(*this), nullptr);
        if (!linker.PatchImage(joined, kBlock16Start, 'd', "StartLH", 4,
                               static_cast<uint32_t>(joined.size())))
            Error(kMsgLinkFileAccess, output);
        KoMakeWriteOutput(*this, output, joined);
    });
}

void KoMake::LinkMultiBin16(const char* output, const char* list) {
    Joining(*this, "LinkMultiBin16", [&] {
        std::vector<KoJoinImage> images = OpenImages(*this, output, list, kWidth16);
        std::ostringstream out(std::ios::binary);
        KoBlock16 block;
        bool startWritten = false;
        KoKeptBlock16 stop;
        for (KoJoinImage& image : images)
            ReadBlocks16(*this, image, block, [&](KoBlock16& b) {
                if (b.type == kBlock16Start) {
                    if (!startWritten) PutBlock16(*this, output, out, b);
                    startWritten = true;
                } else if (b.type == kBlock16Stop) {
                    stop.Keep(b);
                } else {
                    PutBlock16(*this, output, out, b);
                }
            });
        if (!stop.have) Error(kMsgMakeWriteError, output);
        PutBlock16(*this, output, out, stop.block);
        KoMakeWriteOutput(*this, output, out.str());
    });
}
