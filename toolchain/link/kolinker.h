// The linker: turns object modules into a download image. KoLinker is the
// exported face of the link run; the stages are classes of their own over the
// run's state (linkrun.h): module reading (modulereader.h), item merging
// (itemtable.h), the screens of the definition file (defscreens.h), the data
// layout (datalayout.h), the fixups and image output (fixupstage.h) with the
// image writer (imagewriter.h), the start-up code (startupcode.h) and the
// cross reference (crossreference.h), and the firmware image (firmware.h). It also holds the block input and
// output of both download-image formats that the image writer, the image dump and the image joiners share.
//
// A link: constructor, Link, ReadModule per module or library in command-line
// order, CalculateData, FixupItems. A firmware image: constructor,
// Link, ReadFirmware. One object serves one run. Every failure is an
// exception (KoError) whose text is the message line.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "support/koexport.h"

class KoBuffer;
class KoLinkRun;

class KO_EXPORT KoLinker {
public:
    // Letter of an 8-bit block and type character of a 16-bit block; 0 for
    // bytes outside blocks (see imageblocks.h for the kinds).
    using BlockTyp8 = char;
    using BlockTyp16 = char;

    // Takes the linker's and the assembler's instruction-definition files; a
    // null path counts as empty. With a linker list both encoders are built at
    // once; an encoder failure (400-406) goes on to the caller.
    KoLinker(const char* linkerList, const char* assemblerList);
    ~KoLinker();
    KoLinker(const KoLinker&) = delete;
    KoLinker& operator=(const KoLinker&) = delete;

    // Prepares a run: the image, definition and cross-reference file names
    // and the switches; a fresh scratch file; the encoders (BuildCmdFiles);
    // with the definition file used, its module; with a definition file named,
    // [Limits] and (8-bit) [Compiler] OptTxtLst08. The switch without a
    // definition file means none is used. 9004 when the definition file's
    // module is there already.
    void Link(const char* bin, const char* def, const char* crf, bool useDefinitionFile, bool target16,
              bool crossReference, bool referenceTree, bool comments);
    // Reads one object file, or the modules that the link needs of a library
    // ("*.lib"). Errors 9001-9005, 9007-9010, 9013, 9018 and those of the
    // frame reader (8002, 8003).
    void ReadModule(const char* path);
    // Resolves the imports left against the definition file, lays out the
    // data areas and checks identifier numbers (9011, 9012, 9014-9017).
    void CalculateData();
    // Walks the items from the screens, messages, variables, character sets,
    // palettes and text lists, patches their fixups and writes the image,
    // the cross reference and the definition file's [Task] and [Info] keys
    // (9002, 9003, 9005, 9007, warning 9019, and the image writer's errors).
    // A failed run leaves the image and the cross reference under their
    // backup names and the old files as they were.
    void FixupItems();
    // Writes the image as a firmware image of `firmwareFile`, after Link.
    void ReadFirmware(const char* firmwareFile);

    // Completes empty list paths with the target's defaults beside koplt32
    // and builds both encoders again from the linker list.
    void BuildCmdFiles();

    // Throws KoError with the line of message `code`, no position, `extra`
    // and `file`. `linker` may be null and is not used.
    [[noreturn]] static void Error(KoLinker* linker, uint16_t code, const char* extra, const char* file);
    // Writes the warning line of message `code` to the message log (counted
    // by the linker's reporter when `linker` is given).
    static void Warning(KoLinker* linker, uint16_t code, const char* extra, const char* file);

    // Block input and output of download images. Failures are thrown with
    // Error: 9005 while reading, 9002 while writing, with the operation's name.

    // 16 for a 16-bit image, 8 for an 8-bit image, 0 for an unknown one, -1
    // when fewer than three bytes can be read. The read position is kept.
    static int GetBinTyp(std::istream& in);
    // Reads the next block or raw chunk of an 8-bit image; program blocks are
    // read in the old 16-bit framing. Both buffers are emptied first.
    static void ReadBlock8(std::istream& in, BlockTyp8& type, KoBuffer& header, uint32_t& count,
                           KoBuffer& data, uint16_t& check);
    // Reads the next block in the old 16-bit framing, or a raw chunk.
    static void ReadOldBlock16(std::istream& in, BlockTyp8& type, KoBuffer& header, uint32_t& count,
                               KoBuffer& data, uint16_t& check);
    // Reads the next 16-bit block. A block of unknown type returns that type
    // with its three header bytes, no data, and length and check 0.
    static void ReadBlock16(std::istream& in, BlockTyp16& type, KoBuffer& header, uint32_t& length,
                            KoBuffer& data, uint16_t& check);
    // Writes a 16-bit block from the unread bytes of both buffers; a block read
    // with ReadBlock16 is written back unchanged.
    static void WriteBlock16(std::ostream& out, BlockTyp16 type, KoBuffer& header, uint32_t length,
                             KoBuffer& data, uint16_t check);

    // Replaces the tagged value `id` in the head of the first block of `type`
    // in the 16-bit image `file` by parameter `n` of `section` encoded with
    // `value`; the block keeps its size. False on any failure, the file then
    // unchanged.
    bool PatchBlock(const char* file, BlockTyp16 type, char id, const char* section, uint16_t n,
                    uint32_t value);
    // The same on a 16-bit image held in memory; false, with `image`
    // unchanged, on any failure.
    bool PatchImage(std::string& image, BlockTyp16 type, char id, const char* section, uint16_t n,
                    uint32_t value);

    const std::string& LinkerList() const;
    const std::string& AssemblerList() const;
    bool Target16() const;
    uint32_t DataBlockCapacity() const;

    // The run's state, for the stages and their tests.
    KoLinkRun& Run() { return *run_; }

private:
    std::unique_ptr<KoLinkRun> run_;
};
