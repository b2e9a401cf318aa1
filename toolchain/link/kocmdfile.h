// Instruction-definition files: the value syntax of their keys, the parsed
// command lists that all encoders of a process share, and the binary ".pct"
// cache file that keeps a list between runs.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolchain/link/kocode.h"

// One key of a command: "CMD" or "PARAM<n>".
class KoCode::KoCmdParam {
public:
    std::string key;
    uint32_t hash = 0;    // hashValue of the key
    std::string name;     // display name (token 1)
    std::string format;   // encoding format (token 2), "\x" escapes replaced but "\x00", "\x25", "\x5c"
    std::string strings;  // allowed strings (content of token 3 as text or list)
    long double max = 0;  // token 4, or 255 with allowed strings
    long double min = 0;  // token 3 as a number

    // The format as the encoder uses it for numbers, worked out on first use:
    // a fixed text or a valid "a" or "b" format encodes without any text
    // formatting.
    struct Packed {
        bool ready = false;
        bool valid = false;
        char type = 0;       // 'a' or 'b'; 0 for a fixed text
        int width = 0;       // bytes, 1 to 4; 0 for a fixed text
        std::string prefix;  // the text before the "%" (the whole text), escapes replaced
    };
    mutable Packed packed;
};

// One command: a section of the file.
class KoCode::KoCmd {
public:
    using Key = std::pair<uint32_t, std::string>;  // hash, then name

    explicit KoCmd(std::string cmdName);
    // The key named `key`, or null.
    KoCmdParam* Find(const std::string& key) const;
    // Adds `param`; false (and `param` dropped) when its key is present already.
    bool Add(std::unique_ptr<KoCmdParam> param);

    std::string name;
    uint32_t hash = 0;  // hashValue of the name
    std::map<Key, std::unique_ptr<KoCmdParam>> keys;
    // "CMD" (0) and "PARAM<n>" (n) as found so far, so that the encoder
    // finds them again by number.
    std::vector<KoCmdParam*> numbered;
};

// The parsed commands of one instruction-definition file.
class KoCode::KoCmdBuffer {
public:
    // A list for the file `iniFile`; its cache lies beside it with the extension ".pct".
    explicit KoCmdBuffer(const std::string& iniFile);
    // Saves the list when it changed.
    ~KoCmdBuffer();
    KoCmdBuffer(const KoCmdBuffer&) = delete;
    KoCmdBuffer& operator=(const KoCmdBuffer&) = delete;

    // The command named `name`, or null.
    KoCmd* Find(const std::string& name) const;
    // Adds `cmd` and marks the list changed; returns the stored command (the
    // one present already when the name is taken).
    KoCmd* Add(std::unique_ptr<KoCmd> cmd);

    // Reads the cache file. A missing cache, one older than the INI file, or a
    // damaged one leaves the list empty. The list is unchanged afterwards.
    bool Load();
    // Writes the cache file atomically when the list changed; false when it
    // should have been written and could not be.
    bool Save();
    // Whether the INI file changed on disk since the list was made.
    bool IniChanged() const;

    std::string iniFile;
    std::string cacheName;  // the INI file's path with the extension ".pct"
    uint32_t hash = 0;      // hashValue of the cache name
    bool changed = false;   // a command or key was added since the list was loaded
    std::map<KoCmd::Key, std::unique_ptr<KoCmd>> commands;

private:
    int64_t iniTime_ = -1;  // when the INI file was last written or replaced, as the list was made (ns)
};

// Parses one key value ("{name},{format}[,strings or min[,max]]") into `param`
// (all fields but key and hash); false when the value is invalid.
bool KoParseCmdValue(std::string_view value, KoCode::KoCmdParam& param);

// Replaces "\x" and two hexadecimal digits by that byte. With `all` false (as
// formats are stored) "\x00", "\x25" and "\x5c" stay as they are, so that the
// stored format stays a zero-terminated text whose "%" and "\" mean what they did.
std::string KoReplaceEscapes(std::string_view text, bool all);

// The 10 bytes of the 80-bit extended format (64-bit mantissa with explicit
// integer bit, sign and 15-bit exponent), least significant byte first.
void KoEncodeExtended(long double value, uint8_t out[10]);
long double KoDecodeExtended(const uint8_t in[10]);

// The bytes of a cache file for `list`. Commands that cannot be stored safely
// (a name that begins with a digit, a first range byte that is a digit) and keys
// other than "CMD" and "PARAM<n>" are left out.
std::string KoEncodeCmdCache(const KoCode::KoCmdBuffer& list);
// Reads cache bytes into `list`; false, with `list` left empty, when anything
// does not match (hashes, key names, counts, trailing bytes).
bool KoDecodeCmdCache(std::string_view bytes, KoCode::KoCmdBuffer& list);

// The process-wide list of `iniFile`, made and loaded on first use (and made
// anew when the INI file changed since). Lists live until the library unloads,
// when changed ones are written to their caches.
KoCode::KoCmdBuffer* KoBindCmdBuffer(const std::string& iniFile);
// Writes every changed process-wide list to its cache now.
void KoSaveCmdBuffers();
