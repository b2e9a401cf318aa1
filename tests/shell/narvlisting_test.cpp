// The listings the shell makes of object files, libraries and images.
#include "shell/narvlisting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/koreporter.h"
#include "tests/kit/tempdir.h"
#include "toolchain/make/komake.h"
#include "toolchain/make/maketools.h"

namespace {

std::vector<std::string> seen;

// Registered in place of the "$(INTERPRET)" tool, so that making a listing records its arguments
// instead of running the dump. A null text is stored as an empty string, so there is still one
// entry per call.
void RecordingInterpreter(KoMake&, const char* text) {
    seen.emplace_back(text ? text : "");
}

TEST(NarvListingTest, LinesAndNames) {
    // The listing kind picks the switch: /o for an object file, /b for an image. A path with a
    // blank is quoted.
    EXPECT_EQ(NarvListingLine(NarvListingKind::kObject, "/p/a.obj"), "$(INTERPRET) /o /p/a.obj");
    EXPECT_EQ(NarvListingLine(NarvListingKind::kImage, "/p q/a.bin"), "$(INTERPRET) /b \"/p q/a.bin\"");
    // The listing's name is the input's stem with .txt.
    EXPECT_EQ(NarvListingPath("/nowhere/a.obj"), "/nowhere/a.txt");
    KoTempDir dir;
    dir.Write("A.TXT", "x");
    // When a file of that name already exists in another letter case, its spelling is returned:
    // A.obj leads to A.TXT.
    EXPECT_EQ(NarvListingPath(dir / "A.obj"), dir / "A.TXT");  // an existing listing in other case
}

TEST(NarvListingTest, MakingRunsTheInterpreterCommand) {
    // The registered tool is kept so it can be put back before the first ASSERT below; an early
    // return there would otherwise leave the recorder in place.
    const KoMakeTool built = KoMakeFindTool("$(INTERPRET)");
    ASSERT_TRUE(KoMakeRegisterTool("$(INTERPRET)", RecordingInterpreter));
    seen.clear();
    KoTempDir dir;
    EXPECT_EQ(NarvMakeListing(NarvListingKind::kObject, dir / "a.lib"), dir / "a.txt");
    EXPECT_EQ(NarvMakeListing(NarvListingKind::kImage, dir / "b.bin"), dir / "b.txt");
    KoMakeRegisterTool("$(INTERPRET)", built);
    ASSERT_EQ(seen.size(), 2u);
    // The tool gets the switch and the path, without its own "$(INTERPRET)" word.
    EXPECT_EQ(seen[0], "/o " + (dir / "a.lib"));
    EXPECT_EQ(seen[1], "/b " + (dir / "b.bin"));
}

// What a listing replaces without asking: no file, or the dump's own listing
// of a file of the input's name. The listing is the real dump's, of an
// object file from the real assembler.
TEST(NarvListingTest, OnlyItsOwnListingIsReplacedWithoutAsking) {
    KoTempDir dir;
    dir.Write("a.kas", "add PROC NOALLOCP USES a:WORD\nPUBLIC add\n\taddAD #1, a\nadd END\n");
    {
        KoReporter reporter;
        KoMake make(nullptr);
        // The real assembler makes a.obj from a.kas. The inner scope ends the reporter and the
        // make object before the listing is made.
        ASSERT_TRUE(make.Make(("$(ASM) " + (dir / "a.kas")).c_str(), nullptr, false));
    }
    ASSERT_EQ(NarvMakeListing(NarvListingKind::kObject, dir / "a.obj"), dir / "a.txt");
    const std::string listing = dir.Read("a.txt");
    // The listing must carry the dump's tool line. On failure, its first 300 characters are
    // printed.
    ASSERT_NE(listing.find("\nTOOL      : NARV OBJ-Reader V"), std::string::npos) << listing.substr(0, 300);
    // The same listing with every LF turned into CR LF, to show that line ends don't decide.
    std::string crlf;
    for (char c : listing)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Only the dump's own listing of an object file named like the input, in any letter case or
    // line end, or no file at all, may be replaced. The same listing found for a library or an
    // image input, other text, an empty file, or the listing without its first 97 characters is
    // kept.
    const struct {
        const char* what;
        const char* text;  // null: no file of the listing's name
        std::string bytes;
        NarvListingKind kind;
        const char* input;
        bool replaced;
    } cases[] = {
        {"no file", nullptr, {}, NarvListingKind::kObject, "a.obj", true},
        {"its own listing", "", listing, NarvListingKind::kObject, "a.obj", true},
        {"its own listing, CR LF", "", crlf, NarvListingKind::kObject, "a.obj", true},
        {"its own listing, other letter case", "", listing, NarvListingKind::kObject, "A.OBJ", true},
        {"the listing of a library of the stem", "", listing, NarvListingKind::kObject, "a.lib", false},
        {"the listing of an image of the stem", "", listing, NarvListingKind::kImage, "a.bin", false},
        {"a user's notes", "", "Pump: check the seal before each test.\n", NarvListingKind::kObject, "a.obj",
         false},
        {"an empty file", "", "", NarvListingKind::kObject, "a.obj", false},
        {"the listing without its rule", "", listing.substr(97), NarvListingKind::kObject, "a.obj", false},
    };
    for (const auto& c : cases) {
        // Each case starts with no a.txt; removing a missing file just returns false.
        std::filesystem::remove(dir / "a.txt");
        if (c.text) dir.Write("a.txt", c.bytes);
        EXPECT_EQ(NarvListingMayReplace(c.kind, dir / c.input), c.replaced) << c.what;
    }
    // A folder of the listing's name is no listing either.
    std::filesystem::remove(dir / "a.txt");
    // A directory in the listing's place must not be replaced either.
    std::filesystem::create_directory(dir / "a.txt");
    EXPECT_FALSE(NarvListingMayReplace(NarvListingKind::kObject, dir / "a.obj"));
}

}  // namespace
