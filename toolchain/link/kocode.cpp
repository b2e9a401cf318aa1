#include "toolchain/link/kocode.h"

#include <locale.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "support/hashvalue.h"
#include "support/koerror.h"
#include "support/koprofile.h"
#include "support/messages.h"
#include "support/textfile.h"
#include "support/xlog.h"
#include "toolchain/link/kocmdfile.h"

namespace {

// Printing width and precision above this many digits are refused (403).
constexpr size_t kMaxWidthDigits = 3;
// Keys "PARAM1" to this one are found again by number.
constexpr int kMaxNumberedKey = 255;

std::string Printed(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The C locale, so that encoded numbers never take the process locale's
// decimal point.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Switches the calling thread to the C locale for its lifetime.
class CLocaleScope {
public:
    CLocaleScope() : old_(CLocale() ? uselocale(CLocale()) : static_cast<locale_t>(nullptr)) {}
    ~CLocaleScope() {
        if (old_) uselocale(old_);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t old_;
};

std::string Printed(const char* format, ...) {
    CLocaleScope cLocale;
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, again);
        out.resize(static_cast<size_t>(n));
    }
    va_end(again);
    return out;
}

// The value cut toward zero to 32 bits, two's complement (NaN gives 0).
uint32_t Trunc32(long double value) {
    if (std::isnan(value)) return 0;
    long double t = std::trunc(value);
    if (std::isinf(t)) return 0;
    t = std::fmod(t, 4294967296.0L);
    return static_cast<uint32_t>(static_cast<int64_t>(t));
}

// Fixed text of a format: "%%" becomes "%", then the escapes become bytes.
std::string FixedText(const std::string& text) {
    std::string s;
    for (size_t i = 0; i < text.size(); ++i) {
        s.push_back(text[i]);
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') ++i;
    }
    return KoReplaceEscapes(s, true);
}

// One conversion of a printf format, found by ScanFormat.
struct Conversion {
    size_t start = 0;       // position of its "%"
    size_t end = 0;         // one past its conversion character
    std::string directive;  // "%", flags, width and precision, without length modifier
    char type = 0;
};

// Finds the conversions of `format`: "%%" is text, any other "%" starts a
// conversion of flags, width and precision (at most three digits each) and an
// optional length modifier (dropped). Returns 0,
// 403 for a too wide width or precision, or 404 with the offending character.
uint16_t ScanFormat(const std::string& format, std::vector<Conversion>& found, char& bad) {
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (i + 1 < format.size() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        Conversion c;
        c.start = i;
        c.directive = "%";
        size_t j = i + 1;
        while (j < format.size() && std::string_view("-+ #0").find(format[j]) != std::string_view::npos)
            c.directive.push_back(format[j++]);
        for (int part = 0; part < 2; ++part) {
            if (part == 1) {
                if (j >= format.size() || format[j] != '.') break;
                c.directive.push_back(format[j++]);
            }
            size_t digits = 0;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9') {
                c.directive.push_back(format[j++]);
                ++digits;
            }
            if (digits > kMaxWidthDigits) return kMsgCodeInvalidWidth;
        }
        while (j < format.size() && std::string_view("hlLqjzt").find(format[j]) != std::string_view::npos)
            ++j;
        if (j >= format.size()) {
            bad = '%';
            return kMsgCodeInvalidType;
        }
        c.type = format[j];
        c.end = j + 1;
        found.push_back(c);
        i = j;
    }
    return 0;
}

bool IsFloatType(char c) {
    return std::string_view("efgFG").find(c) != std::string_view::npos;
}
bool IsIntType(char c) {
    return std::string_view("diouxX").find(c) != std::string_view::npos;
}

std::string Bracketed(char c) {
    return std::string(" (") + c + ")";
}

// Width of an "a" or "b" conversion: the one digit 1-4 between "%" and the
// type, or 0 when there is none; -1 for anything else.
int PackedWidth(const std::string& format, size_t pct) {
    const size_t between = format.size() - pct - 2;
    if (between == 0) return 0;
    if (between == 1 && format[pct + 1] >= '1' && format[pct + 1] <= '4') return format[pct + 1] - '0';
    return -1;
}

