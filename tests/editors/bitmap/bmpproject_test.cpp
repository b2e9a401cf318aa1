// The project view: tree, thumbnails and the files they open, read from a
// definition file and its companion file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <string>

#include "editors/bitmap/model/kobmpproject.h"
#include "editors/bitmap/model/koimage.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace KoBmpEdt;

// Help has no [Screen] number and Main has 5; Main's list holds a non-bitmap, an empty entry and
// c.bmp, which the companion file renames; Logo_Auto and Orphan have no reference to a file.
const char* const kDef =
    "[Bitmap]\n"
    "Logo=1\n"
    "Logo_Auto=2\n"
    "zed=3\n"
    "Orphan=4\n"
    "\n"
    "[IncludeBitmap]\n"
    "Main=a.bmp, b.txt, , c.bmp\n"
    "Help=sub/d.bmp\n"
    "\n"
    "[Screen]\n"
    "Main=5\n";

// Each line maps a file stem with .kob to a [Bitmap] name, so logo.bmp shows as Logo and c.bmp as
// zed.
const char* const kKft =
    "[Files]\n"
    "logo.kob=Logo\n"
    "c.kob=zed\n";

// Writes a 3 x 2, 24-bit picture filled with one colour; a failing ASSERT only leaves this helper,
// and the test goes on.
void WriteBmp(const KoTempDir& dir, const std::string& name, uint32_t color) {
    KoImage image;
    ASSERT_TRUE(image.Create(3, 2, 24, color));
    ASSERT_TRUE(SaveBitmapImage(dir / name, image));
}

class ProjectViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // b.txt is never written, and only the four named bitmaps exist on disk.
        dir_.Write("proj.def", kDef);
        dir_.Write("proj.kft", kKft);
        std::filesystem::create_directory(dir_ / "sub");
        for (const char* name : {"a.bmp", "logo.bmp", "c.bmp", "sub/d.bmp"})
            WriteBmp(dir_, name, 0x112233);
    }
    // Sets access and modification time alike, failing the test if utime does not return 0.
    void SetTime(const std::string& name, time_t t) {
        utimbuf times{t, t};
        ASSERT_EQ(utime((dir_ / name).c_str(), &times), 0);
    }
    KoTempDir dir_;
};

TEST_F(ProjectViewTest, TreeAndThumbnailsOfTheProject) {
    KoProjectView view;
    view.Build(dir_ / "proj.def");
    // The root takes the definition's stem with .prj; screens sort "-001" before "005"; b.txt and
    // the empty entry are dropped; thumbnail lines pair the shown text with its file in sorted
    // order.
    EXPECT_EQ(ProjectViewListing(view),
              "proj.prj\n"
              "  -001: Help\n"
              "    sub/d.bmp\n"
              "  005: Main\n"
              "    a.bmp\n"
              "    zed\n"
              "a.bmp\ta.bmp\n"
              "Logo\tlogo.bmp\n"
              "sub/d.bmp\tsub/d.bmp\n"
              "zed\tc.bmp\n");
    EXPECT_EQ(view.Tree().Root()->Image(), kProjectNodeRoot);
    EXPECT_EQ(view.Tree().Root()->Child(0)->Image(), kProjectNodeScreen);
    EXPECT_EQ(view.Tree().Root()->Child(0)->Child(0)->Image(), kProjectNodeBitmap);
    // Orphan has no file and stays without a thumbnail; Logo_Auto is left out.
    EXPECT_EQ(view.ProjectFiles().at("Orphan"), "");
    EXPECT_EQ(view.ProjectFiles().count("Logo_Auto"), 0u);
    for (const KoProjectThumb& thumb : view.Thumbnails())
        EXPECT_TRUE(thumb.image.HasBitmap()) << thumb.text;
}

TEST_F(ProjectViewTest, ThumbnailAndNodeOpenTheSameFile) {
    KoProjectView view;
    view.Build(dir_ / "proj.def");
    // The reference with its folder is the file both open.
    EXPECT_EQ(view.ProjectFile("sub/d.bmp"), dir_ / "sub/d.bmp");
    EXPECT_EQ(view.NodeFile("sub/d.bmp"), dir_ / "sub/d.bmp");
    EXPECT_EQ(view.ProjectFile("zed"), dir_ / "c.bmp");
    EXPECT_EQ(view.NodeFile("zed"), dir_ / "c.bmp");
    EXPECT_EQ(view.ProjectFile("Logo"), dir_ / "logo.bmp");
    // Unknown names open nothing; the text is added with an empty file.
    EXPECT_EQ(view.ProjectFile("Nothing"), "");
    EXPECT_EQ(view.ProjectFiles().count("Nothing"), 1u);
    EXPECT_EQ(view.NodeFile("Nothing"), "");
}

