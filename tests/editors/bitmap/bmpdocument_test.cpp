// The bitmap of one tab: the one-step undo and the change count, the unit
// Sheet (create, set, load, save with its backup), the "bitmap_N" names,
// the tab-caption rule, the close rule, and the reload and overwrite
// questions for a file another program changed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <set>

#include "components/koresource.h"
#include "editors/bitmap/model/kobmpdocument.h"
#include "editors/bitmap/model/kobmpstrings.h"
#include "editors/bitmap/model/koimageops.h"
#include "tests/editors/bitmap/bmptest.h"
#include "tests/kit/filesizelimit.h"
#include "tests/kit/otherprogram.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace KoBmpEdt;
using kotest::KoFileSizeLimit;

// Records the boxes shown while it lives, answering `answer`.
class Boxes {
public:
    explicit Boxes(int answer = Kovra::kIdOk) {
        Kovra::ResSetStringTable(BitmapStringTable());
        old_ = Kovra::ResSetMessageHandler([this, answer](const std::string& text, unsigned) {
            texts.push_back(text);
            return answer;
        });
    }
    ~Boxes() { Kovra::ResSetMessageHandler(old_); }
    std::vector<std::string> texts;

private:
    Kovra::KoMessageHandler old_;
};

// Counts what the unit asks of the window.
class Ports : public KoBmpSheetPorts {
public:
    void SetTabCaption(KoBmpDocument&, const std::string& text) override { captions.push_back(text); }
    void UpdatePaletteBar() override { ++paletteBars; }
    std::vector<std::string> captions;
    int paletteBars = 0;
};

// Another program saves `source` as `path`.
void RewriteByAnotherProcess(const std::string& source, const std::string& path) {
    ASSERT_TRUE(KoOtherProgramCopies(source, path)) << path;
}

void SetTime(const std::string& path, time_t when) {
    const utimbuf times{when, when};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
}

int NumberOf(const std::string& name) {
    EXPECT_EQ(name.rfind("bitmap_", 0), 0u) << name;
    return std::stoi(name.substr(7));
}

TEST(BmpDocument, OneUndoStepAndTheChangeCount) {
    KoBmpDocument doc;
    ASSERT_TRUE(CreateSheet(doc, 4, 2, bmptest::kWhite, 8));
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.RestoreUndo());
    const KoImage first = doc.Image();
    doc.SaveUndo();
    doc.Image().SetPixel(0, 0, bmptest::kBlack);
    const KoImage second = doc.Image();
    doc.SaveUndo();  // replaces the first copy
    doc.Image().SetPixel(1, 0, bmptest::kBlack);
    EXPECT_EQ(doc.ChangeCount(), 2);
    ASSERT_TRUE(doc.RestoreUndo());
    EXPECT_TRUE(doc.Image().SamePicture(second));
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.RestoreUndo());
    EXPECT_EQ(doc.ChangeCount(), 1);
    EXPECT_TRUE(doc.Modified());
}

TEST(BmpDocument, AnUndoAfterASaveLeavesTheBitmapModified) {
    Boxes boxes(Kovra::kIdYes);
    KoTempDir dir;
    KoBmpDocument doc;
    ASSERT_TRUE(CreateSheet(doc, 4, 2, bmptest::kWhite, 8));
    doc.SaveUndo();  // a stroke
    doc.Image().SetPixel(0, 0, bmptest::kBlack);
    ASSERT_TRUE(SaveSheet(doc, dir / "a.bmp", kBitmapFormat, 8));
    EXPECT_EQ(doc.ChangeCount(), 0);
    EXPECT_FALSE(doc.Modified());
    ASSERT_TRUE(doc.RestoreUndo());
    // The picture differs from its file again.
    EXPECT_EQ(doc.ChangeCount(), -1);
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(AskClose(doc), KoBmpCloseAnswer::kSave);
    EXPECT_EQ(boxes.texts.size(), 1u);
}

