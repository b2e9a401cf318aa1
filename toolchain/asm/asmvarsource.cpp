// The variable converter: the variables of a variable file (.kvf) become one
// variable list block of assembler source, one VARIABLE line per variable.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/filenames.h"
#include "support/koerror.h"
#include "support/koprofile.h"
#include "support/messages.h"
#include "toolchain/asm/asmconvert.h"
#include "toolchain/asm/koasm.h"
#include "toolchain/link/kocode.h"

namespace {

constexpr size_t kNameSize = 255;  // characters of a variable's name

// The variable types the converter knows: code, name written, Param keys read.
struct VarType {
    long code;
    const char* name;
    int params;
};

constexpr VarType kVarTypes[] = {
    {0x0, "BCD1", 3},      {0x1, "BCD2", 3},        {0x2, "BCD01", 3},        {0x3, "BCD02", 3},
    {0x4, "BINA", 6},      {0x5, "BINB", 4},        {0x6, "VBINA", 6},        {0x7, "VBINB", 4},
    {0x8, "TEXT1", 4},     {0x9, "TEXT16", 1},      {0xA, "ASCII", 1},        {0xB, "S5FLOAT", 3},
    {0xC, "S7FLOAT", 3},   {0x10008, "BITMAP1", 4}, {0x10009, "BITMAP16", 1}, {0x101F, "NWEIGHT1", 0},
    {0x201F, "SCAN1", 2},  {0x211F, "SCAN2", 2},    {0x221F, "SCANADR1", 1},  {0x231F, "SCANADR2", 1},
    {0x401F, "DATE", 5},   {0x411F, "TIME", 3},     {0x801F, "MSGFILTER", 1}, {0x811F, "MSGLIST", 5},
    {0x901F, "PLUGID", 0}, {0xFF1F, "SETUP", 1},    {0x1901F, "PPARAMS", 4},
};

const VarType* FindType(long code) {
    for (const VarType& t : kVarTypes)
        if (t.code == code) return &t;
    return nullptr;
}

// One parameter: its key's text and the number it begins with.
struct Param {
    std::string text;
    int64_t number = 0;
};

Param Computed(int64_t number) {
    return {std::to_string(number), number};
}

// The parameters written for a type, from those read (in the order of the
// variable editor's parameter sets).
std::vector<Param> Rearranged(long code, const std::vector<Param>& p) {
    auto n = [&](size_t i) { return i < p.size() ? p[i].number : 0; };
    switch (code) {
        case 0xB:  // S5FLOAT, S7FLOAT: exponent, length, decimals
        case 0xC:
            return {p[2], p[0], p[1]};
        case 0x101F:  // NWEIGHT1, PLUGID
        case 0x901F:
            return {Computed(0)};
        case 0x201F:  // SCAN1, SCAN2: length, plus 128 to hide a long text
        case 0x211F:
            return {{p[0].text, n(0) + (n(1) != 0 ? 128 : 0)}};
        case 0x401F:  // DATE: one word of flags
            return {Computed((n(2) != 0 ? 1 : 0) | (n(0) == 0 ? 2 : 0) | (n(3) != 0 ? 4 : 0) |
                             (n(4) != 0 ? 8 : 0) | ((n(1) & 3) << 4))};
        case 0x411F:  // TIME: one word of flags
            return {Computed((n(0) == 0 ? 1 : 0) | (n(2) != 0 ? 2 : 0) | ((n(1) & 3) << 4))};
        case 0x811F:  // MSGLIST: print; the texts of format, filter, sort
            return {{p[0].text, n(4) != 0 ? 1 : 0}, {p[3].text, n(1)}, {p[1].text, n(2)}, {p[2].text, n(3)}};
        case 0x1901F:  // PPARAMS: plotter, parameter, characters and decimals in one word
            return {p[0], p[1], Computed((n(2) & 255) * 256 + (n(3) & 255))};
        default:
            return p;
    }
}

// A data word or direction as the assembler reads it: a negative value
// ("placed automatically") in its 16-bit two's complement.
uint32_t WordNumber(int32_t value) {
    return value < 0 ? static_cast<uint16_t>(value) : static_cast<uint32_t>(value);
}

// The colour value of a band: text and background colour, each offset into
// the system palette's range, in one word.
uint32_t ColorValue(int64_t text, int64_t background) {
    return static_cast<uint32_t>(((text + 222) & 255) * 256 + ((background + 222) & 255));
}

}  // namespace

std::string GetVarTypeName(long type) {
    const VarType* t = FindType(type);
    return t ? t->name : "???";
}

int GetVarParamCount(long type) {
    const VarType* t = FindType(type);
    return t ? t->params : -1;
}

