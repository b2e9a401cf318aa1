/*
 * Lays out the items after the last module is read: CalculateData walks the item table in order,
 * takes imports that no module exports from the definition file, fails on items never defined,
 * places each item by its kind's layout trait and registers its identifier, then walks the table
 * again to move uninitialised globals behind the initialised area. Place grows running counters in
 * run_.data and run_.code, so an item's address is the counter's value before its size is added,
 * and both are reset at the start of CalculateData. CheckItemId keeps the table's Id index free of
 * a second item with the same kind and Id; the fixup stage calls it as well when it numbers
 * variables.
 */
#include "toolchain/link/datalayout.h"

#include <algorithm>

#include "support/koformat.h"
#include "support/messages.h"
#include "toolchain/link/defscreens.h"
#include "toolchain/link/linkerror.h"
#include "toolchain/link/linkrun.h"
#include "toolchain/link/parseridtraits.h"

namespace {

// Shared by both global areas: init plus noinit plus the next item's size must stay within it. The
// sums are taken in 64 bits so they cannot wrap.
constexpr uint64_t kGlobalLimit = 0x10000;
constexpr uint32_t kStatusLimit = 256;
// Area offsets are ORed onto these bases, e.g. a DBlock item at offset 0x10 gets address 0xE010.
constexpr uint32_t kDataBlockBase = 0xE000;
// The status offset stays below 256, so the OR equals an addition: offset 8 gives 0xDF08.
constexpr uint32_t kStatusBase = 0xDF00;
// Such variables raise no highest Id and get no check here.
constexpr uint16_t kUnnumbered = 0xFFFF;  // a variable that the link numbers later

// The suffix of identifier names ("Main@00" for the screen Main).
constexpr size_t kIdentifierSuffix = 3;

// Code and data items keep the identifiers they have; the other kinds
// have theirs checked.
bool IsCodeOrData(KoIdLayout layout) {
    // Those layouts get addresses or code size instead of identifiers, so their Ids are never
    // registered.
    switch (layout) {
        case KoIdLayout::Global:
        case KoIdLayout::DBlock:
        case KoIdLayout::Status:
        case KoIdLayout::Code:
            return true;
        default:
            return false;
    }
}

void Raise(uint16_t& highest, uint16_t id) {
    // Keeps the largest Id seen per kind; the variable numbering continues after it.
    highest = std::max(highest, id);
}

}  // namespace

void KoDataLayout::FailArea(uint16_t code, const KoLinkItem& item) const {
    // The message names the item and its module; the image file is given as the file concerned.
    KoLinkFail(code, "Data: " + item.name + " Modul: " + KoModuleNameOf(item.module), run_.imageFile);
}

bool KoDataLayout::ResolveFromDefinitionFile(KoLinkItem& item) {
    // A kind with no identifier section, a name of no more than 3 characters, or an unused
    // definition file all leave value at -1 and fail the link.
    const char* section = KoIdentifierSection(item.kind);
    int32_t value = -1;
    if (run_.useDefinitionFile && section && item.name.size() > kIdentifierSuffix)
        value = run_.definitionFile.IdentifierNumber(
            section, item.name.substr(0, item.name.size() - kIdentifierSuffix));
    if (value == -1) KoLinkFail(kMsgLinkNotExported, item.name, run_.imageFile);
    item.id = static_cast<uint16_t>(value);
    // The definition file's module now owns the item, it counts as exported, and it is not written
    // to the image since it is not taken from any module.
    item.module = run_.definitionModule;
    item.Set(KoLinkItem::kExported);
    item.Clear(KoLinkItem::kWriteWanted);
    return true;
}

