/*
 * Tests the command definitions used by KoCode. KoParseCmdValue turns an INI value of the form
 * {name},{format},[strings],min,max into a KoCmdParam, and Select looks up a section and key.
 * KoEncodeExtended and KoDecodeExtended handle a ten-byte layout for the range limits. KoCmdBuffer
 * caches the parsed commands in a .pct file beside the .ini, and Load uses that cache only while
 * it is newer than the INI file and reads back without damage. Encoders built on the same INI
 * share one list, which KoSaveCmdBuffers writes out.
 */
#include "toolchain/link/kocmdfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>

#include "support/hashvalue.h"
#include "support/textfile.h"
#include "tests/link/kocodetestdir.h"

namespace {

// Defaults let invalid cases give only the value and false.
struct ParseCase {
    const char* value;
    bool valid;
    const char* name = "";
    const char* format = "";
    const char* strings = "";
    long double min = 0, max = 0;
};

TEST(KoCmdValueTest, ParsesValuesAsDefined) {
    // A strings list with no number sets the range to 0..255, and a single number after it
    // replaces the 255. A lone number sets only min, as in 12 and 0. An unclosed brace takes the
    // rest of the value, including ",5", as the format. Text after a closing brace is skipped. In
    // the Zero case a \x00 escape stays as its four characters while its neighbours are decoded,
    // and in the Kept case no escape is decoded at all. Values fail on three numbers, unbraced
    // fields, empty fields, an exponent or unbraced list items.
    const ParseCase cases[] = {
        {"{Move},{\\x12}", true, "Move", "\x12", "", 0, 0},
        {"{Mode},{%1a},[{ON},{OFF}]", true, "Mode", "%1a", "{ON},{OFF}", 0, 255},
        {"{Mode},{%1a},[{ON},{OFF}],3", true, "Mode", "%1a", "{ON},{OFF}", 0, 3},
        {"{Level},{%2a},-100,100", true, "Level", "%2a", "", -100, 100},
        {"{Any},{%s},[]", true, "Any", "%s", "", 0, 255},
        {"{One},{%s},{ON}", true, "One", "%s", "ON", 0, 255},
        {"   {Blank} ,  {%1a}  ,  5 , 7 ", true, "Blank", "%1a", "", 5, 7},
        {"{Min},{%2a},12", true, "Min", "%2a", "", 12, 0},
        {"{Open},{%2a", true, "Open", "%2a", "", 0, 0},
        {"{Open},{%2a,5", true, "Open", "%2a,5", "", 0, 0},
        {"{Tail}xyz,{%1a}abc,1.5", true, "Tail", "%1a", "", 1.5, 0},
        {"{Zero},{\\x10\\x00\\x41}", true, "Zero",
         "\x10\\x00"
         "A",
         "", 0, 0},
        {"{Kept},{\\x25\\x5Cx12\\x5c%1a}", true, "Kept", "\\x25\\x5Cx12\\x5c%1a", "", 0, 0},
        {"{Big},{%4a},-2147483648,4294967295", true, "Big", "%4a", "", -2147483648.0L, 4294967295.0L},
        {"{Trail},{%1a},", true, "Trail", "%1a", "", 0, 0},
        {"{a},{b},1,2,3", false},
        {"a,{b}", false},
        {"{a},b", false},
        {"{a},[{b}]", false},
        {"{a},{b},x", false},
        {"{a},{b},1e5", false},
        {"{a},{b},1,{c}", false},
        {"{a},{b},1,[{c}]", false},
        {"{a},,{b}", false},
        {",{a},{b}", false},
        {"{a}", false},
        {"", false},
        {"{a},{b},[{x},y]", false},
        {"{a},{b},[{x},,{y}]", false},
    };
    for (const ParseCase& c : cases) {
        KoCode::KoCmdParam p;
        ASSERT_EQ(KoParseCmdValue(c.value, p), c.valid) << c.value;
        if (!c.valid) continue;
        EXPECT_EQ(p.name, c.name) << c.value;
        EXPECT_EQ(p.format, c.format) << c.value;
        EXPECT_EQ(p.strings, c.strings) << c.value;
        EXPECT_EQ(p.min, c.min) << c.value;
        EXPECT_EQ(p.max, c.max) << c.value;
    }
}

// Select succeeds only when the section and key exist and the value parses. PARAM2, PARAM3 and
// PARAM4 hold values that fail to parse, while PARAM9 and the Nothing section are missing.
TEST(KoCmdValueTest, SelectReadsKeysFromTheFile) {
    KoCodeTestDir dir;
    const std::string ini = dir.Write("select.ini",
                                      "[Move]\nCMD={Move},{\\x12}\n"
                                      "[Mode]\nPARAM1={Mode},{%1a},[{ON},{OFF}]\nPARAM2={Bad},{%1a},x\n"
                                      "PARAM3=\nPARAM4={a},,{b}\n");
    KoCode enc(ini.c_str());
    EXPECT_TRUE(enc.Select("Move", "CMD"));
    EXPECT_TRUE(enc.Select("Mode", "PARAM1"));
    EXPECT_FALSE(enc.Select("Mode", "PARAM2"));
    EXPECT_FALSE(enc.Select("Mode", "PARAM3"));
    EXPECT_FALSE(enc.Select("Mode", "PARAM4"));
    EXPECT_FALSE(enc.Select("Mode", "PARAM9"));
    EXPECT_FALSE(enc.Select("Nothing", "CMD"));
    // Names compare exactly in the list: another spelling is another command.
    EXPECT_TRUE(enc.Select("move", "CMD"));
    EXPECT_NE(enc.List()->Find("move"), enc.List()->Find("Move"));
    // A failed key adds nothing; a command without a valid key is not cached.
    KoCode::KoCmd* mode = enc.List()->Find("Mode");
    ASSERT_NE(mode, nullptr);
    // Only PARAM1 was stored under Mode.
    EXPECT_EQ(mode->keys.size(), 1u);
    EXPECT_EQ(enc.List()->Find("Nothing"), nullptr);
    // Commands were added to the list, so it is marked as needing a save.
    EXPECT_TRUE(enc.List()->changed);
}

// Each value must encode to its listed ten bytes, and decoding those bytes must give back exactly
// the same value.
TEST(KoExtendedTest, EncodesTheEightyBitLayout) {
    struct Case {
        long double value;
        uint8_t bytes[10];
    } cases[] = {
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
        {255, {0, 0, 0, 0, 0, 0, 0, 0xFF, 0x06, 0x40}},
        {-100, {0, 0, 0, 0, 0, 0, 0, 0xC8, 0x05, 0xC0}},
        {65535, {0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0x0E, 0x40}},
    };
    for (const Case& c : cases) {
        uint8_t out[10];
        KoEncodeExtended(c.value, out);
        EXPECT_EQ(std::memcmp(out, c.bytes, 10), 0) << static_cast<double>(c.value);
        EXPECT_EQ(KoDecodeExtended(c.bytes), c.value);
    }
    // These values have no listed bytes and only need to come back unchanged, including fractions
    // and values at the ends of the range.
    for (long double v : {0.1L, -1e300L, 4294967295.0L, -2147483648.0L, 1e-4940L, 3.5L}) {
        uint8_t out[10];
        KoEncodeExtended(v, out);
        EXPECT_EQ(KoDecodeExtended(out), v) << static_cast<double>(v);
    }
}

// A list with the file's commands as the encoder would cache them.
void Fill(KoCode::KoCmdBuffer& list) {
    // The rows include "9lives", whose name starts with a digit, and Frac, with a fractional max
    // of 0.1. Both let the cache tests check what gets dropped.
    const char* rows[][3] = {
        {"Move", "CMD", "{Move},{\\x12}"},           {"Mode", "PARAM1", "{Mode},{%1a},[{ON},{OFF}]"},
        {"Mode", "CMD", "{Mode},{\\x1b%1a},0,255"},  {"Level", "PARAM1", "{Level},{%2a},-100,100"},
        {"Level", "PARAM12", "{Text},{\\x00%s},[]"}, {"9lives", "CMD", "{Nine},{\\x09}"},
        {"Frac", "CMD", "{Frac},{%f},0,0.1"},
    };
    for (const auto& r : rows) {
        KoCode::KoCmd* cmd = list.Find(r[0]);
        if (!cmd) cmd = list.Add(std::make_unique<KoCode::KoCmd>(r[0]));
        auto p = std::make_unique<KoCode::KoCmdParam>();
        ASSERT_TRUE(KoParseCmdValue(r[2], *p));
        p->key = r[1];
        // The key's hash is set here because the cache stores it next to the key.
        p->hash = hashValue(p->key);
        ASSERT_TRUE(cmd->Add(std::move(p)));
    }
    // A maximum whose first stored byte is a digit character cannot follow a key count.
    for (int i = 1; i < 100000; ++i) {
        // Steps through i / 1000 until a value encodes with a digit character as its first byte,
        // then adds one "Odd" command with that max. The ASSERT below checks that such a value was
        // found.
        const long double v = i / 1000.0L;
        uint8_t bytes[10];
        KoEncodeExtended(v, bytes);
        if (bytes[0] < '0' || bytes[0] > '9') continue;
        auto cmd = std::make_unique<KoCode::KoCmd>("Odd");
        auto p = std::make_unique<KoCode::KoCmdParam>();
        p->key = "CMD";
        p->hash = hashValue(p->key);
        p->max = v;
        cmd->Add(std::move(p));
        list.Add(std::move(cmd));
        break;
    }
    ASSERT_NE(list.Find("Odd"), nullptr);
}

void SetModified(const std::string& path, time_t when, long ns = 0) {
    // Sets the access and modification times alike; the path is taken relative to the working
    // directory.
    struct timespec times[2] = {{when, ns}, {when, ns}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Dates a cache written in this test well after its INI file.
void MakeCurrent(const std::string& cache) {
    // 1000 seconds in the future, later than any INI time set in these tests before the load.
    SetModified(cache, time(nullptr) + 1000);
}

TEST(KoCmdCacheTest, RoundTripKeepsEveryField) {
    KoCodeTestDir dir;
    const std::string ini = dir.Write("round.ini", "[x]\n");
    {
        // The cache name is the INI path with .pct in place of .ini, and the list hash is taken
        // from that name.
        KoCode::KoCmdBuffer list(ini);
        EXPECT_EQ(list.cacheName, dir.File("round.pct"));
        EXPECT_EQ(list.hash, hashValue(list.cacheName));
        Fill(list);
        ASSERT_TRUE(list.Save());
        EXPECT_FALSE(list.changed);
    }
    MakeCurrent(dir.File("round.pct"));
    KoCode::KoCmdBuffer source(ini), copy(ini);
    Fill(source);
    source.changed = false;
    ASSERT_TRUE(copy.Load());
    // Names that begin with a digit and ranges whose first stored byte is a digit are not cached.
    EXPECT_EQ(copy.Find("9lives"), nullptr);
    EXPECT_EQ(copy.Find("Odd"), nullptr);
    // Fill adds Move, Mode, Level, 9lives, Frac and Odd, and dropping 9lives and Odd leaves 4.
    EXPECT_EQ(copy.commands.size(), 4u);
    for (const auto& [key, cmd] : copy.commands) {
        const KoCode::KoCmd* want = source.Find(cmd->name);
        ASSERT_NE(want, nullptr) << cmd->name;
        EXPECT_EQ(cmd->hash, want->hash);
        ASSERT_EQ(cmd->keys.size(), want->keys.size());
        for (const auto& [pk, p] : cmd->keys) {
            const KoCode::KoCmdParam* w = want->Find(p->key);
            ASSERT_NE(w, nullptr) << p->key;
            EXPECT_EQ(p->hash, w->hash);
            EXPECT_EQ(p->name, w->name);
            EXPECT_EQ(p->format, w->format);
            EXPECT_EQ(p->strings, w->strings);
            EXPECT_EQ(p->min, w->min);
            EXPECT_EQ(p->max, w->max);
        }
    }
    // The 255 comes from the default range that the strings list gave Mode's PARAM1.
    EXPECT_EQ(copy.Find("Mode")->Find("PARAM1")->max, 255);
    EXPECT_FALSE(copy.changed);
}

// Each command is written as its name, a NUL, its hash as four bytes and a key count in decimal
// text. Each key follows as max then min in ten bytes apiece, then key, format, name and strings
// each ending in NUL, then the key's hash. The file starts with the command count as text, which
// is why names and maxima that begin with a digit character cannot be read back after a count.
TEST(KoCmdCacheTest, FileLayout) {
    KoCodeTestDir dir;
    KoCode::KoCmdBuffer list(dir.Write("layout.ini", ""));
    auto cmd = std::make_unique<KoCode::KoCmd>("Move");
    auto p = std::make_unique<KoCode::KoCmdParam>();
    ASSERT_TRUE(KoParseCmdValue("{Go},{\\x12},[{A}],255", *p));
    p->key = "CMD";
    p->hash = hashValue("CMD");
    cmd->Add(std::move(p));
    list.Add(std::move(cmd));
    // Writes a value least significant byte first.
    auto le32 = [](uint32_t v) {
        std::string s;
        for (int i = 0; i < 4; ++i)
            s.push_back(static_cast<char>(v >> (8 * i)));
        return s;
    };
    std::string want = "1Move";
    want += '\0';
    want += le32(hashValue("Move"));
    want += "1";
    want += std::string("\0\0\0\0\0\0\0\xFF\x06\x40", 10);  // maximum 255
    want += std::string(10, '\0');                          // minimum 0
    want += std::string("CMD\0\x12\0Go\0{A}\0", 13);
    want += le32(hashValue("CMD"));
    EXPECT_EQ(KoHexBytes(KoEncodeCmdCache(list)), KoHexBytes(want));
    // Cleared so the unsaved list is treated as having nothing pending.
    list.changed = false;
}

// Of the five keys, only CMD and PARAM1 survive a reload. Zero and Neg lose their only key, so the
// commands themselves are gone.
TEST(KoCmdCacheTest, KeysThatCannotReadBackStayUncached) {
    KoCodeTestDir dir;
    const std::string ini = dir.Write("keys.ini", "[x]\n");
    {
        KoCode::KoCmdBuffer list(ini);
        const char* rows[][2] = {
            {"Move", "CMD"}, {"Move", "PARAM0"}, {"Move", "PARAM1"}, {"Zero", "PARAM0"}, {"Neg", "PARAM-1"}};
        for (const auto& r : rows) {
            KoCode::KoCmd* cmd = list.Find(r[0]);
            if (!cmd) cmd = list.Add(std::make_unique<KoCode::KoCmd>(r[0]));
            auto p = std::make_unique<KoCode::KoCmdParam>();
            ASSERT_TRUE(KoParseCmdValue("{V},{%1a},0,255", *p));
            p->key = r[1];
            p->hash = hashValue(p->key);
            ASSERT_TRUE(cmd->Add(std::move(p)));
        }
        ASSERT_TRUE(list.Save());
    }
    MakeCurrent(dir.File("keys.pct"));
    // The cache reads back whole, without the keys it could not hold.
    KoCode::KoCmdBuffer copy(ini);
    ASSERT_TRUE(copy.Load());
    ASSERT_NE(copy.Find("Move"), nullptr);
    EXPECT_EQ(copy.Find("Move")->keys.size(), 2u);
    EXPECT_EQ(copy.Find("Move")->Find("PARAM0"), nullptr);
    EXPECT_EQ(copy.Find("Zero"), nullptr);
    EXPECT_EQ(copy.Find("Neg"), nullptr);
}

TEST(KoCmdCacheTest, CacheOlderThanItsFileIsIgnored) {
    KoCodeTestDir dir;
    const std::string ini = dir.Write("stale.ini", "[x]\n");
    // The INI is dated far in the past before the save, so the saved cache is newer.
    SetModified(ini, 1000000000);
    {
        KoCode::KoCmdBuffer list(ini);
        Fill(list);
        ASSERT_TRUE(list.Save());
    }
    const std::string pct = dir.File("stale.pct");
    const time_t now = time(nullptr);
    const struct Case {
        const char* what;
        time_t iniTime, cacheTime;
        bool used;
    } cases[] = {
        {"cache written after the file", 1000000000, now + 1000, true},
        {"file edited after the cache", now + 2000, now + 1000, false},
        // Put in place later with its old modification time, as installs keep it.
        {"file replaced keeping an older time", 1000000000, 1500000000, false},
    };
    for (const Case& c : cases) {
        SetModified(ini, c.iniTime);
        SetModified(pct, c.cacheTime);
        KoCode::KoCmdBuffer list(ini);
        EXPECT_EQ(list.Load(), c.used) << c.what;
        EXPECT_EQ(list.commands.empty(), !c.used) << c.what;
    }
    // Written within the same tick as the file counts as older.
    struct stat st {};
    ASSERT_EQ(stat(ini.c_str(), &st), 0);
    // Takes the later of the INI's modification and change times, the moment the cache must be
    // strictly newer than.
    const struct timespec latest =
        st.st_mtim.tv_sec > st.st_ctim.tv_sec ||
                (st.st_mtim.tv_sec == st.st_ctim.tv_sec && st.st_mtim.tv_nsec > st.st_ctim.tv_nsec)
            ? st.st_mtim
            : st.st_ctim;
    SetModified(pct, latest.tv_sec, latest.tv_nsec);
    KoCode::KoCmdBuffer list(ini);
    EXPECT_FALSE(list.Load());
}

TEST(KoCmdCacheTest, ListReadBeforeTheFileChangedIsNotSaved) {
    KoCodeTestDir dir;
    const std::string ini = dir.Write("edit.ini", "[x]\n");
    SetModified(ini, 1000000000);
    KoCode::KoCmdBuffer list(ini);
    Fill(list);
    SetModified(ini, time(nullptr) + 1000);
    // The INI now dates after the list was read, so Save refuses and no cache file appears.
    EXPECT_TRUE(list.IniChanged());
    EXPECT_FALSE(list.Save());
    struct stat st {};
    EXPECT_NE(stat(list.cacheName.c_str(), &st), 0);
    // Cleared so the list that was not saved is treated as having nothing pending.
    list.changed = false;
}

TEST(KoCmdCacheTest, DamagedCacheIsDroppedWhole) {
    KoCodeTestDir dir;
    const std::string ini = dir.Write("damage.ini", "[x]\n");
    SetModified(ini, 1000000000);
    std::string good;
    {
        KoCode::KoCmdBuffer list(ini);
        Fill(list);
        good = KoEncodeCmdCache(list);
        list.changed = false;
    }
    struct Damage {
        const char* what;
        std::string bytes;
    };
    std::string renamed = good, badKey = good, badCount = good, badHash = good;
    // Changes the first "Move" to "Nove", so the stored name no longer matches its hash.
    renamed[renamed.find("Move")] = 'N';
    badKey.replace(badKey.find("PARAM12"), 7, "PARAMXY");
    // The leading count 7 claims more commands than the file holds.
    badCount[0] = '7';
    // "Mode" plus its NUL is five bytes, so this flips the low bit of the first byte of Mode's
    // hash.
    badHash[badHash.find("Mode") + 5] ^= 1;
    const Damage cases[] = {
        {"cut short", good.substr(0, good.size() / 2)},
        {"trailing byte", good + "x"},
        {"name changed", renamed},
        {"bad key name", badKey},
        {"count too large", badCount},
        {"hash changed", badHash},
        {"empty", ""},
        {"no digits", "Move"},
        {"huge count", "99999999999999999999"},
    };
    for (const Damage& d : cases) {
        dir.Write("damage.pct", d.bytes);
        MakeCurrent(dir.File("damage.pct"));
        KoCode::KoCmdBuffer list(ini);
        EXPECT_FALSE(list.Load()) << d.what;
        EXPECT_TRUE(list.commands.empty()) << d.what;
    }
    dir.Write("damage.pct", good);
    MakeCurrent(dir.File("damage.pct"));
    KoCode::KoCmdBuffer list(ini);
    EXPECT_TRUE(list.Load());
    // The undamaged bytes still load the 4 cached commands.
    EXPECT_EQ(list.commands.size(), 4u);
}

// Two encoders on one INI get the same list object, and a command read by one is visible to the
// other. KoSaveCmdBuffers writes the shared list after both encoders are gone. "7up" encodes but
// is left out of the cache because its name starts with a digit.
TEST(KoCmdCacheTest, EncodersShareOneListAndCacheIt) {
    KoCodeTestDir dir;
    const std::string ini =
        dir.Write("shared.ini", "[Move]\nCMD={Move},{\\x12}\n[7up]\nCMD={Seven},{\\x07}\n");
    SetModified(ini, 1000000000);
    {
        KoCode a(ini.c_str());
        KoCode b(ini.c_str());
        EXPECT_EQ(a.List(), b.List());
        a.EncodeBytes("Move", 0, 0, nullptr, 0);
        a.EncodeBytes("7up", 0, 0, nullptr, 0);
        EXPECT_EQ(KoHexBytes(a.Bytes()), "12 07");
        EXPECT_NE(b.List()->Find("Move"), nullptr);
    }
    KoSaveCmdBuffers();
    MakeCurrent(dir.File("shared.pct"));
    KoCode::KoCmdBuffer cached(ini);
    ASSERT_TRUE(cached.Load());
    EXPECT_NE(cached.Find("Move"), nullptr);
    EXPECT_EQ(cached.Find("7up"), nullptr);

    // An edited file takes effect in the same process for new encoders.
    dir.Write("shared.ini", "[Move]\nCMD={Move},{\\x34}\n");
    // The INI is dated after the cache, so a new encoder rereads it and emits the new byte.
    SetModified(ini, time(nullptr) + 2000);
    KoCode c(ini.c_str());
    c.EncodeBytes("Move", 0, 0, nullptr, 0);
    EXPECT_EQ(KoHexBytes(c.Bytes()), "34");
}

}  // namespace
