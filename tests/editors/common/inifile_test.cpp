/*
 * Checks the class that loads an INI file into memory, serves reads and writes through section and
 * key names with letter case folded, and writes the result back with UpdateFile. Its default
 * layout rewrites the whole file, while KoIniLayout::Keep leaves untouched lines byte for byte.
 * Most tests copy a fixture or fixed text into a fresh temporary directory, change it through the
 * object, then compare the file's bytes or read it back with a second object. The remaining tests
 * cover the name hash, the tool chain's profile writer and GetProfileList, which fills a caller's
 * buffer with NUL-separated lists.
 */
#include "editors/common/koinifile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/koprofile.h"
#include "tests/kit/tempdir.h"
#include "tests/link/objtestfiles.h"

namespace {

namespace fs = std::filesystem;
using kotest::ReadBytes;
using kotest::WriteBytes;
using Kovra::KoStringList;

// KO_FIXTURES is a build-time path. Each case below is a folder under inifile/ that holds
// input.ini and expected.ini.
const std::string kFixtures = std::string(KO_FIXTURES) + "/inifile/";

// Each case: input.ini loads, and UpdateFile writes exactly expected.ini.
TEST(MemIniGolden, LoadAndWriteBack) {
    // Each case gets its own temporary directory, so the fixture itself is never written.
    for (const char* name :
         {"duplicates", "key_before_section", "quotes", "column_one", "bom", "cr_only", "mixed_line_ends"}) {
        KoTempDir tmp;
        const std::string file = tmp / "file.ini";
        WriteBytes(file, ReadBytes(kFixtures + name + "/input.ini"));
        const std::string expected = ReadBytes(kFixtures + name + "/expected.ini");
        {
            // The inner scope ends the object before the bytes are read. UpdateFile writes even
            // though Modified is false, so expected.ini is the class's own layout of the input.
            KoMemIniFile ini(file);
            EXPECT_FALSE(ini.Modified()) << name;
            ASSERT_TRUE(ini.UpdateFile()) << name;
        }
        EXPECT_EQ(ReadBytes(file), expected) << name;
        // What the class writes reads back the same and is written alike.
        {
            // A second load and write of the output must give the same bytes again, so the layout
            // is stable.
            KoMemIniFile again(file);
            ASSERT_TRUE(again.UpdateFile()) << name;
        }
        EXPECT_EQ(ReadBytes(file), expected) << name;
    }
}

TEST(MemIniGolden, WhatTheCasesRead) {
    KoTempDir tmp;
    const std::string file = tmp / "q.ini";
    WriteBytes(file, ReadBytes(kFixtures + "quotes/input.ini"));
    KoMemIniFile ini(file);
    // The section is found as "Q" and the key as "single", and the surrounding quotes are
    // stripped. Going by the lines below, "lone" reads as empty, an apostrophe inside a value
    // stays, and spaces inside the quotes stay.
    EXPECT_EQ(ini.ReadString("q", "SINGLE", "-"), "abc");
    EXPECT_EQ(ini.ReadString("Q", "lone", "-"), "");
    EXPECT_EQ(ini.ReadString("Q", "inner", "-"), "it's");
    EXPECT_EQ(ini.ReadString("Q", "spaced", "-"), " v");
    EXPECT_EQ(ini.ReadString("Q", "kept", "-"), " a ");

    WriteBytes(file, ReadBytes(kFixtures + "column_one/input.ini"));
    KoMemIniFile columns(file);
    KoStringList keys;
    // Text("|") puts a separator after every item. The list shows that ";indented" and "[B]" come
    // back as keys of A, and that a key with an empty name lies between "key" and "plain".
    columns.ReadSection("A", &keys);
    EXPECT_EQ(keys.Text("|"), ";indented|[B]|key||plain|");
    EXPECT_EQ(columns.ReadString("A", ";indented", "-"), "1");
    // B has no keys of its own, and SectionExists reports false for such a section.
    EXPECT_FALSE(columns.SectionExists("B"));  // a section without keys

    WriteBytes(file, ReadBytes(kFixtures + "bom/input.ini"));
    KoMemIniFile bom(file);
    // A byte order mark before the first section does not hide section A.
    EXPECT_EQ(bom.ReadString("A", "x", "-"), "1");
}

// A file kept in its layout: lines no change touches stay as they stood,
// a changed key is written in place, a new key after its section's last key,
// a deleted key and an erased section go, a new section comes last.
TEST(MemIniGolden, KeepLayout) {
    KoTempDir tmp;
    const std::string file = tmp / "plant.def";
    WriteBytes(file, ReadBytes(kFixtures + "keep_layout/input.ini"));
    const std::string expected = ReadBytes(kFixtures + "keep_layout/expected.ini");
    {
        // Keep makes UpdateFile edit the file's own lines, as described above, instead of
        // rewriting them.
        KoMemIniFile ini(file, KoIniLayout::Keep);
        EXPECT_EQ(ini.ReadString("Variable", "Speed", "-"), "9");
        ini.WriteString("Screen", "Main", "1");
        ini.WriteString("Variable", "Level", "-1");
        ini.DeleteKey("Variable", "Old");
        ini.WriteString("Variable", "New", "-1");
        ini.EraseSection("Gone");
        ini.WriteString("Extra", "k", "v");
        ASSERT_TRUE(ini.UpdateFile());
        EXPECT_EQ(ReadBytes(file), expected);
        // Written again, the object starts from what it wrote.
        ini.WriteString("Variable", "Level", "-1");
        ASSERT_TRUE(ini.UpdateFile());
        EXPECT_EQ(ReadBytes(file), expected);
    }
    // It reads back as the object held it.
    KoMemIniFile back(file);
    KoStringList lines;
    back.ReadSectionValues("Variable", &lines);
    // Values come back in the order of the written file.
    EXPECT_EQ(lines.Text("|"), "Speed=9|Level=-1|New=-1|Late=7|");
    // Spaces and the text after ";" belong to the value, so an inline semicolon does not start a
    // comment.
    EXPECT_EQ(back.ReadString("Define", "__TERMINAL__", "-"), " 310   ; the model");
    EXPECT_FALSE(back.SectionExists("Gone"));
}

// The definition file is laid out one way: the same changes made by the
// tool chain's profile and by an editor's file kept in its layout give the
// same bytes.
TEST(MemIniGolden, KeepLayoutWritesAsTheToolChain) {
    KoTempDir tmp;
    // The text has CRLF line ends and no line end after the last line.
    const std::string text =
        "; plant\r\n[Define]\r\n__TERMINAL__=310\r\n\r\n[Variable]\r\nSpeed=-1\r\nOld=2\r\n; end of list\r\n"
        "\r\n[Screen]\r\nMain=1";
    const std::string byTools = tmp / "tools.def";
    const std::string byEditor = tmp / "editor.def";
    WriteBytes(byTools, text);
    WriteBytes(byEditor, text);
    {
        // Each KoProfile handles one section of the file. The scope ends both objects before the
        // bytes are compared.
        KoProfile variable("Variable", byTools.c_str());
        ASSERT_TRUE(variable.WriteString("Level", "-1"));
        ASSERT_TRUE(variable.WriteString("Speed", "4"));
        ASSERT_TRUE(variable.DeleteKey("Old"));
        KoProfile task("Task", byTools.c_str());
        ASSERT_TRUE(task.WriteString("_main", "-1"));
    }
    {
        KoMemIniFile ini(byEditor, KoIniLayout::Keep);
        ini.WriteString("Variable", "Level", "-1");
        ini.WriteString("Variable", "Speed", "4");
        ini.DeleteKey("Variable", "Old");
        ini.WriteString("Task", "_main", "-1");
        ASSERT_TRUE(ini.UpdateFile());
    }
    // Speed changes in place, and Level goes after Speed, which is the last key left once Old is
    // deleted, and before the comment line. The missing final CRLF is added, and Task comes last
    // after a blank line.
    const std::string expected =
        "; plant\r\n[Define]\r\n__TERMINAL__=310\r\n\r\n[Variable]\r\nSpeed=4\r\nLevel=-1\r\n; end of "
        "list\r\n"
        "\r\n[Screen]\r\nMain=1\r\n\r\n[Task]\r\n_main=-1\r\n";
    EXPECT_EQ(ReadBytes(byTools), expected);
    EXPECT_EQ(ReadBytes(byEditor), expected);
}

// A key the file holds twice (in two blocks of one section) is one key to
// the editors: changed, it is written once and reads back as written.
TEST(MemIniGolden, KeepLayoutChangesEveryLineOfAKey) {
    KoTempDir tmp;
    const std::string file = tmp / "plant.def";
    WriteBytes(file, "[Variable]\nSpeed=1\n\n[Screen]\nMain=1\n\n[Variable]\nSpeed=2\n");
    {
        KoMemIniFile ini(file, KoIniLayout::Keep);
        // When a key is held twice, the later line gives the value.
        EXPECT_EQ(ini.ReadString("Variable", "Speed", "-"), "2");
        // The key is written as "speed", yet it matches "Speed". Going by the bytes below, the
        // first line keeps its spelling and takes the value, and the line in the second block goes
        // while that block's header stays.
        ini.WriteString("Variable", "speed", "3");
        ASSERT_TRUE(ini.UpdateFile());
    }
    EXPECT_EQ(ReadBytes(file), "[Variable]\nSpeed=3\n\n[Screen]\nMain=1\n\n[Variable]\n");
    EXPECT_EQ(KoMemIniFile(file).ReadString("Variable", "Speed", "-"), "3");
}

TEST(MemIniGolden, KeepLayoutUnchangedIsTheSameText) {
    KoTempDir tmp;
    const std::string file = tmp / "plant.def";
    // The trailing space after "x=1" and the spaces around "=" in "y = 2" test that untouched
    // lines are not normalised.
    const std::string text = "; made by hand\r\n\r\n[A]\r\nx=1 \r\ny = 2\r\n;end\r\n";
    WriteBytes(file, text);
    KoMemIniFile ini(file, KoIniLayout::Keep);
    // Writing the value the key already holds changes no byte.
    ini.WriteString("A", "x", "1");
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadBytes(file), text);
    // The class's own layout drops what the file had around its keys.
    KoMemIniFile fresh(file);
    ASSERT_TRUE(fresh.UpdateFile());
    // The default layout drops the comments, trims the key to "y" while keeping the value's
    // leading space, and ends the section with a blank line.
    EXPECT_EQ(ReadBytes(file), "[A]\r\nx=1\r\ny= 2\r\n\r\n");
}