void KoDataLayout::Place(KoLinkItem& item) {
    KoLinkDataCounters& data = run_.data;
    KoLinkCodeCounters& code = run_.code;
    switch (KoParserIdTraitsOf(item.kind).layout) {
        case KoIdLayout::Global: {
            // Each global goes to its area by extended kind; its address is relative to that area
            // until CalculateData moves the NoInit ones.
            uint32_t& area = item.extendedKind == KoParserIds::NoInit ? data.globalNoInit : data.globalInit;
            item.address = area;
            // The limit covers both areas: init 0xFFF0, noinit 0 and a size of 0x20 give 0x10010
            // and fail. The failing item is never added.
            const uint64_t total = uint64_t{data.globalInit} + data.globalNoInit + item.size;
            if (total > kGlobalLimit) FailArea(kMsgLinkAreaOverflow, item);
            area += item.size;
            break;
        }
        case KoIdLayout::DBlock:
            // The address takes the offset before the item's size is added, so the first DBlock
            // item sits at 0xE000.
            item.address = kDataBlockBase | data.dataBlock;
            if (uint64_t{data.dataBlock} + item.size > run_.dataBlockCapacity)
                FailArea(kMsgLinkDataBlockOverflow, item);
            data.dataBlock += item.size;
            break;
        case KoIdLayout::Status:
            item.address = kStatusBase | data.status;
            // Example: status 250 and size 8 give 258, over 256, and fail.
            if (uint64_t{data.status} + item.size > kStatusLimit) FailArea(kMsgLinkStatusOverflow, item);
            data.status += item.size;
            break;
        case KoIdLayout::Code:
            // Code only adds up its length; codeUsed is counted when a program is actually
            // written.
            code.codeTotal += item.dataLength;
            break;
        case KoIdLayout::Screen:
            Raise(code.highestScreen, item.id);
            break;
        case KoIdLayout::Message:
            Raise(code.highestMessage, item.id);
            break;
        case KoIdLayout::Text:
            Raise(code.highestTextList, item.id);
            break;
        case KoIdLayout::Variable:
            // An unnumbered variable is left out so that the later numbering starts after the
            // highest real Id.
            if (item.id != kUnnumbered) Raise(code.highestVariable, item.id);
            break;
        case KoIdLayout::Charset:
            Raise(code.highestCharset, item.id);
            break;
        case KoIdLayout::Palette:
            Raise(code.highestPalette, item.id);
            break;
        case KoIdLayout::None:
            break;
    }
}

void KoDataLayout::CalculateData() {
    // The [UseTask] screens are added before the loop so that they are placed and their Ids
    // checked like any other item.
    if (run_.useDefinitionFile) KoAddDefScreens(run_);
    // Counters start from zero so each area's addresses count from its start on every layout.
    run_.data = KoLinkDataCounters();
    run_.code = KoLinkCodeCounters();

    KoItemTable& table = run_.table;
    for (size_t i = 0; i < table.Size(); ++i) {
        KoLinkItem& item = *table.At(i);
        bool fromDefinitionFile = false;
        // An import that no module exports comes from the definition file; anything else must be
        // defined by a module.
        if (item.Has(KoLinkItem::kImported) && !item.Has(KoLinkItem::kExported)) {
            fromDefinitionFile = ResolveFromDefinitionFile(item);
        } else if (!item.Has(KoLinkItem::kDefined)) {
            KoLinkFail(kMsgLinkUndefined, item.name, run_.imageFile);
        }
        // Placing comes before the check, and an item that came from the definition file is placed
        // with the Id it got there.
        Place(item);
        const KoIdLayout layout = KoParserIdTraitsOf(item.kind).layout;
        bool check = false;
        // Code and data are never checked, variables only once numbered and nonzero, other
        // identifier kinds when nonzero, and kinds without layout only with a nonzero Id from the
        // definition file. Id 0 is never registered.
        if (IsCodeOrData(layout))
            check = false;
        else if (layout == KoIdLayout::Variable)
            check = item.id != kUnnumbered && item.id > 0;
        else if (layout != KoIdLayout::None)
            check = item.id > 0;
        else
            check = fromDefinitionFile && item.id > 0;
        if (check) CheckItemId(item);
    }
    // The uninitialised area follows the initialised one.
    for (size_t i = 0; i < table.Size(); ++i) {
        // Runs after every item is placed so the final initialised size is known: with 100 words
        // initialised, a NoInit item at 4 moves to 104.
        KoLinkItem& item = *table.At(i);
        if (item.kind == KoParserIds::Global && item.extendedKind == KoParserIds::NoInit)
            item.address += run_.data.globalInit;
    }
}

void KoDataLayout::CheckItemId(const KoLinkItem& item) {
    KoItemTable& table = run_.table;
    // Any earlier registration of the same kind and Id fails the link.
    if (const KoIdItem* entry = table.FindId(item.kind, item.id)) {
        const KoLinkItem* other = table.At(static_cast<size_t>(entry->index));
        // The message names both module/item pairs, or "/" when the earlier entry's index no
        // longer resolves, and points at the module file being read.
        KoLinkFail(kMsgLinkIdTwice,
                   "ID: " + KoDec(item.id) + " Modul/Item: " + KoModuleNameOf(item.module) + "/" + item.name +
                       " & " + (other ? KoModuleNameOf(other->module) + "/" + other->name : std::string("/")),
                   run_.currentModuleFile);
    }
    // The entry carries the item's index so that a later duplicate can name this item.
    table.InsertId(KoIdItem{item.id, item.kind, item.index});
}