TEST(BmpDocument, NamesKeepCountingAfterAFailedCreate) {
    Boxes boxes;
    KoBmpDocument doc;
    ASSERT_TRUE(CreateSheet(doc, 2, 2, bmptest::kWhite, 1));
    const int first = NumberOf(doc.Caption());
    EXPECT_FALSE(CreateSheet(doc, 0, 2, bmptest::kWhite, 1));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Unable to create bitmap 'bitmap_" + std::to_string(first + 1) + "'!");
    ASSERT_TRUE(SetSheetBitmap(doc, bmptest::Indexed(1, {0, 0xFFFFFF}, {{0, 1}})));
    EXPECT_EQ(NumberOf(doc.Caption()), first + 2);
    EXPECT_FALSE(SetSheetBitmap(doc, KoImage()));
    ASSERT_TRUE(CreateSheet(doc, 2, 2, bmptest::kWhite, 1));
    EXPECT_EQ(NumberOf(doc.Caption()), first + 4);
}

TEST(BmpDocument, CreateSetAndLoadResetTheDocument) {
    Boxes boxes;
    KoTempDir dir;
    Ports ports;
    KoBmpDocument doc(&ports);
    ASSERT_TRUE(CreateSheet(doc, 3, 3, bmptest::kWhite, 1));
    EXPECT_TRUE(doc.FileName().empty());
    EXPECT_EQ(ports.captions.back(), doc.Caption());
    EXPECT_EQ(ports.paletteBars, 1);
    ASSERT_TRUE(SaveImageFile(dir / "x.bmp", bmptest::Indexed(8, {0, 0xFF, 0xFFFFFF}, {{0, 1, 2}}), 6, 0));
    doc.SaveUndo();
    ASSERT_TRUE(LoadSheet(doc, dir / "x.bmp"));
    EXPECT_EQ(doc.FileName(), dir / "x.bmp");
    EXPECT_EQ(doc.Caption(), "x.bmp");
    EXPECT_EQ(ports.captions.back(), "x.bmp");
    EXPECT_EQ(doc.ChangeCount(), 0);
    EXPECT_EQ(doc.FileFormat(), kBitmapFormat);
    EXPECT_FALSE(doc.FileAge().Empty());
    EXPECT_EQ(doc.Image().Width(), 3);
    // A file that cannot be read changes nothing and asks nothing.
    dir.Write("bad.bmp", "BMnonsense");
    EXPECT_FALSE(LoadSheet(doc, dir / "bad.bmp"));
    EXPECT_FALSE(LoadSheet(doc, dir / "gone.bmp"));
    EXPECT_EQ(doc.FileName(), dir / "x.bmp");
    EXPECT_TRUE(boxes.texts.empty());
}

TEST(BmpDocument, SaveKeepsTheOlderFileAsBackupAndConvertsToFewerBits) {
    Boxes boxes;
    KoTempDir dir;
    dir.Write("logo.bmp", "older");
    KoBmpDocument doc;
    ASSERT_TRUE(SetSheetBitmap(doc, bmptest::Direct(24, {{bmptest::kRed, bmptest::kWhite}})));
    ASSERT_TRUE(SaveSheet(doc, dir / "logo.bmp", kBitmapFormat, 1));
    EXPECT_EQ(dir.Read("logo.~mp"), "older");
    // Reloaded: the window shows what was written, black and white at 1 bit.
    EXPECT_EQ(doc.Image().Bits(), 1);
    EXPECT_EQ(doc.Image().Pixel(0, 0), bmptest::kBlack);
    EXPECT_EQ(doc.Image().Pixel(1, 0), bmptest::kWhite);
    EXPECT_EQ(doc.FileName(), dir / "logo.bmp");
    EXPECT_TRUE(boxes.texts.empty());
}

TEST(BmpDocument, AFailedSaveRestoresTheFileAndKeepsTheBitmapModified) {
    Boxes boxes;
    KoTempDir dir;
    dir.Write("a.bmp", "kept");
    KoBmpDocument doc;
    ASSERT_TRUE(CreateSheet(doc, 2, 2, bmptest::kWhite, 8));
    doc.SaveUndo();
    {
        // A disk that takes the small backup but not the bitmap.
        KoFileSizeLimit limit(500);
        EXPECT_FALSE(SaveSheet(doc, dir / "a.bmp", kBitmapFormat, 8));
    }
    EXPECT_EQ(dir.Read("a.bmp"), "kept");
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Unable to save file '" + dir / "a.bmp" + "'!");
    EXPECT_TRUE(doc.Modified());
    EXPECT_TRUE(doc.FileName().empty());
}

