// The compiler's message numbers, in one place for every part of it.
#pragma once

#include <cstdint>

constexpr uint16_t kMsgLocalOrGlobal = 1043;
constexpr uint16_t kMsgExternStatic = 1044;
constexpr uint16_t kMsgDataGroup = 1045;
constexpr uint16_t kMsgInvalidIndex = 1050;
constexpr uint16_t kMsgUndefined = 1051;
constexpr uint16_t kMsgInvalidVariable = 1052;
constexpr uint16_t kMsgLabelDefined = 1056;
constexpr uint16_t kMsgInvalidOpcode = 1062;
constexpr uint16_t kMsgLabelUndefined = 1063;
constexpr uint16_t kMsgNoMemory = 1064;
constexpr uint16_t kMsgLabelStack = 1065;
constexpr uint16_t kMsgLabelUnused = 1066;
constexpr uint16_t kMsgConversion = 1070;
constexpr uint16_t kMsgImportConst = 1073;
constexpr uint16_t kMsgUnsignedInt = 1074;
constexpr uint16_t kMsgUnreadable = 1076;
constexpr uint16_t kMsgWriteError = 1077;
constexpr uint16_t kMsgFunctionDefined = 1082;
constexpr uint16_t kMsgVariableDefined = 1083;
constexpr uint16_t kMsgGlobalInit = 1085;
constexpr uint16_t kMsgOneModifier = 1086;
constexpr uint16_t kMsgTaskSignature = 1087;
constexpr uint16_t kMsgInternal = 1090;
constexpr uint16_t kMsgVariableUnused = 1092;
constexpr uint16_t kMsgInvalidChar = 1101;
constexpr uint16_t kMsgDataTypeExpected = 1103;
constexpr uint16_t kMsgIndexNot16 = 1105;
constexpr uint16_t kMsgFunctionUnused = 1106;
constexpr uint16_t kMsgAutoOutside = 1107;
constexpr uint16_t kMsgRegisterOutside = 1108;
constexpr uint16_t kMsgInitNoinit = 1110;
constexpr uint16_t kMsgNoinitGlobal = 1111;
constexpr uint16_t kMsgStaticNotAllowed = 1114;
constexpr uint16_t kMsgInlineNotAllowed = 1115;
constexpr uint16_t kMsgTaskCalled = 1118;
constexpr uint16_t kMsgBadOctal = 1120;
constexpr uint16_t kMsgBadEscape = 1121;
constexpr uint16_t kMsgCharTooLong = 1122;
constexpr uint16_t kMsgImportOnly = 1128;