// Every section with its "name=value" lines, in file order.
std::vector<std::string> Contents(const KoMemIniFile& ini) {
    std::vector<std::string> out;
    KoStringList sections, values;
    // ReadSections appends to the list it is given, as the Lists test shows, so sections must
    // start empty. ReadSectionValues replaces its list, so values can be reused for each section.
    ini.ReadSections(&sections);
    for (const KoStringList::Item& s : sections) {
        out.push_back("[" + s.text + "]");
        ini.ReadSectionValues(s.text, &values);
        for (const KoStringList::Item& v : values)
            out.push_back(v.text);
    }
    return out;
}

// Kept in its layout and changed, the object writes text that reads back as
// itself: sections spread over several blocks, empty names, NUL bytes and
// line ends of every kind.
TEST(MemIniGolden, KeepLayoutReadsBackAsTheObject) {
    using namespace std::string_literals;
    // The "s literals keep the NUL bytes that a plain C string would cut short.
    const struct {
        const char* name;
        std::string text;
        std::function<void(KoMemIniFile&)> edit;
    } cases[] = {
        // The INI fuzzer's input with the fuzzer's own edits: a key written
        // into a section that lies in two blocks reads back last.
        {"FuzzerInput", "AI\x16\x0c\xd8\x02\0\0\0Q[A]\r[[Q]\x02\0\0\0\0\0\0\0[]\r[[Q]\n[]\r[[Q]\n]"s,
         [](KoMemIniFile& ini) {
             // The fuzzer's edit erases the section with the empty name, then writes a key and a
             // value that hold CR, NUL and bracket bytes into a section whose name starts with
             // "[".
             ini.EraseSection("");
             ini.WriteString("[Q", "AI\x16\x0c\xd8\x02\0\0\0Q[A]\r"s, "[[Q]\x02\0\0\0\0\0\0\0[]"s);
         }},
        {"NewKeyInTwoBlocks", "[A]\nx=1\n[B]\ny=1\n[A]\nz=1\n",
         [](KoMemIniFile& ini) { ini.WriteString("A", "n", "v"); }},
        {"CarriageReturnsAndNul", "[A]\rk\0=1\r[]\r[A]\rm=2"s,
         [](KoMemIniFile& ini) {
             ini.EraseSection("");
             ini.WriteString("A", "n", "3");
         }},
        {"EmptySectionName", "[]\rk=1\r[B]\rj=2\r[]\rl=3",
         [](KoMemIniFile& ini) {
             ini.DeleteKey("", "k");
             ini.WriteString("", "q", "1");
         }},
        {"BracketInName", "[[Q]\nk=1\n[Q]\nj=2\n[[Q]\ni=3\n",
         [](KoMemIniFile& ini) {
             ini.EraseSection("Q");
             ini.WriteString("[Q", "x", "1");
         }},
        {"ErasedAndWrittenAgain", "[A]\r\nx=1\r\n[B]\r\n[A]\r\ny=2",
         [](KoMemIniFile& ini) {
             ini.EraseSection("A");
             ini.WriteString("A", "z", "3");
             ini.WriteString("B", "w", "4");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty path with ParseIniText makes a purely in-memory object. The kept-layout text is
        // parsed again in the default layout, and Contents of both must match.
        KoMemIniFile kept("", KoIniLayout::Keep);
        kept.ParseIniText(c.text);
        c.edit(kept);
        KoMemIniFile back("");
        back.ParseIniText(kept.FormatIniText());
        EXPECT_EQ(Contents(back), Contents(kept));
    }
}

class MemIni : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = tmp_ / "proj.kvf";
        // The IO value starts with a space and the file has no blank line at its end. Several
        // tests below depend on both.
        WriteBytes(file_, "[Variable]\nVersion=2\nVariable1=Speed\n\n[Variable1]\nType=8\nIO= 1\n");
    }
    KoTempDir tmp_;
    std::string file_;
};