// The document's own file after a save that failed on a full disk: the same
// bytes and date, so that no reload question offers to throw the unsaved
// picture away; once there is room, the next save writes it.
TEST(BmpDocument, AFailedSaveLeavesTheFileAndItsDateAndAsksNoReload) {
    KoTempDir dir;
    const std::string logo = dir / "logo.bmp";
    ASSERT_TRUE(SaveBitmapImage(logo, bmptest::Direct(24, {{bmptest::kRed, bmptest::kWhite}})));
    const std::string old = dir.Read("logo.bmp");
    const time_t past = time(nullptr) - 3600;
    const utimbuf times{past, past};
    ASSERT_EQ(utime(logo.c_str(), &times), 0);
    KoBmpDocument doc;
    ASSERT_TRUE(LoadSheet(doc, logo));
    // Picture > Change Size: a bigger picture, not yet saved.
    doc.SaveUndo();
    ASSERT_TRUE(ChangeSize(doc.Image(), 60, 40, bmptest::kWhite));
    {
        Boxes boxes;
        KoFileSizeLimit limit(old.size() + 8);  // room for the backup, not for the bigger picture
        EXPECT_FALSE(SaveSheet(doc, logo, kBitmapFormat, 24));
        EXPECT_EQ(boxes.texts.size(), 1u);
    }
    EXPECT_EQ(dir.Read("logo.bmp"), old);
    struct stat st {};
    ASSERT_EQ(stat(logo.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, past);
    {
        Boxes boxes(Kovra::kIdYes);
        EXPECT_FALSE(AskReload(doc));
        EXPECT_TRUE(boxes.texts.empty());
    }
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(doc.Image().Width(), 60);
    Boxes boxes;
    ASSERT_TRUE(SaveSheet(doc, logo, kBitmapFormat, 24));
    KoImage written;
    ASSERT_TRUE(LoadBitmapImage(logo, written));
    EXPECT_EQ(written.Width(), 60);
}

TEST(BmpDocument, AFailedWriteShowsTheMessage) {
    Boxes boxes;
    KoTempDir dir;
    KoBmpDocument doc;
    ASSERT_TRUE(CreateSheet(doc, 2, 2, bmptest::kWhite, 8));
    EXPECT_FALSE(SaveSheet(doc, dir / "no/such/folder/a.bmp", kBitmapFormat, 8));
    EXPECT_FALSE(SaveSheet(doc, "", kBitmapFormat, 8));
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[1], "Unable to save file '???'!");
    KoBmpDocument empty;
    EXPECT_FALSE(SaveSheet(empty, dir / "b.bmp", kBitmapFormat, 8));
    EXPECT_FALSE(dir.Exists("b.bmp"));
}

