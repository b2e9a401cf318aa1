// The assembler parser's identifier values: keywords, memory areas, data
// types, block kinds and symbols. Object-file frames store them as type and
// area codes, and every report names them in its columns.
#pragma once

#include <cstdint>

struct KoParserIds {
    enum ID : uint32_t {
        None = 0,
        Local = 1,
        Global = 2,
        DBlock = 3,
        Status = 4,
        At = 5,
        Init = 6,
        Extern = 7,
        Public = 8,
        Declare = 9,
        Include = 10,
        Equ = 11,
        Proc = 12,
        Macro = 13,
        NoAllocP = 14,
        Uses = 15,
        Param = 16,
        EndD = 17,
        End = 18,
        Task = 19,
        Word = 20,
        DWord = 21,
        String = 22,
        PWord = 23,
        PDWord = 24,
        Low = 25,
        High = 26,
        Offset = 27,
        Ptr = 28,
        Screen = 29,
        Message = 30,
        TxtLst = 31,
        Text = 32,
        VarLst = 33,
        Variable = 34,
        Charset = 35,
        Define = 36,
        Mono = 37,
        Multi = 38,
        Font = 39,
        Bitmap = 40,
        Command = 41,
        Label = 42,
        Value = 43,
        Begin = 44,       // "["
        EndBracket = 45,  // "]"
        Colon = 46,
        Comma = 47,
        Plus = 48,
        Minus = 49,
        Mul = 50,
        Div = 51,
        NoInit = 52,
        Palette = 53,
        Pragma = 54,
        Blank = 55,
        Colors = 56,
        Eol = 255,
    };
};
