// The command encoder: turns a command name and parameter values into bytes by
// the keys of an instruction-definition file (see kocmdfile.h for the file).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

// Hashes texts of any string type alike, for lookups without a copy.
struct KoTextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

class KoCode {
public:
    class KoCmdParam;   // one key of a command
    class KoCmd;        // one command (section)
    class KoCmdBuffer;  // the parsed commands of one file, shared in the process

    // The pending error of an encoder.
    struct XError {
        std::string command;    // display name of the selected command, or the name asked for
        std::string parameter;  // display name of the selected parameter, or the key asked for
        std::string text;       // message text and extra text
        uint16_t code = 0;

        // Stores `code` and `text`, or the message text of `code` when `text` is null.
        void Set(uint16_t code, const char* text);
        void Clear();
    };

    // Opens the encoder on the instruction-definition file `file` and binds the
    // shared command list of that file. Throws 406 when the file cannot be read.
    explicit KoCode(const char* file);
    virtual ~KoCode();
    KoCode(const KoCode&) = delete;
    KoCode& operator=(const KoCode&) = delete;

    // Discards the bytes encoded so far.
    void Reset();
    // Makes key "CMD" of `command` current; 400 when it is missing or invalid.
    void SelectCmd(const char* command);
    // Makes key "PARAM<n>" of `command` current; 401 when it is missing or invalid.
    void SelectParam(const char* command, int n);
    // Makes `key` of `command` current, reading and parsing it on first use;
    // false when the key is missing, empty or invalid.
    bool Select(const char* command, const char* key);

    // 402 when `value` is outside the current key's range.
    void CheckRange(long double value);
    // 402 when the current key has allowed strings and `text` is not among them.
    void CheckString(const char* text);
    // Appends `value` formatted by the current key, after a tag when `id` is not 0.
    void PutValue(long double value, short id);
    // Appends `text` formatted by the current key (with its zero when
    // `withZero`), after a tag when `id` is not 0.
    void PutString(const char* text, bool withZero, short id);

    // Encode a command and parameters from an array: `start` 0 the command code
    // alone, 1 the command code and parameters from 1, 2 or more (or negative)
    // parameters from |start| without the command code. `id` -1 tags parameter
    // k with 96 + k, 0 writes no tags, any other value tags the first parameter
    // with `id` and counts up.
    void EncodeBytes(const char* command, short start, unsigned short count, const unsigned char* values,
                     short id);
    void EncodeWords(const char* command, short start, unsigned short count, const unsigned short* values,
                     short id);
    void EncodeLongs(const char* command, short start, unsigned short count, const uint32_t* values,
                     short id);
    // Encodes one string parameter (`index` as `start` above, 0 the command code alone).
    void EncodeString(const char* command, short index, const char* text, bool withZero, short id);

    // "#" and the value of parameter `n` as the parameter would hold it.
    std::string GetValueText(const char* command, short n, long double value);

    // Throws the pending error as a KoError and clears it.
    [[noreturn]] void ThrowError();

    // The bytes encoded since the last Reset.
    const std::string& Output() const { return output_; }
    std::string_view Bytes() const { return output_; }
    size_t Count() const { return output_.size(); }

    const std::string& File() const { return file_; }
    KoCmdBuffer* List() const { return list_; }
    const XError& Error() const { return error_; }

    // Formats `value` by the format of `param` as PutValue does (without tag).
    // Returns 0, or the message number (403, 404) with its extra text in `extra`.
    static uint16_t FormatValue(const KoCmdParam& param, long double value, std::string& out,
                                std::string& extra);
    // Formats `text` as PutString does (without zero and tag); 0 or 404.
    static uint16_t FormatString(const std::string& format, const char* text, std::string& out,
                                 std::string& extra);

private:
    // Makes key "CMD" (n 0) or "PARAM<n>" of `command` current; false as Select.
    bool SelectNumbered(const char* command, int n);
    // The command `command`, from the commands found before when it is there.
    KoCmd* FindCommand(const char* command);
    [[noreturn]] void Raise(uint16_t code, const std::string& extra);
    void Append(const std::string& bytes, short id);
    // PutValue for a whole number, which a packed format encodes directly.
    void PutNumber(uint32_t value, short id);
    template <typename T>
    void EncodeArray(const char* command, short start, unsigned short count, const T* values, short id);

    KoCmdBuffer* list_ = nullptr;  // shared, not owned
    KoCmd* cmd_ = nullptr;         // last command selected
    KoCmdParam* param_ = nullptr;  // key the next value is encoded with
    // The display names an error names, while they are those of the keys
    // selected last (copied into the error only when one is raised).
    const std::string* selectedCommand_ = nullptr;
    const std::string* selectedParameter_ = nullptr;
    std::unordered_map<std::string, KoCmd*, KoTextHash, std::equal_to<>> found_;  // commands by name
    XError error_;
    std::string file_;
    std::string output_;
};
