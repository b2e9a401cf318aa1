// The listings the shell makes of object files, libraries and images.
#include "shell/narvlisting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kit/tempdir.h"
#include "toolchain/make/maketools.h"

namespace {

std::vector<std::string> seen;

void RecordingInterpreter(KoMake&, const char* text) {
    seen.emplace_back(text ? text : "");
}

TEST(NarvListingTest, LinesAndNames) {
    EXPECT_EQ(NarvListingLine(NarvListingKind::kObject, "/p/a.obj"), "$(INTERPRET) /o /p/a.obj");
    EXPECT_EQ(NarvListingLine(NarvListingKind::kImage, "/p q/a.bin"), "$(INTERPRET) /b \"/p q/a.bin\"");
    EXPECT_EQ(NarvListingPath("/nowhere/a.obj"), "/nowhere/a.txt");
    KoTempDir dir;
    dir.Write("A.TXT", "x");
    EXPECT_EQ(NarvListingPath(dir / "A.obj"), dir / "A.TXT");  // an existing listing in other case
}

TEST(NarvListingTest, MakingRunsTheInterpreterCommand) {
    const KoMakeTool built = KoMakeFindTool("$(INTERPRET)");
    ASSERT_TRUE(KoMakeRegisterTool("$(INTERPRET)", RecordingInterpreter));
    seen.clear();
    KoTempDir dir;
    EXPECT_EQ(NarvMakeListing(NarvListingKind::kObject, dir / "a.lib"), dir / "a.txt");
    EXPECT_EQ(NarvMakeListing(NarvListingKind::kImage, dir / "b.bin"), dir / "b.txt");
    KoMakeRegisterTool("$(INTERPRET)", built);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "/o " + (dir / "a.lib"));
    EXPECT_EQ(seen[1], "/b " + (dir / "b.bin"));
}

}  // namespace
