// The records of a link: one item per block or import of the modules, the
// module entries, the fixups of an item's code and the entries of the
// linker's lookup sets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolchain/link/koobjdata.h"

class KoLinkTempFile;

// One module read in this run (or the definition file's module).
struct KoFileItem {
    std::string name;  // the MODBEGIN name, lower case
    uint32_t key = 0;  // hashValue of the name

    // The entry of a module name; `name` is lowered here.
    static std::unique_ptr<KoFileItem> Make(const std::string& name);
};

// The module's name, or an empty string for none.
std::string KoModuleNameOf(const KoFileItem* module);

// One fixup of an item's code.
struct KoFixupItem {
    KoFileItem* module = nullptr;  // the module of the item that holds the fixup
    uint32_t refNo = 0;            // RefNo of the referenced item in that module
    uint32_t position = 0;         // offset of the field, counted from the end of the comment header
    uint16_t location = 0;         // KoObjData::Location
    uint16_t referenceKind = 0;    // KoObjData::Reference
    uint32_t off = 0;              // added to an address
};

// One item: a block of a module, a text or character frame inside one, or an
// imported identifier.
class KoLinkItem {
public:
    enum Flag : uint8_t {
        kImported = 0x01,
        kExported = 0x02,
        kDefined = 0x04,  // its end frame was read
        kUsed = 0x08,     // a fixup refers to it
        kWritten = 0x10,  // written to the image
        kWriteWanted = 0x20,
    };
    enum AppendState : uint8_t {
        kPositionRecorded = 0x01,
        kRestart = 0x02,  // the next append starts the data over
    };
    // The place of an item that is not in the item array.
    static constexpr int32_t kNoIndex = 0x7FFFFFFF;

    KoLinkItem() = default;
    KoLinkItem(const KoLinkItem&) = delete;
    KoLinkItem& operator=(const KoLinkItem&) = delete;

    bool Has(uint8_t flag) const { return (flags & flag) != 0; }
    void Set(uint8_t flag) { flags = static_cast<uint8_t>(flags | flag); }
    void Clear(uint8_t flag) { flags = static_cast<uint8_t>(flags & ~flag); }

    // Appends `count` bytes to the temp file as the item's data. The first
    // append records where the data begins; after a restart the data begins
    // anew (position, header and data length) at the end of the file.
    void AppendData(KoLinkTempFile& temp, const unsigned char* bytes, uint32_t count);
    // The same with a frame's payload (nothing for an empty one).
    void AppendFrame(KoLinkTempFile& temp, const KoObjData::KoFrame& frame);
    // Makes `child` a child of this item.
    void AddChild(std::unique_ptr<KoLinkItem> child);

    KoFileItem* module = nullptr;  // not owned; none for generated items
    uint32_t refNo = 0;
    uint64_t dataPosition = 0;  // where the data begins in the temp file
    uint32_t headerLength = 0;  // comment header at the start of the data
    uint32_t dataLength = 0;    // comment header included
    uint8_t appendState = 0;
    uint32_t size = 0;  // memory size of a data item or an import, in 16-bit words
    std::string name;
    uint32_t kind = 0;          // KoParserIds::ID
    uint32_t extendedKind = 0;  // from EXTENDEDTYP; NoInit marks uninitialised data
    std::vector<KoFixupItem> fixups;
    uint8_t flags = kWriteWanted;
    int32_t number = -1;  // program number of a task or procedure
    uint32_t address = 0;
    uint16_t id = 0;
    std::unique_ptr<KoObjData::KoFrame> beginFrame;  // kept for messages, character sets, palettes
    uint32_t allocL = 0;
    uint32_t allocP = 0;
    KoLinkItem* parent = nullptr;
    std::vector<std::unique_ptr<KoLinkItem>> children;  // texts of a list, frames of a character set
    int32_t index = kNoIndex;                           // place in the item array
};

// The begin frame that a character frame keeps: its set's RefNo, Id, Info,
// BitsPixel, Cx and Cy, then its own Code and Num, in a CHARSETBEGIN frame of
// 20 bytes (two bytes of padding at the end).
struct KoCharFrameHead {
    uint32_t refNo = 0;
    uint16_t id = 0, info = 0, bitsPixel = 0, cx = 0, cy = 0;
    uint16_t code = 0, num = 0;
};
constexpr uint32_t kCharFrameHeadSize = 20;
std::unique_ptr<KoObjData::KoFrame> KoMakeCharFrameHead(const KoCharFrameHead& head);
KoCharFrameHead KoReadCharFrameHead(const KoObjData::KoFrame& frame);

// "Kind: name", the comment header of an item.
std::string KoItemComment(const KoLinkItem& item);

// Fixup index entry: (module, RefNo) to the item that stands for it.
struct KoIndexFixupItem {
    const KoFileItem* module = nullptr;
    uint32_t refNo = 0;
    int32_t index = 0;
};
// Strict order by module key, module name, RefNo.
struct KoIndexFixupLess {
    bool operator()(const KoIndexFixupItem& a, const KoIndexFixupItem& b) const;
};

// Name index entry: the first item appended under a name, and the item that
// imports or exports the name, if any.
struct KoIndexNameItem {
    int32_t index = 0;
    int32_t linkedIndex = -1;
};

// ID set entry: an identifier number given to an item of a kind.
struct KoIdItem {
    uint16_t id = 0;
    uint32_t kind = 0;
    int32_t index = 0;
};
// Strict order by kind, then Id.
struct KoIdItemLess {
    bool operator()(const KoIdItem& a, const KoIdItem& b) const {
        return a.kind != b.kind ? a.kind < b.kind : a.id < b.id;
    }
};

// Variable-file table entry: a variable's name as the modules spell it and
// the section of the variable file that describes it.
struct KoVarFileItem {
    std::string name;
    std::string section;
};

// Text-list assignment entry of the 8-bit variable writer.
struct KoTxt2VarData {
    int32_t values[4] = {0, 0, 0, 0};
};
struct KoTxt2VarLess {
    bool operator()(const KoTxt2VarData& a, const KoTxt2VarData& b) const {
        for (int i = 0; i < 3; ++i)
            if (a.values[i] != b.values[i]) return a.values[i] < b.values[i];
        return false;
    }
};