// The file system's clock is coarse: the other program's bitmap is wider,
// so its file differs in length from the old one.
TEST(BmpDocument, ASaveOverAFileAnotherProgramChangedAsksFirst) {
    KoTempDir dir;
    const std::string logo = dir / "logo.bmp";
    ASSERT_TRUE(SaveBitmapImage(logo, bmptest::Direct(24, {{bmptest::kRed, bmptest::kWhite}})));
    ASSERT_TRUE(SaveBitmapImage(dir / "fix.bmp",
                                bmptest::Direct(24, {{bmptest::kBlue, bmptest::kBlue, bmptest::kBlue}})));
    const std::string fix = dir.Read("fix.bmp");
    KoBmpDocument doc;
    ASSERT_TRUE(LoadSheet(doc, logo));
    doc.SaveUndo();
    doc.Image().SetPixel(0, 0, bmptest::kGreen);
    RewriteByAnotherProcess(dir / "fix.bmp", logo);
    const std::string question = "Time/Date of the Source '" + logo + "' has changed!\nOverwrite it?";
    {
        // No writes nothing, makes no backup and keeps the bitmap modified;
        // a second save asks again.
        Boxes boxes(Kovra::kIdNo);
        EXPECT_FALSE(SaveSheet(doc, logo, kBitmapFormat, 24));
        EXPECT_FALSE(SaveSheet(doc, logo, kBitmapFormat, 24));
        EXPECT_EQ(boxes.texts, std::vector<std::string>(2, question));
        EXPECT_EQ(dir.Read("logo.bmp"), fix);
        EXPECT_FALSE(dir.Exists("logo.~mp"));
        EXPECT_TRUE(doc.Modified());
        EXPECT_EQ(doc.Image().Pixel(0, 0), bmptest::kGreen);
    }
    {
        // Yes writes the editor's bitmap over it, through the backup.
        Boxes boxes(Kovra::kIdYes);
        EXPECT_TRUE(SaveSheet(doc, logo, kBitmapFormat, 24));
        EXPECT_EQ(boxes.texts, std::vector<std::string>{question});
        EXPECT_EQ(dir.Read("logo.~mp"), fix);
        EXPECT_FALSE(doc.Modified());
        KoImage written;
        ASSERT_TRUE(LoadBitmapImage(logo, written));
        EXPECT_EQ(written.Width(), 2);
        EXPECT_EQ(written.Pixel(0, 0), bmptest::kGreen);
    }
    Boxes boxes(Kovra::kIdNo);
    // Its own version is saved again without a question.
    EXPECT_TRUE(SaveSheet(doc, logo, kBitmapFormat, 24));
    // A file deleted outside is written anew.
    RewriteByAnotherProcess(dir / "fix.bmp", logo);
    std::filesystem::remove(logo);
    EXPECT_TRUE(SaveSheet(doc, logo, kBitmapFormat, 24));
    EXPECT_TRUE(dir.Exists("logo.bmp"));
    // Save As to another name (whose dialog asked) writes over that file.
    RewriteByAnotherProcess(dir / "fix.bmp", logo);
    EXPECT_TRUE(SaveSheet(doc, dir / "fix.bmp", kBitmapFormat, 24));
    KoImage savedAs;
    ASSERT_TRUE(LoadBitmapImage(dir / "fix.bmp", savedAs));
    EXPECT_EQ(savedAs.Width(), 2);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST(BmpDocument, EitherAnswerToTheReloadQuestionTakesTheFileAsSeen) {
    for (const int answer : {Kovra::kIdNo, Kovra::kIdYes}) {
        SCOPED_TRACE(answer);
        KoTempDir dir;
        const std::string logo = dir / "logo.bmp";
        ASSERT_TRUE(SaveBitmapImage(logo, bmptest::Direct(24, {{bmptest::kRed, bmptest::kWhite}})));
        const time_t base = time(nullptr) - 3600;
        SetTime(logo, base);
        KoBmpDocument doc;
        ASSERT_TRUE(LoadSheet(doc, logo));
        doc.SaveUndo();
        // Another program writes a wider bitmap in place.
        ASSERT_TRUE(SaveBitmapImage(logo, bmptest::Direct(24, {{bmptest::kBlue, bmptest::kBlue, bmptest::kBlue}})));
        SetTime(logo, base + 100);
        {
            Boxes boxes(Kovra::kIdNo);
            EXPECT_FALSE(SaveSheet(doc, logo, kBitmapFormat, 24));
            EXPECT_EQ(boxes.texts.size(), 1u);
        }
        {
            Boxes boxes(answer);
            EXPECT_EQ(AskReload(doc), answer == Kovra::kIdYes);
            EXPECT_FALSE(AskReload(doc));
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_EQ(boxes.texts[0], "Time/Date of the Source '" + logo + "' has changed!\nReload?");
        }
        const int32_t width = answer == Kovra::kIdYes ? 3 : 2;
        EXPECT_EQ(doc.Image().Width(), width);
        // The user has seen the change and chosen: the save asks nothing.
        Boxes boxes(Kovra::kIdNo);
        EXPECT_TRUE(SaveSheet(doc, logo, kBitmapFormat, 24));
        EXPECT_TRUE(boxes.texts.empty());
        KoImage written;
        ASSERT_TRUE(LoadBitmapImage(logo, written));
        EXPECT_EQ(written.Width(), width);
    }
}

TEST(BmpDocument, TabCaptionFromTheCompanionFile) {
    KoTempDir dir;
    dir.Write("proj.def", "[Define]\n");
    dir.Write("proj.kft", "[Files]\nlogo.kob=@logo_kob\n");
    EXPECT_EQ(TabCaption(dir / "proj.def", "/x/LOGO.BMP"), "@logo_kob");
    EXPECT_EQ(TabCaption(dir / "proj.def", "logo"), "@logo_kob");
    EXPECT_EQ(TabCaption(dir / "proj.def", "other.bmp"), "other.bmp");
    EXPECT_EQ(TabCaption("", "logo.bmp"), "logo.bmp");
    EXPECT_EQ(TabCaption(dir / "none.def", "logo.bmp"), "logo.bmp");
}

TEST(BmpDocument, TheCloseRule) {
    KoBmpDocument doc;
    ASSERT_TRUE(CreateSheet(doc, 2, 2, bmptest::kWhite, 8));
    int saves = 0;
    const auto save = [&saves](bool result) {
        return [&saves, result] {
            ++saves;
            return result;
        };
    };
    {
        Boxes boxes(Kovra::kIdYes);
        EXPECT_TRUE(CloseDocument(doc, save(false)));  // not modified: no question
        EXPECT_TRUE(boxes.texts.empty());
    }
    doc.SaveUndo();
    struct Case {
        int answer;
        bool saveResult;
        bool closes;
        int saves;
    };
    for (const Case& c : {Case{Kovra::kIdYes, true, true, 1}, Case{Kovra::kIdYes, false, false, 1},
                          Case{Kovra::kIdNo, true, true, 0}, Case{Kovra::kIdCancel, true, false, 0}}) {
        Boxes boxes(c.answer);
        saves = 0;
        EXPECT_EQ(CloseDocument(doc, save(c.saveResult)), c.closes) << c.answer;
        EXPECT_EQ(saves, c.saves);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], "The file '???' was modified! Do you want to save the changes?");
    }
}