// The packed form of `param`'s format: valid for a fixed text and for an "a"
// or "b" format of a valid width; the width of "%a" and "%b" follows the
// parameter's maximum.
KoCode::KoCmdParam::Packed PackedForm(const KoCode::KoCmdParam& param) {
    KoCode::KoCmdParam::Packed p;
    p.ready = true;
    const std::string& f = param.format;
    const size_t pct = f.rfind('%');
    if (pct == std::string::npos) {
        p.valid = true;
        p.prefix = FixedText(f);
        return p;
    }
    const char type = f.back();
    if (type != 'a' && type != 'b') return p;
    int width = PackedWidth(f, pct);
    if (width < 0) return p;
    if (width == 0) {
        if (type == 'a')
            width = param.max < 256 ? 1 : param.max <= 65535 ? 2 : param.max <= 16777215 ? 3 : 4;
        else
            width = param.max > 9999 ? 4 : 2;
    }
    p.valid = true;
    p.type = type;
    p.width = width;
    // The text before the "%" is copied as it stands, escapes replaced.
    p.prefix = KoReplaceEscapes(std::string_view(f).substr(0, pct), true);
    return p;
}

// Appends `v` in a valid packed form: "a" big-endian, "b" two decimal digits
// per byte, low digit in the low half.
void AppendPacked(const KoCode::KoCmdParam::Packed& p, uint32_t v, std::string& out) {
    if (p.width == 0) return;  // a fixed text
    uint8_t bytes[4] = {0, 0, 0, 0};
    const int width = p.width;
    if (p.type == 'a') {
        for (int i = 0; i < width; ++i)
            bytes[width - 1 - i] = static_cast<uint8_t>(v >> (8 * i));
    } else {
        uint32_t rest = v;
        for (int i = 0; i < width * 2 && rest != 0; ++i, rest /= 10) {
            const uint8_t digit = static_cast<uint8_t>(rest % 10);
            bytes[width - 1 - i / 2] |= static_cast<uint8_t>(i % 2 == 0 ? digit : digit << 4);
        }
    }
    out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(width));
}

// The packed form of a key of a command list, worked out once.
const KoCode::KoCmdParam::Packed& PackedOf(const KoCode::KoCmdParam& param) {
    if (!param.packed.ready) param.packed = PackedForm(param);
    return param.packed;
}

}  // namespace

// ---- pending error ----

void KoCode::XError::Set(uint16_t errorCode, const char* errorText) {
    code = errorCode;
    text = errorText ? std::string(errorText) : XLog::GetString(errorCode);
}

void KoCode::XError::Clear() {
    command.clear();
    parameter.clear();
    text.clear();
    code = 0;
}

// ---- formatting ----

uint16_t KoCode::FormatValue(const KoCmdParam& param, long double value, std::string& out,
                             std::string& extra) {
    const std::string& f = param.format;
    out.clear();
    extra.clear();
    const size_t pct = f.rfind('%');
    if (pct == std::string::npos) {
        out = FixedText(f);
        return 0;
    }
    const char type = f.back();
    if (type == 'a' || type == 'b') {
        const KoCmdParam::Packed packed = PackedForm(param);
        if (!packed.valid) {
            extra = type == 'a' ? " (%xa; x=1..4)" : " (%xb; x=1..4)";
            return kMsgCodeInvalidWidth;
        }
        out = packed.prefix;
        AppendPacked(packed, Trunc32(value), out);
        return 0;
    }
    if (!IsFloatType(type) && !IsIntType(type) && type != 'c') {
        extra = Bracketed(type);
        return kMsgCodeInvalidType;
    }
    std::vector<Conversion> conv;
    char bad = 0;
    if (uint16_t code = ScanFormat(f, conv, bad)) {
        if (code == kMsgCodeInvalidType) extra = Bracketed(bad);
        return code;
    }
    // Exactly one conversion, the one that ends the format.
    for (const Conversion& c : conv) {
        if (c.end != f.size()) {
            extra = Bracketed(c.type);
            return kMsgCodeInvalidType;
        }
    }
    if (conv.size() != 1) {
        extra = Bracketed(type);
        return kMsgCodeInvalidType;
    }
    const Conversion& c = conv.front();
    const std::string directive = c.directive + (IsFloatType(type) ? "L" : "") + type;
    out = FixedText(f.substr(0, c.start));
    if (IsFloatType(type))
        out += Printed(directive.c_str(), value);
    else if (type == 'c')
        out += Printed(directive.c_str(), static_cast<int>(Trunc32(value) & 0xFF));
    else if (type == 'd' || type == 'i')
        out += Printed(directive.c_str(), static_cast<int32_t>(Trunc32(value)));
    else
        out += Printed(directive.c_str(), Trunc32(value));
    return 0;
}