TEST_F(MemIni, ReadsAndWritesInFileOrder) {
    KoMemIniFile ini(file_);
    // Section and key names are trimmed and case-folded before lookup, so " variable1 " finds
    // Variable1.
    EXPECT_EQ(ini.ReadString(" variable1 ", "TYPE", "-"), "8");
    EXPECT_EQ(ini.ReadString("Variable1", "none", "def"), "def");
    EXPECT_EQ(ini.ReadString("none", "Type", "def"), "def");
    // A new key keeps the spelling given. Its quotes are written to the file, but ReadString
    // strips them, as the next check shows.
    ini.WriteString("VARIABLE", "variable2", "'Level'");
    // An existing key keeps the file's spelling "Type" and only takes the new value.
    ini.WriteString("variable1", "type", "9");
    // Names are trimmed and so are the value's trailing spaces, which gives "[New]" with "k=v" in
    // the expected bytes.
    ini.WriteString(" New ", " k ", "v  ");
    EXPECT_TRUE(ini.Modified());
    EXPECT_EQ(ini.ReadString("Variable", "Variable2", "-"), "Level");
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_FALSE(ini.Modified());
    EXPECT_EQ(ReadBytes(file_),
              "[Variable]\nVersion=2\nVariable1=Speed\nvariable2='Level'\n\n"
              "[Variable1]\nType=9\nIO= 1\n\n"
              "[New]\nk=v\n\n");
}

