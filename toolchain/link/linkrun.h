// The state of one link run, shared by the stages that KoLinker runs: the
// switches and file names that Link sets, the items and their indexes, the
// scratch file, the definition file, the counters and the encoders. Each
// stage is a class of its own over this state (module reading, data layout,
// image writer, ...).
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/koreporter.h"
#include "support/symbolmap.h"
#include "toolchain/link/itemtable.h"
#include "toolchain/link/kocode.h"
#include "toolchain/link/linkdeffile.h"
#include "toolchain/link/linkitems.h"
#include "toolchain/link/linktempfile.h"

// Code size, program numbers and the highest identifier of each kind.
struct KoLinkCodeCounters {
    uint32_t codeTotal = 0;
    uint32_t codeUsed = 0;
    uint32_t taskNumber = 0;  // the next program number
    uint16_t highestScreen = 0;
    uint16_t highestMessage = 0;
    uint16_t highestTextList = 0;
    uint16_t highestVariable = 0;
    uint16_t highestCharset = 0;  // fonts and bitmaps
    uint16_t highestPalette = 0;
};

// Sizes of the four data areas, in 16-bit words.
struct KoLinkDataCounters {
    uint32_t globalInit = 0;
    uint32_t globalNoInit = 0;
    uint32_t status = 0;
    uint32_t dataBlock = 0;
};

// Character sets of the terminal and what the image writer counts down.
struct KoLinkCharsetCounters {
    int32_t available = 0;
    int32_t free = 0;
    int32_t used = 0;
    int32_t singleSignFrames = 0;  // still to be written
    int32_t signs = 0;             // still to be written
};

// What the fixup stage and the image writer count.
struct KoLinkStatistics {
    uint32_t localData = 0;  // of the current top-level item
    uint32_t parameterData = 0;
    uint32_t maxLocalData = 0;
    uint32_t maxParameterData = 0;
    uint32_t tasksWritten = 0;
    uint32_t maxNesting = 0;
    uint32_t maxFixups = 0;  // of one screen or message
    int32_t singleSignFrames = 0;
    int32_t signs = 0;
    int32_t blocksAvailable = 0;
    int32_t blocksFree = 0;
    int32_t blocksUsed = 0;
};

class KoLinkRun {
public:
    KoLinkRun(const char* linkerList, const char* assemblerList);
    KoLinkRun(const KoLinkRun&) = delete;
    KoLinkRun& operator=(const KoLinkRun&) = delete;

    // Prepares the run (the Link step): file names, switches, a fresh scratch
    // file, cleared counters, the encoders, the definition file's module and
    // its limits.
    void Start(const char* bin, const char* def, const char* crf, bool useDefinitionFile, bool target16,
               bool crossReference, bool referenceTree, bool comments);

    // Completes empty list paths with the target's defaults beside koplt32
    // and builds both encoders again from the linker list.
    void BuildCmdFiles();
    // Builds both encoders from the linker list.
    void BuildEncoders();

    // Switches.
    bool crossReference = false;
    bool referenceTree = false;
    bool target16 = true;
    bool comments = true;
    bool useDefinitionFile = false;
    bool optimisedTextLists = false;  // [Compiler] OptTxtLst08, 8-bit targets

    // Files.
    std::string imageFile;
    std::string crossReferenceFile;
    std::string currentModuleFile;         // the file most messages name
    std::vector<std::string> modulesRead;  // every object file and library read
    KoLinkDefFile definitionFile;          // and the variable file
    KoLinkTempFile temp;

    // Items.
    KoItemTable table;
    KoFileItem* definitionModule = nullptr;  // files items made from the definition file
    KoSymbolMap<std::unique_ptr<KoVarFileItem>> varFileTable;
    std::set<KoTxt2VarData, KoTxt2VarLess> textListAssignments;

    // Counters.
    KoLinkCodeCounters code;
    KoLinkDataCounters data;
    KoLinkCharsetCounters charsets;
    KoLinkStatistics statistics;
    uint32_t nesting = 0;      // depth of the current fixup walk
    uint64_t fixupVisits = 0;  // items the fixup walk has entered, a measure of its work
    uint16_t imageSum = 0;

    // Instruction-definition files and encoders.
    std::string linkerList;
    std::string assemblerList;
    std::unique_ptr<KoCode> blockFrameEncoder;  // block headers, trailers and sums
    std::unique_ptr<KoCode> blockEncoder;       // record heads and configuration commands
    uint32_t dataBlockCapacity = 256;           // DBlock limit in 16-bit words

    // Counts the run's warnings.
    KoReporter reporter;
};