uint16_t KoCode::FormatString(const std::string& format, const char* text, std::string& out,
                              std::string& extra) {
    out.clear();
    extra.clear();
    std::vector<Conversion> conv;
    char bad = 0;
    if (uint16_t code = ScanFormat(format, conv, bad)) {
        if (code == kMsgCodeInvalidType) extra = Bracketed(bad);
        return code;
    }
    for (const Conversion& c : conv) {
        if (c.type != 's' || conv.size() > 1) {
            extra = Bracketed(c.type);
            return kMsgCodeInvalidType;
        }
    }
    if (conv.empty()) {
        out = FixedText(format);
        return 0;
    }
    const Conversion& c = conv.front();
    out = FixedText(format.substr(0, c.start));
    // The printed text has its escapes replaced too, so a text can carry a
    // control byte; a width counts an escape as written.
    out += KoReplaceEscapes(Printed((c.directive + "s").c_str(), text ? text : ""), true);
    out += FixedText(format.substr(c.end));
    return 0;
}

// ---- encoder ----

KoCode::KoCode(const char* file) : file_(file ? file : "") {
    // Only a regular file is a list: a folder opens as a stream too but holds
    // no command, and a pipe would wait for a writer.
    const std::string path = KoResolvePath(file_);
    if (!KoIsRegularFile(path) || !std::ifstream(path, std::ios::binary))
        Raise(kMsgCodeNoList, " (" + file_ + ")");
    list_ = KoBindCmdBuffer(file_);
}

KoCode::~KoCode() {}

void KoCode::Reset() {
    output_.clear();
}

void KoCode::Raise(uint16_t code, const std::string& extra) {
    error_.Set(code, nullptr);
    error_.text += extra;
    ThrowError();
}

void KoCode::ThrowError() {
    // The names of the keys selected last, unless a failed selection named others.
    if (selectedCommand_) error_.command = *selectedCommand_;
    if (selectedParameter_) error_.parameter = *selectedParameter_;
    selectedCommand_ = selectedParameter_ = nullptr;
    std::string line = " Error " + std::to_string(error_.code) + ": " + error_.text;
    bool before = !error_.text.empty();
    if (!error_.command.empty()) {
        line += (before ? ", " : "") + std::string("Command: ") + error_.command;
        before = true;
    }
    if (!error_.parameter.empty())
        line += (before ? ", " : "") + std::string("Parameter: ") + error_.parameter;
    error_.Clear();
    throw KoError(line);
}

KoCode::KoCmd* KoCode::FindCommand(const char* command) {
    if (cmd_ && cmd_->name == command) return cmd_;
    const auto it = found_.find(std::string_view(command));
    if (it != found_.end()) return it->second;
    KoCmd* cmd = list_->Find(command);
    if (cmd) found_.emplace(command, cmd);
    return cmd;
}

