// Reading modules: every block of an object file becomes an item with its
// flags, sizes and fixups, and its code or data goes to the scratch file.
// An object file's items all go into the link. A library (a file named
// "*.lib") gives only the modules that an import needs: after the whole file
// is read, a module is taken when it exports a name that the link imports and
// no module exports yet, until no further module is needed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolchain/link/linkitems.h"
#include "toolchain/link/objframefields.h"

class KoLinkRun;

class KoModuleReader {
public:
    explicit KoModuleReader(KoLinkRun& run) : run_(run) {}
    KoModuleReader(const KoModuleReader&) = delete;
    KoModuleReader& operator=(const KoModuleReader&) = delete;

    // Reads the object file or library `path` (ReadModule).
    void Read(const char* path);

    // Whether `path` is read as a library.
    static bool IsLibrary(const std::string& path);

private:
    // One module of a library, read but not yet taken into the link.
    struct PendingModule {
        std::unique_ptr<KoFileItem> module;
        std::vector<std::unique_ptr<KoLinkItem>> items;  // in the order of their end frames
    };
    // A block being read; top-level items are owned here until they end,
    // character frames belong to their set.
    struct OpenBlock {
        KoLinkItem* item;
        std::unique_ptr<KoLinkItem> owned;
    };

    void ReadFrames(KoObjData& file);
    void Handle(std::unique_ptr<KoObjData::KoFrame> frame);
    void BeginModule(const std::string& name);
    void BeginBlock(std::unique_ptr<KoObjData::KoFrame> frame, const KoFrameFields& fields);
    void BeginCharFrame(const KoFrameFields& fields);
    std::unique_ptr<KoLinkItem> NewItem(uint32_t kind, uint32_t refNo, const std::string& name);
    KoLinkItem& Push(std::unique_ptr<KoLinkItem> item);
    // The open block; 9003 when there is none.
    KoLinkItem& Open();
    // Ends the open top-level block and hands it on.
    void EndBlock();
    void EndCharFrame();
    // Warns of every block still open where the module ends; they are dropped.
    void DropOpenBlocks();
    // A module whose end record was not read (the file is cut): named in a warning.
    void EndOpenModule();
    // Hands a finished item to the link, or to the library module being read.
    void Finish(std::unique_ptr<KoLinkItem> item);
    // Writes the comment header of an item (8-bit targets with comments).
    void WriteItemInfo(KoLinkItem& item);
    [[noreturn]] void Fail(uint16_t code) const;
    // Takes the library modules that the link needs.
    void TakeNeeded();
    void Take(PendingModule& pending);

    KoLinkRun& run_;
    bool library_ = false;
    KoFileItem* module_ = nullptr;  // the current module
    bool moduleOpen_ = false;       // its begin record read, its end record not yet
    std::vector<OpenBlock> stack_;
    std::vector<PendingModule> pending_;
};