bool KoAsm::Variable(const char* source, const char* destination, bool wide) {
    const Conversion job{source, destination, wide, "Variable", "Variablen", "Compile", "\n;/* EOF */\n"};
    return Convert(job, [&](std::ostream& out, const std::vector<std::string>& keys) {
        if (keys.empty()) return;
        const std::string file = ProfileSource();
        const KoProfile main("Variable", file.c_str());
        out << "@VarTable\tVARLST\t#1\n";
        for (const std::string& key : keys) {
            if (!KoAsmStartsWithNoCase(key, "Variable")) continue;
            std::string name = key;  // names the variable in messages
            const bool written = ConvertItem(name, [&] {
                const KoProfile section(key.c_str(), file.c_str());
                const int32_t dataWord = section.GetInt("Dataword", int32_t{0});
                int32_t io = section.GetInt("IO", int32_t{0});
                const int32_t type = section.GetInt("Type", int32_t{-1});
                if (type == -1) Error(kMsgAsmVariableType, key.c_str(), -1, -1);

                std::string text = main.GetString(key.c_str(), "");
                if (text.size() > kNameSize) text.resize(kNameSize);
                name = Blank2Underscore(text) + "@00";
                const std::string typeName = GetVarTypeName(type);
                if (wide && section.GetInt("Record", int32_t{0}) != 0) io |= 32768;
                const std::string command = KoAsmLower(typeName);
                const KoCmdItem* entry = FindVar(command);
                const int count = GetVarParamCount(type);
                if (!entry || count < 0) Error(kMsgAsmVariableType, typeName.c_str(), -1, -1);

                std::vector<Param> read(static_cast<size_t>(count));
                for (int i = 0; i < count; ++i) {
                    const std::string paramKey = "Param" + std::to_string(i);
                    read[static_cast<size_t>(i)].text = section.GetString(paramKey.c_str(), "");
                    read[static_cast<size_t>(i)].number =
                        KoAsmLeadingNumber(read[static_cast<size_t>(i)].text);
                }

                // Five colour bands and the four limits between them; a key
                // that is missing keeps the value before it.
                std::vector<int64_t> colors;
                int64_t limit = 0, textColor = 0, background = 0;
                auto readNumber = [&](const std::string& key, int64_t& value) {
                    const std::string t = section.GetString(key.c_str(), "");
                    if (!t.empty()) value = KoAsmLeadingNumber(t);
                };
                for (int i = 0; i <= 4; ++i) {
                    const std::string n = std::to_string(i);
                    readNumber("Range" + n, limit);
                    if (i >= 1) colors.push_back(limit);
                    readNumber("TxtColor" + n, textColor);
                    readNumber("BkgndColor" + n, background);
                    colors.push_back(ColorValue(textColor, background));
                }

                const std::vector<Param> params = Rearranged(type, read);
                out << "\tVARIABLE " << name << " EQU " << typeName << ", #" << WordNumber(io) << ", #"
                    << WordNumber(dataWord);
                try {
                    if (wide) {
                        const std::string& letters = entry->types;
                        for (size_t k = 0; k < params.size() && k + 2 < letters.size(); ++k) {
                            const int64_t v = params[k].number;
                            switch (letters[k + 2]) {
                                case 'b':
                                    out << ", #" << (static_cast<uint32_t>(v) & 255);
                                    break;
                                case 'w':
                                    out << ", #" << (static_cast<uint32_t>(v) & 65535);
                                    break;
                                case 'd':
                                    out << ", #" << static_cast<uint32_t>(v);
                                    break;
                                case 'c':
                                    out << ", \"" << KoAsmQuotedText(params[k].text) << "\"";
                                    break;
                                default:
                                    Error(kMsgAsmVariableType, key.c_str(), -1, -1);
                            }
                        }
                    } else {
                        for (size_t k = 0; k < params.size(); ++k) {
                            const std::string value =
                                code_->GetValueText(command.c_str(), static_cast<short>(k + 3),
                                                    static_cast<long double>(params[k].number));
                            if (!value.empty()) out << ", " << value;
                        }
                    }
                } catch (const KoError& e) {
                    throw KoError(std::string(e.what()) + " / " + typeName);
                }
                if (wide) {
                    out << " COLORS";
                    for (size_t i = 0; i < colors.size(); ++i)
                        out << (i == 0 ? " #" : ", #") << static_cast<uint32_t>(colors[i]);
                }
                out << "\n";
            });
            // A failed variable leaves its line, as far as it was written, ended.
            if (!written) out << "\n";
        }
        out << "@VarTable\tEND\n";
    });
}