bool KoCode::Select(const char* command, const char* key) {
    if (!command || !key || !list_) return false;
    const std::string name(command), keyName(key);
    KoCmd* cmd = FindCommand(command);
    if (cmd) {
        if (KoCmdParam* p = cmd->Find(keyName)) {
            cmd_ = cmd;
            param_ = p;
            return true;
        }
    }
    // Not cached: read the key from the INI file, through a buffer of 255 characters.
    char value[255];
    {
        KoProfile profile(command, file_.c_str());
        profile.GetString(key, value, sizeof value, "");
    }
    auto param = std::make_unique<KoCmdParam>();
    if (value[0] == 0 || !KoParseCmdValue(value, *param)) return false;
    param->key = keyName;
    param->hash = hashValue(keyName);
    KoCmdParam* stored = param.get();
    if (!cmd) {
        auto fresh = std::make_unique<KoCmd>(name);
        fresh->Add(std::move(param));
        cmd = list_->Add(std::move(fresh));
    } else {
        cmd->Add(std::move(param));
        list_->changed = true;
    }
    cmd_ = cmd;
    param_ = stored;
    return true;
}

bool KoCode::SelectNumbered(const char* command, int n) {
    if (!command || !list_) return false;
    // Numbers a command has been asked for before are found without a key name.
    KoCmd* cmd = FindCommand(command);
    const size_t slot = static_cast<size_t>(n);
    if (cmd && slot < cmd->numbered.size() && cmd->numbered[slot]) {
        cmd_ = cmd;
        param_ = cmd->numbered[slot];
        return true;
    }
    const std::string key = n == 0 ? std::string("CMD") : "PARAM" + std::to_string(n);
    if (!Select(command, key.c_str())) return false;
    if (cmd_->numbered.size() <= slot) cmd_->numbered.resize(slot + 1);
    cmd_->numbered[slot] = param_;
    return true;
}

void KoCode::SelectCmd(const char* command) {
    if (!SelectNumbered(command, 0)) {
        selectedCommand_ = selectedParameter_ = nullptr;
        error_.command = command ? command : "";
        error_.parameter = "CMD";
        Raise(kMsgCodeUnknownInstruction, "");
    }
    selectedCommand_ = &param_->name;
    selectedParameter_ = nullptr;
}

void KoCode::SelectParam(const char* command, int n) {
    // Keys are numbered from 1; others are looked up by their name.
    const bool found = n >= 1 && n <= kMaxNumberedKey
                           ? SelectNumbered(command, n)
                           : Select(command, ("PARAM" + std::to_string(n)).c_str());
    if (!found) {
        selectedCommand_ = selectedParameter_ = nullptr;
        error_.command = command ? command : "";
        error_.parameter = "PARAM" + std::to_string(n);
        Raise(kMsgCodeUnknownParameter, "");
    }
    selectedParameter_ = &param_->name;
}

void KoCode::CheckRange(long double value) {
    if (!param_) Raise(kMsgCodeUnknownParameter, "");
    const long double min = param_->min, max = param_->max;
    bool fails;
    if (std::isnan(value)) {
        fails = true;
    } else if (value <= max) {
        fails = value < min;
    } else if (min >= 0 || value > 4294967295.0L) {
        fails = true;
    } else {
        // A signed parameter takes its negative values in their 16-bit or
        // 32-bit unsigned form; read so, the value must lie in the range.
        const uint32_t bits = Trunc32(value);
        const long double s = value <= 65535 ? static_cast<int16_t>(bits) : static_cast<int32_t>(bits);
        fails = s < min || s > max;
    }
    if (fails) Raise(kMsgCodeOutOfRange, Printed(" (%.0Lf-%.0Lf)", min, max));
}

void KoCode::CheckString(const char* text) {
    if (!param_) Raise(kMsgCodeUnknownParameter, "");
    if (param_->strings.empty()) return;
    if (param_->strings.find(text ? text : "") == std::string::npos)
        Raise(kMsgCodeOutOfRange, " (" + param_->strings + ")");
}