TEST_F(MemIni, RefusesWhatWouldNotReadBack) {
    struct Bad {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each value, key or section name below would read back differently, through a line break,
    // "=", a leading ";" or "[", or a bracket pair, so each write throws KoIniNameError.
    const Bad cases[] = {
        {"Variable1", "Type", "8\n[Evil]\nx=1"},
        {"Variable1", "Type", "8\rx"},
        {"Variable1", "a\nb", "1"},
        {"Variable1", "a=b", "1"},
        {"Variable1", ";hidden", "1"},
        {"Variable1", " [Evil]", "1"},
        {"Variable1", "[x", "y]"},
        {"Evil]\n[x", "k", "1"},
    };
    KoMemIniFile ini(file_);
    for (const Bad& b : cases) {
        EXPECT_THROW(ini.WriteString(b.section, b.key, b.value), KoIniNameError) << b.key;
    }
    // No rejected write changed the object, and Type still holds 8.
    EXPECT_FALSE(ini.Modified());
    EXPECT_EQ(ini.ReadString("Variable1", "Type", "-"), "8");
    // Characters inside names and values that read back fine are taken.
    ini.WriteString("Sec]tion", "k;ey[", "a=b;c]");
    ASSERT_TRUE(ini.UpdateFile());
    KoMemIniFile again(file_);
    EXPECT_EQ(again.ReadString("Sec]tion", "k;ey[", "-"), "a=b;c]");
}

TEST_F(MemIni, Integers) {
    struct IntCase {
        const char* text;
        int32_t value;  // with the default 77
    };
    // A leading space or "+" is accepted. Values past the int32 range, trailing text, an empty
    // string, a fraction, a bare "0x" and "- 1" give the default. Hex uses "$" or "0x", and
    // "0XFFFFFFFF" fits 32 bits and wraps to -1, while "$100000000" needs 33 bits.
    const IntCase cases[] = {
        {"12", 12},
        {"-12", -12},
        {"+12", 12},
        {" 5", 5},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", 77},
        {"$FF", 255},
        {"0x1f", 31},
        {"0XFFFFFFFF", -1},
        {"-$10", -16},
        {"$100000000", 77},
        {"12abc", 77},
        {"", 77},
        {"abc", 77},
        {"1.5", 77},
        {"0x", 77},
        {"- 1", 77},
    };
    KoMemIniFile ini(file_);
    for (const IntCase& c : cases) {
        ini.WriteString("N", "k", c.text);
        EXPECT_EQ(ini.ReadInteger("N", "k", 77), c.value) << c.text;
    }
    EXPECT_EQ(ini.ReadInteger("N", "missing", 77), 77);
    // Writing INT32_MIN as -2147483647 - 1 keeps the whole expression in int.
    ini.WriteInteger("N", "w", -2147483647 - 1);
    EXPECT_EQ(ini.ReadString("N", "w", ""), "-2147483648");
    ini.WriteBool("N", "b", true);
    // WriteBool stores "1". In the checks below any non-zero number reads as true and "0" reads as
    // false.
    EXPECT_EQ(ini.ReadString("N", "b", ""), "1");
    ini.WriteString("N", "b", "2");
    EXPECT_TRUE(ini.ReadBool("N", "b", false));
    ini.WriteString("N", "b", "0");
    EXPECT_FALSE(ini.ReadBool("N", "b", true));
    ini.WriteString("N", "b", "yes");
    EXPECT_TRUE(ini.ReadBool("N", "b", true));
    EXPECT_FALSE(ini.ReadBool("N", "missing", false));
}

TEST_F(MemIni, Lists) {
    KoMemIniFile ini(file_);
    KoStringList list{"kept"};
    ini.ReadSections(&list);
    // The list's earlier item "kept" stays, so ReadSections appends. The ReadSection call below
    // replaces the list instead.
    EXPECT_EQ(list.Text("|"), "kept|Variable|Variable1|");
    ini.ReadSection("variable1", &list);
    EXPECT_EQ(list.Text("|"), "Type|IO|");
    ini.ReadSectionValues("Variable1", &list);
    EXPECT_EQ(list.Text("|"), "Type=8|IO= 1|");
    ini.ReadSection("none", &list);
    EXPECT_TRUE(list.Empty());
    // An unknown section empties the list and leaves no update open on it.
    EXPECT_EQ(list.UpdateCount(), 0);
    // Passing a null list is accepted by all three readers.
    ini.ReadSection("Variable", nullptr);
    ini.ReadSections(nullptr);
    ini.ReadSectionValues("Variable", nullptr);
    EXPECT_TRUE(ini.SectionExists("VARIABLE1"));
    EXPECT_TRUE(ini.ValueExists("Variable1", "io"));
    EXPECT_FALSE(ini.ValueExists("Variable1", "Range1"));
    EXPECT_FALSE(ini.ValueExists("none", "Type"));
}

TEST_F(MemIni, EraseAndDelete) {
    KoMemIniFile ini(file_);
    // Deleting a missing key still marks the object modified.
    ini.DeleteKey("Variable1", "missing");
    EXPECT_TRUE(ini.Modified());
    ini.DeleteKey("Variable1", "type");
    ini.DeleteKey("Variable1", "IO");
    // Once its last key is gone the section no longer exists. The bytes below still show its
    // header, and the re-created Variable section comes after it.
    EXPECT_FALSE(ini.SectionExists("Variable1"));
    ini.EraseSection("Variable");
    ini.EraseSection("none");
    ini.WriteString("Variable", "Version", "3");
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadBytes(file_), "[Variable1]\n\n[Variable]\nVersion=3\n\n");
}

