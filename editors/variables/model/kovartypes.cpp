/*
 * Turns type codes, direction bits and yes/no answers into the display texts and filled string
 * lists that the variable pages offer. Type names come from the kind table and direction texts
 * from the string table. GetTypeList and IsTypeOffered share OfferedTo, so a type passes the check
 * exactly when the list would hold it.
 */
#include "editors/variables/model/kovartypes.h"

#include "components/koresource.h"
#include "editors/variables/model/kovarkinds.h"
#include "editors/variables/model/kovarstrings.h"

namespace KoVarEdt {

namespace {

// Classes 8 and 16 each read their own flag. Any other class needs both flags, so it gets only the
// types common to both classes.
bool OfferedTo(const KoKindDef& kind, int terminalClass) {
    if (terminalClass == kClass8) return kind.offered8;
    if (terminalClass == kClass16) return kind.offered16;
    return kind.offered8 && kind.offered16;
}

}  // namespace

std::string GetDirectionText(uint8_t direction) {
    switch (direction) {
        case kDirAct:
            return Kovra::ResLoadStr(kStrAct);
        case kDirSet:
            return Kovra::ResLoadStr(kStrSet);
        case kDirNarv:
            return Kovra::ResLoadStr(kStrNarv);
        default:
            return "???";
    }
}

bool GetDirectionList(Kovra::KoStringList* list, uint8_t mask) {
    if (!list) return false;
    list->Clear();
    // The order is fixed whatever the mask, and bits outside the three are ignored: mask 0xA0
    // gives ACT, then NARV.
    for (uint8_t direction : {kDirAct, kDirSet, kDirNarv}) {
        if (mask & direction) list->Add(GetDirectionText(direction), direction);
    }
    return true;
}

std::string GetTypeName(KOVARTYPE code) {
    const KoKindDef* kind = FindKind(code);
    return kind ? kind->name : "???";
}

bool GetTypeList(Kovra::KoStringList* list, int terminalClass) {
    if (!list) return false;
    list->Clear();
    // The list keeps the kind table's order, skipping the kinds not offered to the class.
    for (const KoKindDef& kind : KindTable()) {
        if (OfferedTo(kind, terminalClass)) list->Add(kind.name, kind.code);
    }
    return true;
}

bool IsTypeOffered(KOVARTYPE code, int terminalClass) {
    const KoKindDef* kind = FindKind(code);
    return kind && OfferedTo(*kind, terminalClass);
}

bool GetYesNoList(Kovra::KoStringList* list) {
    if (!list) return false;
    list->Clear();
    list->Add(Kovra::ResLoadStr(kStrYes), 1);
    list->Add(Kovra::ResLoadStr(kStrNo), 0);
    return true;
}

}  // namespace KoVarEdt