void KoCode::Append(const std::string& bytes, short id) {
    if (id != 0) {
        // The tag holds the length in 16 bits.
        if (bytes.size() > 65535) Raise(kMsgCodeOutOfRange, " (0-65535)");
        output_.push_back(static_cast<char>(id & 0xFF));
        output_.push_back(static_cast<char>((bytes.size() >> 8) & 0xFF));
        output_.push_back(static_cast<char>(bytes.size() & 0xFF));
    }
    output_ += bytes;
}

void KoCode::PutNumber(uint32_t value, short id) {
    if (!param_) Raise(kMsgCodeUnknownParameter, "");
    const KoCmdParam::Packed& packed = PackedOf(*param_);
    if (!packed.valid) {
        PutValue(value, id);
        return;
    }
    if (id != 0) {
        // The tag holds the length in 16 bits.
        const size_t length = packed.prefix.size() + static_cast<size_t>(packed.width);
        if (length > 65535) Raise(kMsgCodeOutOfRange, " (0-65535)");
        output_.push_back(static_cast<char>(id & 0xFF));
        output_.push_back(static_cast<char>((length >> 8) & 0xFF));
        output_.push_back(static_cast<char>(length & 0xFF));
    }
    output_ += packed.prefix;
    AppendPacked(packed, value, output_);
}

void KoCode::PutValue(long double value, short id) {
    if (!param_) Raise(kMsgCodeUnknownParameter, "");
    std::string bytes, extra;
    if (uint16_t code = FormatValue(*param_, value, bytes, extra)) Raise(code, extra);
    Append(bytes, id);
}

void KoCode::PutString(const char* text, bool withZero, short id) {
    if (!param_) Raise(kMsgCodeUnknownParameter, "");
    std::string bytes, extra;
    if (uint16_t code = FormatString(param_->format, text, bytes, extra)) Raise(code, extra);
    if (withZero) bytes.push_back('\0');
    Append(bytes, id);
}

template <typename T>
void KoCode::EncodeArray(const char* command, short start, unsigned short count, const T* values, short id) {
    int first = start < 0 ? -static_cast<int>(start) : start;
    if (start == 0 || start == 1) {
        SelectCmd(command);
        PutNumber(0, 0);
        if (start == 0) return;
        first = 1;
    }
    if (!values) return;
    for (int i = 0; i < count; ++i) {
        const int k = first + i;
        const int tag = id == -1 ? 96 + k : id == 0 ? 0 : id + i;
        SelectParam(command, k);
        CheckRange(values[i]);
        PutNumber(values[i], static_cast<short>(tag));
    }
}

void KoCode::EncodeBytes(const char* command, short start, unsigned short count, const unsigned char* values,
                         short id) {
    EncodeArray(command, start, count, values, id);
}

void KoCode::EncodeWords(const char* command, short start, unsigned short count, const unsigned short* values,
                         short id) {
    EncodeArray(command, start, count, values, id);
}

void KoCode::EncodeLongs(const char* command, short start, unsigned short count, const uint32_t* values,
                         short id) {
    EncodeArray(command, start, count, values, id);
}

void KoCode::EncodeString(const char* command, short index, const char* text, bool withZero, short id) {
    int n = index < 0 ? -static_cast<int>(index) : index;
    if (index == 0 || index == 1) {
        SelectCmd(command);
        PutValue(0, 0);
        if (index == 0) return;
        n = 1;
    }
    SelectParam(command, n);
    CheckString(text);
    PutString(text, withZero, static_cast<short>(id == -1 ? 96 + n : id));
}

std::string KoCode::GetValueText(const char* command, short n, long double value) {
    SelectParam(command, n);
    CheckRange(value);
    uint32_t v = Trunc32(value);
    const std::string& f = param_->format;
    const size_t pct = f.rfind('%');
    if (pct != std::string::npos) {
        const char type = f.back();
        if (type != 'a' && type != 'b') Raise(kMsgCodeInvalidType, Bracketed(type));
        const int width = PackedWidth(f, pct);
        if (width <= 0) Raise(kMsgCodeInvalidWidth, " (%xF; x=1..4)");
        if (width < 4) v &= (1u << (8 * width)) - 1;
    }
    return "#" + std::to_string(v);
}
