/*
 * Tests the library operations of KoObjData: adding, removing, extracting and replacing modules in
 * a library built from two small assembled objects. SetUp writes a.kas and b.kas into a fresh temp
 * folder for each test. Add, Remove, Extract and Replace turn a vector of names into the
 * count-and-array calls, and ErrorOf runs one of them and returns the KoError text. The
 * expectations compare raw bytes or decoded frames of the library, its .bak backup and the
 * extracted files against the frames of the source objects.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/koerror.h"
#include "tests/link/objtestfiles.h"
#include "tests/kit/tempdir.h"
#include "toolchain/link/koobjdata.h"

namespace {

using kotest::FrameCopy;
using kotest::ReadBytes;
using kotest::ReadFrames;
using kotest::WriteBytes;

// Writes an object file as the assembler does: VERSIONINFO, MODBEGIN with the
// source's module name, one procedure, MODEND.
void WriteModule(const std::string& path, const char* source, unsigned char codeByte) {
    KoObjData obj(path.c_str());
    ASSERT_TRUE(obj.OpenWrite());
    obj.WriteVersionInfo(2, 7, 0, 0);
    obj.WriteModBegin(source);
    obj.WriteToolInfo(source);
    obj.WriteProcBegin(1, "_main");
    // Only the second code byte differs between a and b, so byte comparisons of the library can
    // tell the two modules apart.
    const unsigned char code[] = {0x1b, codeByte};
    obj.WriteCode(code, 2);
    obj.WriteProcEnd();
    obj.WriteModEnd();
    ASSERT_TRUE(obj.Close());
}

// Takes a plain function pointer, so any of the four non-capturing adapters below can be passed.
// An operation that returns normally gives an empty string, which the tests use to tell success
// from failure.
std::string ErrorOf(void (*op)(KoObjData&, const std::vector<const char*>&), KoObjData& lib,
                    const std::vector<const char*>& names) {
    try {
        op(lib, names);
    } catch (const KoError& e) {
        return e.what();
    }
    return "";
}

void Add(KoObjData& lib, const std::vector<const char*>& n) {
    // On a const vector, n.data() is const char* const*. The const_cast drops the outer const to
    // match the count-and-array signature that the four adapters share.
    lib.AddObj(static_cast<int>(n.size()), const_cast<const char**>(n.data()));
}
void Remove(KoObjData& lib, const std::vector<const char*>& n) {
    lib.RemoveObj(static_cast<int>(n.size()), const_cast<const char**>(n.data()));
}
void Extract(KoObjData& lib, const std::vector<const char*>& n) {
    lib.ExtractObj(static_cast<int>(n.size()), const_cast<const char**>(n.data()));
}
void Replace(KoObjData& lib, const std::vector<const char*>& n) {
    lib.ReplaceObj(static_cast<int>(n.size()), const_cast<const char**>(n.data()));
}

class LibrarianTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The obj subfolder must exist before WriteModule opens files in it.
        std::filesystem::create_directories(dir / "obj");
        // The two source names differ in case, A.kas against b.kas, so the Remove, Extract and
        // Replace tests can show that module names match regardless of case.
        WriteModule(a, "src/A.kas", 0x01);
        WriteModule(b, "src/b.kas", 0x02);
    }
    KoTempDir dir;
    // Members are initialised in declaration order, so dir is built before these paths are derived
    // from it.
    const std::string a = dir / "obj/a.kas";  // object files named after their modules
    const std::string b = dir / "obj/b.kas";
    const std::string libPath = dir / "system.lib";
};

TEST_F(LibrarianTest, AddCreatesAndAppends) {
    KoObjData lib(libPath.c_str());
    // a is named twice, and the library is created holding exactly one copy of a's bytes.
    Add(lib, {a.c_str(), a.c_str()});
    EXPECT_EQ(ReadBytes(libPath), ReadBytes(a));  // named twice, added once
    // Only b is appended here, giving a's bytes followed by b's.
    Add(lib, {b.c_str(), a.c_str()});             // a is there already
    EXPECT_EQ(ReadBytes(libPath), ReadBytes(a) + ReadBytes(b));
}

TEST_F(LibrarianTest, AddingALibraryToItselfIsRefused) {
    KoObjData lib(libPath.c_str());
    Add(lib, {a.c_str()});
    const std::string before = ReadBytes(libPath);
    // The path is spelled differently from libPath but names the same file, and it is still
    // refused. Because b, named first, is not appended either, the library stays byte-for-byte as
    // before.
    const std::string self = dir / "./system.lib";
    EXPECT_EQ(ErrorOf(Add, lib, {b.c_str(), self.c_str()}),
              self + " Error 8001: Unable to access the file!(AddObj)");
    EXPECT_EQ(ReadBytes(libPath), before);
}

TEST_F(LibrarianTest, AddOfADamagedObjectKeepsOnlyWholeObjects) {
    KoObjData lib(libPath.c_str());
    Add(lib, {a.c_str()});
    const std::string before = ReadBytes(libPath);
    std::string bad = ReadBytes(b);
    bad[bad.size() - 12] ^= 0x40;  // inside the PROCEND frame's tail: a later frame fails
    const std::string badPath = dir / "obj/bad.kas";
    WriteBytes(badPath, bad);
    // rfind(prefix, 0) == 0 is a starts-with test, so any reader error in the 800x series is
    // accepted.
    EXPECT_EQ(ErrorOf(Add, lib, {badPath.c_str()}).rfind(badPath + " Error 800", 0), 0u);
    EXPECT_EQ(ReadBytes(libPath), before);  // no cut module behind the old end

    // Objects copied whole before the failure stay in the library.
    const std::string missing = dir / "obj/none.kas";
    // b is copied whole before the missing name fails, which is why the library ends as before + b
    // below.
    EXPECT_EQ(ErrorOf(Add, lib, {b.c_str(), missing.c_str()}),
              missing + " Error 8001: Unable to access the file!(AddObj)");
    EXPECT_EQ(ReadBytes(libPath), before + ReadBytes(b));

    // The library path does not exist yet, so a failing add must not leave an empty library file
    // behind.
    KoObjData fresh((dir / "new.lib").c_str());
    EXPECT_NE(ErrorOf(Add, fresh, {badPath.c_str()}), "");
    EXPECT_FALSE(std::filesystem::exists(dir / "new.lib"));
    EXPECT_EQ(ErrorOf(Add, fresh, {(dir / "none.obj").c_str()}),
              dir / "none.obj" + " Error 8001: Unable to access the file!(AddObj)");
}

TEST_F(LibrarianTest, RemoveKeepsBackupAndDropsFollowingVersionFrame) {
    KoObjData lib(libPath.c_str());
    Add(lib, {a.c_str(), b.c_str()});
    const std::string full = ReadBytes(libPath);
    const auto af = ReadFrames(a);
    const auto bf = ReadFrames(b);

    // This name matches module src/A.kas, so the match ignores the directory and case.
    Remove(lib, {"x/A.KAS"});
    // The backup holds the library exactly as it was before this removal.
    EXPECT_EQ(ReadBytes(dir / "system.bak"), full);
    // Worked example: the library is af[0], a's MODBEGIN..MODEND, bf[0], then b's frames. Removing
    // a drops a's module frames and also bf[0], the VERSIONINFO right after a's MODEND, which
    // leaves af[0] followed by bf[1..].
    std::vector<FrameCopy> expected = {af[0]};  // a's VERSIONINFO stood before the first MODBEGIN
    expected.insert(expected.end(), bf.begin() + 1, bf.end());
    EXPECT_EQ(ReadFrames(libPath), expected);

    // A name that matches nothing rewrites the library unchanged.
    const std::string now = ReadBytes(libPath);
    Remove(lib, {"none.kas"});
    EXPECT_EQ(ReadBytes(libPath), now);
    // Even an unchanged rewrite refreshes the backup.
    EXPECT_EQ(ReadBytes(dir / "system.bak"), now);

    Remove(lib, {"b.kas"});
    // With both modules gone, only the leading VERSIONINFO frame remains.
    EXPECT_EQ(ReadFrames(libPath), std::vector<FrameCopy>{af[0]});
}

TEST_F(LibrarianTest, RemoveSecondKeepsItsVersionFrame) {
    KoObjData lib(libPath.c_str());
    Add(lib, {a.c_str(), b.c_str()});
    // b's VERSIONINFO precedes b's MODBEGIN rather than following a's MODEND inside a's range, so
    // it stays at the end as a stray frame.
    Remove(lib, {"b.kas"});
    std::vector<FrameCopy> expected = ReadFrames(a);
    expected.push_back(ReadFrames(b)[0]);
    EXPECT_EQ(ReadFrames(libPath), expected);
}

TEST_F(LibrarianTest, RemoveFromMissingLibrary) {
    // A stale backup exists beforehand. The error names the backup, and afterwards neither the
    // library nor the backup exists.
    WriteBytes(dir / "system.bak", "stale");
    KoObjData lib(libPath.c_str());
    EXPECT_EQ(ErrorOf(Remove, lib, {"a.kas"}),
              dir / "system.bak" + " Error 8001: Unable to access the file!(RemoveObj)");
    EXPECT_FALSE(std::filesystem::exists(libPath));
    EXPECT_FALSE(std::filesystem::exists(dir / "system.bak"));
}

// A library that cannot be read to its end stays as it was.
TEST_F(LibrarianTest, RemoveFromADamagedLibraryKeepsIt) {
    KoObjData lib(libPath.c_str());
    Add(lib, {a.c_str(), b.c_str()});
    std::string damaged = ReadBytes(libPath);
    // The same bit flip as in the add test, so reading the library must fail before any rewrite.
    damaged[damaged.size() - 12] ^= 0x40;
    WriteBytes(libPath, damaged);
    EXPECT_EQ(ErrorOf(Remove, lib, {"a.kas"}).rfind(libPath + " Error 800", 0), 0u);
    EXPECT_EQ(ReadBytes(libPath), damaged);
}

TEST_F(LibrarianTest, RemoveWhenBackupCannotBeDeletedLeavesLibrary) {
    KoObjData lib(libPath.c_str());
    Add(lib, {a.c_str(), b.c_str()});
    const std::string before = ReadBytes(libPath);
    // A folder with content in the backup's place cannot be deleted.
    std::filesystem::create_directories(dir / "system.bak/keep");
    EXPECT_EQ(ErrorOf(Remove, lib, {"a.kas"}),
              dir / "system.bak" + " Error 8001: Unable to access the file!(RemoveObj)");
    EXPECT_EQ(ReadBytes(libPath), before);

    // A library whose own name is its backup name is not touched either.
    const std::string bakLib = dir / "old.bak";
    WriteBytes(bakLib, before);
    KoObjData other(bakLib.c_str());
    EXPECT_EQ(ErrorOf(Remove, other, {"a.kas"}),
              bakLib + " Error 8001: Unable to access the file!(RemoveObj)");
    EXPECT_EQ(ReadBytes(bakLib), before);
}

TEST_F(LibrarianTest, ExtractRoundTrip) {
    KoObjData lib(libPath.c_str());
    Add(lib, {a.c_str(), b.c_str()});
    const std::string full = ReadBytes(libPath);
    std::filesystem::create_directories(dir / "out1");
    std::filesystem::create_directories(dir / "out2");
    // x2 sits in another folder, is named in capitals and holds prior content. It matches module
    // A.kas by base name regardless of case, and its old content is overwritten.
    const std::string x1 = dir / "out1/a.kas", x2 = dir / "out2/A.KAS", xb = dir / "out1/b.kas";
    WriteBytes(x2, "old content");
    Extract(lib, {x1.c_str(), xb.c_str(), x2.c_str()});
    EXPECT_EQ(ReadBytes(libPath), full);

    // The first module takes the second one's VERSIONINFO along; the second has none.
    std::vector<FrameCopy> expectedA = ReadFrames(a);
    expectedA.erase(expectedA.begin());
    expectedA.push_back(ReadFrames(b)[0]);
    EXPECT_EQ(ReadFrames(x1), expectedA);
    EXPECT_EQ(ReadFrames(x2), expectedA);  // every name of the module gets it
    std::vector<FrameCopy> expectedB = ReadFrames(b);
    expectedB.erase(expectedB.begin());
    EXPECT_EQ(ReadFrames(xb), expectedB);

    // The same name twice writes one whole copy.
    Extract(lib, {xb.c_str(), xb.c_str()});
    EXPECT_EQ(ReadFrames(xb), expectedB);

    // Never over the library itself.
    const std::string libAsName = dir / "system.lib";
    // A target that is the library itself fails and leaves the library unchanged.
    EXPECT_NE(ErrorOf(Extract, lib, {libAsName.c_str()}), "");
    EXPECT_EQ(ReadBytes(libPath), full);

    KoObjData missing((dir / "none.lib").c_str());
    // A missing library is reported under the library's own path.
    EXPECT_EQ(ErrorOf(Extract, missing, {x1.c_str()}),
              dir / "none.lib" + " Error 8001: Unable to access the file!(ExtractObj)");
}

TEST_F(LibrarianTest, ReplaceSwapsModule) {
    KoObjData lib(libPath.c_str());
    Add(lib, {a.c_str(), b.c_str()});
    // The rewritten object names src/a.kas in lower case and uses a new code byte, yet it still
    // replaces the module A.kas.
    WriteModule(a, "src/a.kas", 0x09);
    Replace(lib, {a.c_str()});
    std::vector<FrameCopy> expected = ReadFrames(a);
    const auto bf = ReadFrames(b);
    expected.resize(1);  // the old first VERSIONINFO stays; b's went with a
    expected.insert(expected.end(), bf.begin() + 1, bf.end());
    const auto na = ReadFrames(a);
    // The replacement goes at the end of the library, not at a's old position.
    expected.insert(expected.end(), na.begin(), na.end());
    EXPECT_EQ(ReadFrames(libPath), expected);
}

}  // namespace