// Names are found with letter case folded and only then: numbered names,
// names differing in one letter's case or in a non-ASCII letter, and a
// section found just before it was erased and made again.
TEST(MemIniIndex, NamesFoundWhateverTheirCase) {
    KoMemIniFile ini("");
    // With 2000 sections, every lookup has to find its own name among many in the index.
    for (int i = 0; i < 2000; ++i)
        ini.WriteInteger("Variable" + std::to_string(i), "Index", i);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(ini.ReadInteger("VARIABLE" + std::to_string(i), "index", -1), i) << i;
    // The two non-ASCII bytes are not folded, so they are two keys. "Key" and "KEY" are one key,
    // which keeps its first spelling and the last value.
    ini.WriteString("S", "\xe4", "small");
    ini.WriteString("S", "\xc4", "capital");
    ini.WriteString("s", "Key", "one");
    ini.WriteString("S", "KEY", "two");
    EXPECT_EQ(ini.ReadString("S", "\xe4", ""), "small");
    EXPECT_EQ(ini.ReadString("S", "\xc4", ""), "capital");
    KoStringList keys;
    ini.ReadSection("S", &keys);
    EXPECT_EQ(keys.Text(","), "\xe4,\xc4,Key,");
    EXPECT_EQ(ini.ReadString("s", "key", ""), "two");
    // Erasing S and making it again must not bring back its old key "Key".
    ini.EraseSection("S");
    EXPECT_EQ(ini.ReadString("S", "Key", "gone"), "gone");
    ini.WriteString("S", "Other", "new");
    EXPECT_EQ(ini.ReadString("s", "other", ""), "new");
    EXPECT_EQ(ini.ReadString("S", "Key", "gone"), "gone");
    // Clear drops every section, including the numbered ones.
    ini.Clear();
    EXPECT_EQ(ini.ReadString("S", "Other", "gone"), "gone");
    EXPECT_EQ(ini.ReadInteger("Variable7", "Index", -1), -1);
}

