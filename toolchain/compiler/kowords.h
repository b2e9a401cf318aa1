// Token codes of NARV-C (they double as syntax-tree node kinds), the compiler's
// own node kinds and the bits of the four attribute words.
#pragma once

#include <cstdint>

// Token codes as node kinds; codes below 256 are the character itself. The
// grammar owns the token numbers; it checks these against them when it is built.
enum KoToken : int32_t {
    kTokEnd = 0,
    kTokIdentifier = 257,
    kTokConstant = 258,
    kTokString = 259,
    kTokSizeof = 260,
    kTokIncrement = 261,  // ++
    kTokDecrement,        // --
    kTokShiftLeft,        // <<
    kTokShiftRight,       // >>
    kTokLessEqual,        // <=
    kTokGreaterEqual,     // >=
    kTokEqual,            // ==
    kTokNotEqual,         // !=
    kTokAndAnd,           // &&
    kTokOrOr,             // ||
    kTokMulAssign = 271,  // *=
    kTokDivAssign,        // /=
    kTokModAssign,        // %=
    kTokAddAssign,        // +=
    kTokSubAssign,        // -=
    kTokShlAssign,        // <<=
    kTokShrAssign,        // >>=
    kTokAndAssign,        // &=
    kTokXorAssign,        // ^=
    kTokOrAssign,         // |=
    kTokTypename = 281,
    kTokTypedef = 282,
    kTokExtern,
    kTokStatic,
    kTokConst,
    kTokVolotile,
    kTokAuto,
    kTokRegister,
    kTokInit,
    kTokNoinit,
    kTokInline,
    kTokTask = 292,
    kTokProc,
    kTokLocal,
    kTokGlobal,
    kTokStatus,
    kTokDblock,
    kTokScreen,
    kTokMessage,
    kTokVariable,
    kTokFont,
    kTokBitmap,
    kTokPalette,
    kTokShort = 304,
    kTokLong,
    kTokSigned,
    kTokUnsigned,
    kTokVoid,
    kTokInt,
    kTokChar,
    kTokCase = 311,
    kTokDefault,
    kTokIf,
    kTokElse,
    kTokSwitch,
    kTokWhile,
    kTokDo,
    kTokFor,
    kTokGoto,
    kTokContinue,
    kTokBreak,
    kTokReturn,
    kTokAsmBegin = 323,
    kTokAsmEnd = 324,
    kTokLow = 325,
    kTokHigh,
    kTokOffset,
    kTokPtr,
    kTokDword,
};

// Node kinds of the compiler's own (token codes are kinds too).
enum KoKind : int32_t {
    kKindEmpty = 0,
    kKindVarRef = 1,
    kKindVarArg = 2,
    kKindFuncRef = 3,
    kKindCall = 4,
    kKindBoundArgs = 5,
    kKindTemporary = 6,
    kKindLabel = 7,
    kKindFalseExit = 8,
    kKindTrueExit = 9,
    kKindJump = 10,
    kKindBodyStart = 11,
    kKindInitList = 12,
    kKindFunctionEnd = 13,
    kKindReturn = 14,
    kKindJumpTrue = 15,
    kKindJumpFalse = 16,
    kKindArgHead = 17,
    kKindInlineAsm = 18,
    kKindBitTest = 19,
    kKindError = 20,
    kKindFunctionType = 322,
    kKindCompareValue = 20044,
    // The characters of a string and its zero, kept as one node (its name).
    kKindCharRun = 20045,
    // The assignments of a string to a local array, made one by one as
    // the code is written (left: the array, right: the run, value: the first index).
    kKindCharRunInit = 20046,
};

// Node class word.
constexpr uint32_t kClassVariable = 0x01;
constexpr uint32_t kClassFunction = 0x02;
constexpr uint32_t kClassAssign = 0x04;
constexpr uint32_t kClassOperand = 0x08;
constexpr uint32_t kClassOwnsName = 0x10;

// Type word.
constexpr uint32_t kTypeVoid = 0x01;
constexpr uint32_t kType16 = 0x02;
constexpr uint32_t kType32 = 0x04;
constexpr uint32_t kTypeSigned = 0x08;
constexpr uint32_t kTypeUnsigned = 0x10;
constexpr uint32_t kTypeInt = 0x20;
constexpr uint32_t kTypeChar = 0x40;
constexpr uint32_t kTypeArray = 0x80;
constexpr uint32_t kTypePointer = 0x100;
constexpr uint32_t kTypeReference = 0x200;

// Storage word.
constexpr uint32_t kStoreExtern = 0x01;
constexpr uint32_t kStoreStatic = 0x02;
constexpr uint32_t kStoreConst = 0x04;
constexpr uint32_t kStoreAuto = 0x08;
constexpr uint32_t kStoreRegister = 0x10;
constexpr uint32_t kStoreVolotile = 0x20;
constexpr uint32_t kStoreTypedef = 0x40;
constexpr uint32_t kStoreInit = 0x80;
constexpr uint32_t kStoreNoinit = 0x100;
constexpr uint32_t kStoreInline = 0x200;
constexpr uint32_t kStoreInlineResult = 0x400;

// Area word.
constexpr uint32_t kAreaLocal = 0x01;
constexpr uint32_t kAreaGlobal = 0x02;
constexpr uint32_t kAreaStatus = 0x04;
constexpr uint32_t kAreaDblock = 0x08;
constexpr uint32_t kAreaParam = 0x10;
constexpr uint32_t kAreaArgument = 0x20;
constexpr uint32_t kAreaFunction = 0x40;
constexpr uint32_t kAreaScreen = 0x80;
constexpr uint32_t kAreaMessage = 0x100;
constexpr uint32_t kAreaVariable = 0x200;
constexpr uint32_t kAreaFont = 0x400;
constexpr uint32_t kAreaBitmap = 0x800;
constexpr uint32_t kAreaPalette = 0x1000;
constexpr uint32_t kAreaResources = 0x1F80;

// Operator flags (routine kinds of function nodes share the low bits).
constexpr uint32_t kRoutineTask = 0x01;
constexpr uint32_t kRoutineProc = 0x02;
constexpr uint32_t kOpImmediate = 0x04;
constexpr uint32_t kOpExchange = 0x08;
constexpr uint32_t kOpIntoLeft = 0x10;
constexpr uint32_t kOpCommutative = 0x20;
constexpr uint32_t kOpCompare = 0x40;
constexpr uint32_t kOpPrepared = 0x80;
constexpr uint32_t kOpAssignTarget = 0x100;