TEST_F(ProjectViewTest, UnreadableFilesGetPlaceholdersAndTheRestStays) {
    // A missing file and a file that is not a bitmap both keep their rows but are marked
    // placeholder.
    std::filesystem::remove(dir_ / "c.bmp");
    dir_.Write("logo.bmp", "not a bitmap");
    KoProjectView view;
    view.Build(dir_ / "proj.def");
    EXPECT_EQ(ProjectViewListing(view).substr(ProjectViewListing(view).find("a.bmp\t")),
              "a.bmp\ta.bmp\n"
              "Logo\tlogo.bmp\tplaceholder\n"
              "sub/d.bmp\tsub/d.bmp\n"
              "zed\tc.bmp\tplaceholder\n");
    // Index 1 is Logo in the sorted thumbnail list.
    EXPECT_FALSE(view.Thumbnails()[1].image.HasBitmap());
}

TEST_F(ProjectViewTest, WithoutCompanionFileEveryReferenceIsItsOwn) {
    // Without the mapping, c.bmp keeps its own name, and Logo has no row because no reference
    // names logo.bmp.
    std::filesystem::remove(dir_ / "proj.kft");
    KoProjectView view;
    view.Build(dir_ / "proj.def");
    EXPECT_EQ(ProjectViewListing(view),
              "proj.prj\n"
              "  -001: Help\n"
              "    sub/d.bmp\n"
              "  005: Main\n"
              "    a.bmp\n"
              "    c.bmp\n"
              "a.bmp\ta.bmp\n"
              "c.bmp\tc.bmp\n"
              "sub/d.bmp\tsub/d.bmp\n");
}

TEST_F(ProjectViewTest, MissingDefinitionFileGivesTheRootAlone) {
    KoProjectView view;
    view.Build(dir_ / "none.def");
    // Only the root line remains when the definition file is missing.
    EXPECT_EQ(ProjectViewListing(view), "none.prj\n");
}

TEST_F(ProjectViewTest, RebuildOnlyAfterTheFileTimeMoves) {
    const std::string def = dir_ / "proj.def";
    SetTime("proj.def", 1700000000);
    KoProjectView view;
    // An empty path never asks for a rebuild; the first sight of a file does, and afterwards only
    // a changed modification time does.
    EXPECT_FALSE(view.NeedsRebuild(""));
    EXPECT_TRUE(view.NeedsRebuild(def));
    EXPECT_FALSE(view.NeedsRebuild(def));
    SetTime("proj.def", 1700000002);
    EXPECT_TRUE(view.NeedsRebuild(def));
    EXPECT_FALSE(view.NeedsRebuild(def));
    // A file whose time cannot be read is built every time.
    EXPECT_TRUE(view.NeedsRebuild(dir_ / "none.def"));
    EXPECT_TRUE(view.NeedsRebuild(dir_ / "none.def"));
}

// Texts compare ignoring case first, with uppercase first on a tie; "ab" is a prefix of "ABC", and
// '-' and '_' sort before digits and letters.
TEST(ProjectViewText, OrderAndScreenNumbers) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    const Case cases[] = {
        {"a.bmp", "Logo", true}, {"Logo", "sub/d.bmp", true}, {"ABC", "abc", true}, {"abc", "ABC", false},
        {"ab", "ABC", true},     {"-001", "005", true},       {"_x", "a", true},    {"Z", "a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProjectTextLess(c.a, c.b), c.less) << c.a << " " << c.b;
    // Numbers are padded to three digits after any minus sign, and longer numbers stay whole.
    EXPECT_EQ(ScreenNodeText(-1, "Help"), "-001: Help");
    EXPECT_EQ(ScreenNodeText(5, "Main"), "005: Main");
    EXPECT_EQ(ScreenNodeText(1234, "Big"), "1234: Big");
}

TEST_F(ProjectViewTest, LargePicturesKeepOnlyAThumbnail) {
    KoImage image;
    // A 400 x 100 picture is scaled to a 100-wide thumbnail with its aspect kept: 100 * 100 / 400
    // = 25 high.
    ASSERT_TRUE(image.Create(400, 100, 8, 0));
    ASSERT_TRUE(SaveBitmapImage(dir_ / "a.bmp", image));
    KoProjectView view;
    view.Build(dir_ / "proj.def");
    // a.bmp sorts first, so index 0 is the large picture.
    ASSERT_EQ(view.Thumbnails()[0].text, "a.bmp");
    EXPECT_EQ(view.Thumbnails()[0].image.Width(), 100);
    EXPECT_EQ(view.Thumbnails()[0].image.Height(), 25);
}

}  // namespace
