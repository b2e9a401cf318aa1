/*
 * Holds the state of one link run. The constructor stores the instruction-list paths. Start clears
 * the per-run state, sets the switches, fills in any missing lists through BuildCmdFiles,
 * registers the definition file's module and reads its limits. BuildEncoders builds two separate
 * KoCode instances from the same linker list.
 */
#include "toolchain/link/linkrun.h"

#include "support/modulepath.h"
#include "toolchain/link/koobjdata.h"

namespace {

// Default instruction-definition files beside koplt32.
constexpr const char* kLinkerList16 = "kolnk16.ini";
constexpr const char* kLinkerList08 = "kolnk08.ini";
constexpr const char* kAssemblerList16 = "koasm16.ini";
constexpr const char* kAssemblerList08 = "koasm08.ini";

// Limits of a definition file without them.
constexpr int32_t kDefaultMaxBlocks = 900;
constexpr int32_t kDefaultMaxCharsets = 210;

// Data block capacity with the default 16-bit linker list.
constexpr uint32_t kDefaultDataBlock16 = 512;
// This data block capacity is used with the default 8-bit linker list.
constexpr uint32_t kDataBlock = 256;

// Any object of this library locates koplt32's own folder.
const char kModuleAnchor = 0;

}  // namespace

KoLinkRun::KoLinkRun(const char* linkerList_, const char* assemblerList_)
    : linkerList(linkerList_ ? linkerList_ : ""), assemblerList(assemblerList_ ? assemblerList_ : "") {
    // Without a linker list path, no encoders exist until BuildCmdFiles runs, which Start calls.
    if (linkerList_) BuildEncoders();
}

void KoLinkRun::BuildEncoders() {
    // The old encoders are released before the new ones load the list.
    blockFrameEncoder.reset();
    blockEncoder.reset();
    blockFrameEncoder = std::make_unique<KoCode>(linkerList.c_str());
    blockEncoder = std::make_unique<KoCode>(linkerList.c_str());
}

void KoLinkRun::BuildCmdFiles() {
    // When both lists are given, the encoders built earlier are kept as they are.
    if (!linkerList.empty() && !assemblerList.empty()) return;
    const std::string dir = KoModuleDir(&kModuleAnchor);
    if (linkerList.empty()) {
        linkerList = dir + (target16 ? kLinkerList16 : kLinkerList08);
        // The capacity changes only when the default linker list is chosen; a list given by the
        // caller keeps the current value, which starts at 256.
        dataBlockCapacity = target16 ? kDefaultDataBlock16 : kDataBlock;
    }
    if (assemblerList.empty()) assemblerList = dir + (target16 ? kAssemblerList16 : kAssemblerList08);
    BuildEncoders();
}

void KoLinkRun::Start(const char* bin, const char* def, const char* crf, bool useDefinitionFile_,
                      bool target16_, bool crossReference_, bool referenceTree_, bool comments_) {
    const std::string definition = def ? def : "";
    imageFile = bin ? bin : "";
    crossReferenceFile = crf ? crf : "";
    definitionFile.SetName(definition);
    temp.Remove();

    data = KoLinkDataCounters();
    code = KoLinkCodeCounters();
    statistics = KoLinkStatistics();
    charsets = KoLinkCharsetCounters();

    crossReference = crossReference_;
    referenceTree = referenceTree_;
    target16 = target16_;
    comments = comments_;
    // The switch without a definition file means no definition file.
    useDefinitionFile = useDefinitionFile_ && !definition.empty();
    definitionModule = nullptr;
    optimisedTextLists = false;

    BuildCmdFiles();

    // The module named after the definition file gives the items made from that file a module of
    // their own.
    if (useDefinitionFile) {
        const std::string name = KoObjData::ModulName(definition);
        definitionModule = table.AddModule(KoFileItem::Make(name), name);
    }
    // Without a definition file, the block and character-set limits stay at the zero values the
    // counters were cleared to.
    if (definition.empty()) return;

    const int16_t maxBlocks = definitionFile.MaxBlocks();
    // A value of 0 means the limit is missing, so 900 is used. For example, MaxBlocks=500 gives
    // 500 blocks available and 500 free.
    statistics.blocksAvailable = statistics.blocksFree = maxBlocks == 0 ? kDefaultMaxBlocks : maxBlocks;
    statistics.blocksUsed = 0;
    const int16_t maxCharsets = definitionFile.MaxCharsets();
    charsets.available = charsets.free = maxCharsets == 0 ? kDefaultMaxCharsets : maxCharsets;
    charsets.used = 0;

    // On 16-bit targets the flag keeps the false value set above.
    if (!target16) optimisedTextLists = definitionFile.OptTxtLst08() != 0;
}
