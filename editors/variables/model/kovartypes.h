// The vocabulary every part of the variable model uses for its items: the
// kinds of the project trees' nodes, the data directions of a variable, the
// type codes with their names and the types a terminal class may use.
#pragma once

#include <cstdint>
#include <string>

#include "components/kostringlist.h"

namespace KoVarEdt {

// A variable's type code; -1 for a variable without type.
using KOVARTYPE = int32_t;

// Node kinds of the project trees (a node's image index).
constexpr int kNodeNone = -1;
constexpr int kNodeProject = 0;
constexpr int kNodeGroup = 1;
constexpr int kNodeVariable = 2;
constexpr int kNodeScreen = 3;
constexpr int kNodeTextList = 4;

// Data directions of a variable, one bit each; a type allows a mask of them.
constexpr uint8_t kDirAct = 0x20;
constexpr uint8_t kDirSet = 0x40;
constexpr uint8_t kDirNarv = 0x80;
constexpr uint8_t kDirAll = 0xE0;

// The two terminal classes: the 8-bit models and model 750.
constexpr int kClass8 = 8;
constexpr int kClass16 = 16;

// The text of a direction byte: "ACT", "SET" or "NARV" from the string
// table, "???" for any other value.
std::string GetDirectionText(uint8_t direction);
// Clears the list and adds the text of each direction whose bit is set in
// the mask (ACT, SET, NARV), with the direction as its number; false without
// a list.
bool GetDirectionList(Kovra::KoStringList* list, uint8_t mask);

// The name of a type code; "???" for a code that names no type.
std::string GetTypeName(KOVARTYPE code);
// Clears the list and adds the types offered to the terminal class, with
// their codes as numbers, in the order the variable page offers them. A
// class other than 8 and 16 gets the types offered to both. False without
// a list.
bool GetTypeList(Kovra::KoStringList* list, int terminalClass);
// True when the type stands in the list GetTypeList builds for the class.
bool IsTypeOffered(KOVARTYPE code, int terminalClass);
// Clears the list and adds "Yes" (1) and "No" (0); false without a list.
bool GetYesNoList(Kovra::KoStringList* list);

}  // namespace KoVarEdt