// Many writes, deletes and erased sections, in sections small and large,
// give the text a plain list of sections and keys gives.
TEST(MemIniIndex, EditsMatchAPlainModel) {
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;
    };
    // The model is the reference. Sections and keys are kept in the order first written and found
    // by ASCII-folded names, just as the test expects of the class.
    std::vector<Section> model;
    const auto fold = [](std::string s) {
        for (char& c : s)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return s;
    };
    const auto find = [&](const std::string& name) {
        for (auto it = model.begin(); it != model.end(); ++it)
            if (fold(it->name) == fold(name)) return it;
        return model.end();
    };
    const auto text = [&]() {
        std::string out;
        for (const Section& s : model) {
            out += "[" + s.name + "]\n";
            for (const auto& [k, v] : s.keys)
                out += k + "=" + v + "\n";
            out += "\n";
        }
        return out;
    };
    KoMemIniFile ini("");
    // A fixed linear congruential generator makes every run do the same steps. Shifting away the
    // low 8 bits avoids their short cycles.
    uint32_t seed = 12345;
    const auto next = [&](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 20000; ++step) {
        // Section 0 grows large; the others stay small.
        const uint32_t sn = next(4) == 0 ? 0 : 1 + next(6);
        std::string section = "Sec" + std::to_string(sn);
        std::string key = "Key" + std::to_string(next(sn == 0 ? 300 : 20));
        // Random case changes check that writes, deletes and erases all fold names.
        if (next(2)) section[0] = 's';
        if (next(2)) key[1] = 'E';
        const std::string value = std::to_string(step);
        const uint32_t op = next(100);
        auto s = find(section);
        // About 70 steps in 100 write, 27 delete a key and 3 erase a section.
        if (op < 70) {
            ini.WriteString(section, key, value);
            if (s == model.end()) s = model.insert(model.end(), Section{section, {}});
            auto k = std::find_if(s->keys.begin(), s->keys.end(),
                                  [&](const auto& kv) { return fold(kv.first) == fold(key); });
            if (k == s->keys.end())
                s->keys.emplace_back(key, value);
            else
                k->second = value;
        } else if (op < 97) {
            ini.DeleteKey(section, key);
            if (s != model.end())
                s->keys.erase(std::remove_if(s->keys.begin(), s->keys.end(),
                                             [&](const auto& kv) { return fold(kv.first) == fold(key); }),
                              s->keys.end());
        } else {
            ini.EraseSection(section);
            if (s != model.end()) model.erase(s);
        }
        // The text is compared about every 997 steps, so a fault shows near the step that caused
        // it.
        if (step % 997 == 0) ASSERT_EQ(ini.FormatIniText(), text()) << step;
    }
    ASSERT_EQ(ini.FormatIniText(), text());
    // Read again, the text is the same and every key is found.
    KoMemIniFile again("");
    again.ParseIniText(ini.FormatIniText());
    EXPECT_EQ(again.FormatIniText(), text());
    for (const Section& s : model)
        for (const auto& [k, v] : s.keys)
            ASSERT_EQ(again.ReadString(fold(s.name), fold(k), "-"), v) << s.name << " " << k;
}

