// The data layout after the last module: every import is resolved against
// the definition file or reported, every data item gets its address in one of
// the terminal's four data areas, the code size and the highest identifier of
// each kind are counted, and identifier numbers are registered so that no two
// items of one kind share one.
//
//   area                   kind               first address   limit (words)
//   Global, initialised    Global             0               init + noinit <= 65536
//   Global, uninitialised  Global, NoInit     after init      (the same)
//   DBlock                 DBlock             0xE000          data block capacity
//   Status                 Status             0xDF00          256
#pragma once

#include <cstdint>

class KoLinkRun;
class KoLinkItem;

class KoDataLayout {
public:
    explicit KoDataLayout(KoLinkRun& run) : run_(run) {}

    // Lays out the items (CalculateData); the screens of [UseTask] are added
    // first when the definition file is used.
    void CalculateData();

    // Registers the item's (kind, Id); 9014 when another item has it.
    void CheckItemId(const KoLinkItem& item);

private:
    // Takes an import that no module exports from the definition file; 9011
    // when it is not there. True when the item got its Id there.
    bool ResolveFromDefinitionFile(KoLinkItem& item);
    void Place(KoLinkItem& item);
    [[noreturn]] void FailArea(uint16_t code, const KoLinkItem& item) const;

    KoLinkRun& run_;
};