TEST(BmpDocument, PaletteBar) {
    const Kovra::KoLogPalette two = PaletteBarPalette(1);
    ASSERT_EQ(two.Count(), 2);
    EXPECT_EQ(two.At(0).Value(), 0u);
    EXPECT_EQ(two.At(1).Value(), 0xFFFFFFu);
    const Kovra::KoLogPalette many = PaletteBarPalette(8);
    ASSERT_EQ(many.Count(), 32);
    EXPECT_EQ(many.At(2).Value(), 189u | (191u << 8) | (189u << 16));
    EXPECT_EQ(many.At(31).Value(), 127u | (63u << 8));
    EXPECT_EQ(PaletteBarPalette(24).Count(), 32);
}

TEST(BmpDocument, StringTable) {
    Kovra::ResSetStringTable(BitmapStringTable());
    EXPECT_EQ(BitmapText(kStrToolRegion), "&Options");
    EXPECT_EQ(BitmapText(kStrPattern), "Pattern: ");
    EXPECT_EQ(BitmapText(kMsgOpenFile), "Unable to open file '%s'!");
    EXPECT_EQ(BitmapText(kStrImageRotate90), "90\xB0 clockwise");
    // Neutral names for the two fixed palettes, and the program's name alone in About.
    EXPECT_EQ(BitmapText(kStrSystemPalette), "System Palette");
    EXPECT_EQ(BitmapText(kStrWebPalette), "Web Palette");
    EXPECT_EQ(BitmapText(kStrAboutText), "KOVRA Bitmap Editor.");
    std::set<int> ids;
    for (const Kovra::KoResString& s : BitmapStringTable())
        EXPECT_TRUE(ids.insert(s.id).second) << s.id;
    for (int id = 539; id <= 683; ++id)
        EXPECT_TRUE(ids.count(id)) << id;
    for (int id = 500; id <= 538; ++id)
        EXPECT_TRUE(ids.count(id)) << id;
}

}  // namespace