// A copy made without reading the file has its names and contents, and each
// changes alone, whichever is gone first.
TEST_F(MemIni, CopyIsIndependent) {
    auto source = std::make_unique<KoMemIniFile>(file_);
    source->WriteString("Variable1", "Record", "1");
    const std::string before = source->FormatIniText();
    // CopyOf takes the source's unsaved Record key and the source's path, without reading the
    // file.
    std::unique_ptr<KoMemIniFile> copy = KoMemIniFile::CopyOf(*source);
    EXPECT_EQ(copy->Path(), source->Path());
    EXPECT_EQ(copy->FormatIniText(), before);
    copy->WriteString("Variable1", "Type", "10");
    copy->EraseSection("Variable");
    source->WriteString("Variable1", "IO", "2");
    EXPECT_EQ(source->ReadString("Variable1", "Type", ""), "8");
    EXPECT_EQ(source->ReadString("Variable", "Variable1", ""), "Speed");
    // The source is gone before the copy is used, so the copy cannot rely on it.
    source.reset();
    EXPECT_EQ(copy->ReadString("Variable1", "IO", ""), " 1");
    ASSERT_TRUE(copy->UpdateFile());
    // The copy's text has Variable erased, Type set to 10, its own IO value and the Record written
    // before the copy.
    EXPECT_EQ(ReadBytes(file_), "[Variable1]\nType=10\nIO= 1\nRecord=1\n\n");
}

TEST_F(MemIni, DestructorWritesOnlyWhenAsked) {
    {
        KoMemIniFile ini(file_);
        // No UpdateFile and no update-on-destroy, so the change is lost.
        ini.WriteString("Variable1", "Type", "9");
    }
    EXPECT_EQ(KoMemIniFile(file_).ReadString("Variable1", "Type", ""), "8");
    {
        KoMemIniFile ini(file_);
        ini.SetUpdateOnDestroy(true);  // only read: nothing is written
    }
    // The file has no final blank line, while the class's layout would add one. Identical bytes
    // therefore prove the unmodified object did not write.
    EXPECT_EQ(ReadBytes(file_), "[Variable]\nVersion=2\nVariable1=Speed\n\n[Variable1]\nType=8\nIO= 1\n");
    {
        KoMemIniFile ini(file_);
        ini.SetUpdateOnDestroy(true);
        ini.WriteString("Variable1", "Type", "9");
    }
    EXPECT_EQ(KoMemIniFile(file_).ReadString("Variable1", "Type", ""), "9");
}

TEST_F(MemIni, FailedWriteKeepsTheChanges) {
    KoMemIniFile ini(file_);
    ini.WriteString("Variable1", "Type", "9");
    // A folder in the file's place cannot be written over.
    fs::remove(file_);
    fs::create_directories(file_ + "/inside");
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_TRUE(ini.Modified());
    EXPECT_TRUE(fs::is_directory(file_ + "/inside"));
    fs::remove_all(file_);
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(KoMemIniFile(file_).ReadString("Variable1", "Type", ""), "9");
}

TEST_F(MemIni, FailedWriteKeepsTheOldFile) {
    // Root ignores the directory's permission bits, so the test cannot fail the write there.
    if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    const std::string before = ReadBytes(file_);
    KoMemIniFile ini(file_);
    ini.WriteString("Variable1", "Type", "9");
    // Only the directory becomes read-only, and the file's own mode is untouched. UpdateFile still
    // fails and the old bytes stay.
    ASSERT_EQ(chmod(tmp_.path().c_str(), 0500), 0);
    EXPECT_FALSE(ini.UpdateFile());
    // Restoring write permission lets KoTempDir remove the directory afterwards.
    chmod(tmp_.path().c_str(), 0700);
    EXPECT_EQ(ReadBytes(file_), before);
}

TEST_F(MemIni, UnreadableFileIsAnError) {
    // It exists, but reading it fails.
    EXPECT_THROW(KoMemIniFile ini("/proc/self/mem"), KoIniReadError);
}

TEST_F(MemIni, MissingFileAndNames) {
    // A missing file gives an empty object that is not modified.
    KoMemIniFile missing(tmp_ / "none.ini");
    KoStringList list;
    missing.ReadSections(&list);
    EXPECT_TRUE(list.Empty());
    EXPECT_FALSE(missing.Modified());
    KoMemIniFile unnamed("");
    unnamed.WriteString("A", "b", "c");
    // An object with no path reports success from UpdateFile.
    EXPECT_TRUE(unnamed.UpdateFile());
    // The file is found whatever the letter case of its name.
    EXPECT_EQ(KoMemIniFile(tmp_ / "PROJ.KVF").ReadString("Variable1", "Type", ""), "8");
}

TEST_F(MemIni, BareNameLiesInTheConfigurationDirectory) {
    // A bare name resolves to XDG_CONFIG_HOME/kovra/. FileName keeps the bare name, and UpdateFile
    // creates the missing directory.
    setenv("XDG_CONFIG_HOME", (tmp_ / "config").c_str(), 1);
    {
        KoLocalMemIniFile ini("kovra.ini");
        EXPECT_EQ(ini.FileName(), "kovra.ini");
        EXPECT_EQ(ini.Path(), tmp_ / "config/kovra/kovra.ini");
        ini.WriteString("A", "b", "c");
        EXPECT_TRUE(ini.UpdateFile());
    }
    EXPECT_EQ(ReadBytes(tmp_ / "config/kovra/kovra.ini"), "[A]\nb=c\n\n");
    // The variable is removed so that later tests use the usual configuration directory.
    unsetenv("XDG_CONFIG_HOME");
}

TEST(IniNameHash, FoldsOnlyAtoZ) {
    // The hash folds only a to z. The expected values show the length XORed with the first four
    // folded bytes at shifts of 0, 8, 16 and 24, and with the last byte in the low byte.
    EXPECT_EQ(IniNameHash(""), 0u);
    EXPECT_EQ(IniNameHash("a"), 1u ^ 'A');
    EXPECT_EQ(IniNameHash("abcde"),
              5u ^ ('A' ^ 'E') ^ ('B' << 8) ^ ('C' << 16) ^ (static_cast<uint32_t>('D') << 24));
    EXPECT_EQ(IniNameHash("Palette1"), IniNameHash("PALETTE1"));
    EXPECT_NE(IniNameHash("\xe4"), IniNameHash("\xc4"));
}

class ProfileList : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = tmp_ / "p.ini";
        // k2's quotes are stripped in the kind 2 list below, and B is a section with no keys.
        WriteBytes(file_, "[A]\nk1=v1\nk2='v2'\n[B]\n");
    }
    KoTempDir tmp_;
    std::string file_;
};

TEST_F(ProfileList, Entries) {
    struct ListCase {
        int kind;
        const char* section;
        int size;
        int result;
        std::string buffer;  // the bytes written
    };
    // Kind 0 lists sections, kind 1 keys and kind 2 "key=value" lines. Size counts the final NUL
    // and the result leaves it out. With size 4, "A\0B\0\0" needs 5 bytes, so only "A" fits and
    // the result is 2.
    const ListCase cases[] = {
        {0, nullptr, 100, 4, std::string("A\0B\0\0", 5)},
        {0, nullptr, 4, 2, std::string("A\0\0", 3)},
        {0, nullptr, 5, 4, std::string("A\0B\0\0", 5)},
        {0, nullptr, 1, 0, std::string("\0", 1)},
        {1, "a", 100, 6, std::string("k1\0k2\0\0", 7)},
        {2, "A", 100, 12, std::string("k1=v1\0k2=v2\0\0", 13)},
        {1, "B", 100, 0, std::string("\0", 1)},
        {1, "none", 100, 0, std::string("\0", 1)},
    };
    for (const ListCase& c : cases) {
        // The 'x' bytes show where writing stopped. The byte after each expected list must still
        // be 'x'.
        std::string buffer(110, 'x');
        EXPECT_EQ(GetProfileList(c.kind, file_.c_str(), c.section, buffer.data(), c.size), c.result)
            << c.kind << " " << c.size;
        EXPECT_EQ(buffer.substr(0, c.buffer.size()), c.buffer) << c.kind << " " << c.size;
        EXPECT_EQ(buffer[c.buffer.size()], 'x') << c.kind << " " << c.size;
    }
}

TEST_F(ProfileList, NothingTouched) {
    char buffer[8] = "xxxxxxx";
    // A null path, a null buffer, a zero size or an unknown kind returns 0 and writes nothing.
    EXPECT_EQ(GetProfileList(0, nullptr, nullptr, buffer, 8), 0);
    EXPECT_EQ(GetProfileList(0, file_.c_str(), nullptr, nullptr, 8), 0);
    EXPECT_EQ(GetProfileList(0, file_.c_str(), nullptr, buffer, 0), 0);
    EXPECT_EQ(GetProfileList(3, file_.c_str(), nullptr, buffer, 8), 0);
    EXPECT_STREQ(buffer, "xxxxxxx");
}

}  // namespace
