// One open source without a window: loading, saving with its backup and the
// placeholders expanded, "modified" as the text view answers it, the reload
// question, the overwrite question for a file another program changed, and
// the language's templates.
#include "editors/source/model/kosrcdocument.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>

#include <fstream>

#include "components/koresource.h"
#include "editors/source/model/kosrcsettings.h"
#include "editors/source/model/kosrcstrings.h"
#include "support/textfile.h"
#include "tests/kit/otherprogram.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace KoSrcEdt;

// The editor control as the document sees it.
class FakeView : public KoSrcTextView {
public:
    std::string text;
    bool modified = false;
    int sets = 0;
    std::string Text() const override { return text; }
    void SetText(const std::string& bytes) override {
        text = bytes;
        modified = false;
        ++sets;
    }
    std::string LineEnd() const override { return "\r\n"; }
    bool IsModified() const override { return modified; }
};

// Answers every box with `answer` and counts them.
class Boxes {
public:
    explicit Boxes(int answer) {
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

void SetTime(const std::string& path, time_t when) {
    const utimbuf times{when, when};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
}

std::string Read(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(KoReadWholeFile(path, bytes)) << path;
    return bytes;
}

// Another program rewrites `path` with `text`, as editors and tools save.
void RewriteByAnotherProcess(const std::string& path, const std::string& text) {
    ASSERT_TRUE(KoOtherProgramWrites(path, text)) << path;
}

// Another program rewrites `path` in place with `text` and puts its old time
// back to the nanosecond: only the size tells the versions apart.
void RewriteInPlaceKeepingTheTime(const std::string& path, const std::string& text) {
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class SrcDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SOURCE_DATE_EPOCH", "86400", 1);
        Kovra::ResSetStringTable(SourceStringTable());
        std::filesystem::create_directories(dir / "config");
        doc.SetConfigDir(dir / "config");
        doc.SetProgramDir(dir.path() + "/bin/");
    }
    void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }

    KoTempDir dir;
    FakeView view;
    KoSrcDocument doc{view};
};

TEST_F(SrcDocumentTest, LoadSaveWithBackupAndExpansionThenModified) {
    const std::string file = dir.Write("prog.kcs", "old\r\n");
    ASSERT_TRUE(doc.LoadFile(file));
    EXPECT_EQ(view.text, "old\r\n");
    EXPECT_EQ(doc.FileName(), file);
    EXPECT_FALSE(doc.Modified());
    view.text = "// $FILE$ $DATE$  \r\nint x;\t\r\n";
    view.modified = true;
    EXPECT_TRUE(doc.Modified());
    ASSERT_TRUE(doc.SaveFile());
    EXPECT_EQ(Read(file), "// prog.kcs 02/01/1970\r\nint x;\r\n");
    EXPECT_EQ(Read(dir / "prog.~cs"), "old\r\n");
    // The text is read back: the view holds the file, not modified.
    EXPECT_EQ(view.text, Read(file));
    EXPECT_FALSE(doc.Modified());
}

TEST_F(SrcDocumentTest, FailuresChangeNothing) {
    EXPECT_FALSE(doc.LoadFile(dir / "missing.kcs"));
    EXPECT_FALSE(doc.LoadFile(""));
    EXPECT_EQ(view.sets, 0);
    view.text = "x";
    EXPECT_FALSE(doc.SaveFile());  // no name
    const std::string file = dir.Write("other.kcs", "old\n");
    ASSERT_TRUE(doc.LoadFile(file));
    // A folder where the file should be written cannot take it.
    std::filesystem::remove(file);
    std::filesystem::create_directories(file);
    view.text = "new\n";
    EXPECT_FALSE(doc.SaveFile());
    EXPECT_EQ(view.text, "new\n");
}

TEST_F(SrcDocumentTest, AChangeOnDiskAsksOnceAndYesReloads) {
    const std::string file = dir.Write("prog.kcs", "one\n");
    SetTime(file, 1600000000);
    ASSERT_TRUE(doc.LoadFile(file));
    {
        Boxes boxes(Kovra::kIdYes);
        EXPECT_FALSE(doc.CheckFileTime());
        EXPECT_TRUE(boxes.texts.empty());
    }
    dir.Write("prog.kcs", "two\n");
    SetTime(file, 1600000100);
    {
        Boxes boxes(Kovra::kIdNo);
        EXPECT_FALSE(doc.CheckFileTime());
        EXPECT_FALSE(doc.CheckFileTime());
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], "Time/date of the source '" + file + "' has changed!\nReload?");
        EXPECT_EQ(view.text, "one\n");
    }
    SetTime(file, 1600000200);
    {
        Boxes boxes(Kovra::kIdYes);
        EXPECT_TRUE(doc.CheckFileTime());
        EXPECT_EQ(view.text, "two\n");
    }
    // A file deleted outside asks nothing.
    std::filesystem::remove(file);
    Boxes boxes(Kovra::kIdYes);
    EXPECT_FALSE(doc.CheckFileTime());
    EXPECT_TRUE(boxes.texts.empty());
}

// The file system's clock is coarse: a rewrite may keep the file's time, so
// the other program's text differs in length from the old one.
TEST_F(SrcDocumentTest, ASaveOverAFileAnotherProgramChangedAsksFirst) {
    const struct {
        const char* name;
        void (*rewrite)(const std::string&, const std::string&);
    } kRewrites[] = {
        {"another process moves its file onto the name", RewriteByAnotherProcess},
        {"rewritten in place with the old time put back", RewriteInPlaceKeepingTheTime},
    };
    for (const auto& rewrite : kRewrites) {
        SCOPED_TRACE(rewrite.name);
        std::filesystem::remove(dir / "prog.~cs");
        const std::string file = dir.Write("prog.kcs", "one\n");
        ASSERT_TRUE(doc.LoadFile(file));
        rewrite.rewrite(file, "the fix of another program\n");
        view.text = "mine\r\n";
        view.modified = true;
        const std::string question = "Time/date of the source '" + file + "' has changed!\nOverwrite it?";
        {
            // No writes nothing, makes no backup and keeps the edits; a
            // second save asks again.
            Boxes boxes(Kovra::kIdNo);
            EXPECT_FALSE(doc.SaveFile());
            EXPECT_TRUE(doc.NewerFileKept());
            EXPECT_FALSE(doc.SaveFile());
            EXPECT_EQ(boxes.texts, std::vector<std::string>(2, question));
            EXPECT_EQ(Read(file), "the fix of another program\n");
            EXPECT_FALSE(dir.Exists("prog.~cs"));
            EXPECT_TRUE(doc.Modified());
            EXPECT_EQ(view.text, "mine\r\n");
        }
        {
            // Yes writes the editor's text over it, through the backup.
            Boxes boxes(Kovra::kIdYes);
            EXPECT_TRUE(doc.SaveFile());
            EXPECT_FALSE(doc.NewerFileKept());
            EXPECT_EQ(boxes.texts, std::vector<std::string>{question});
            EXPECT_EQ(Read(file), "mine\r\n");
            EXPECT_EQ(Read(dir / "prog.~cs"), "the fix of another program\n");
            EXPECT_FALSE(doc.Modified());
        }
        // The editor's own version is saved again without a question.
        Boxes boxes(Kovra::kIdNo);
        view.text = "mine again\r\n";
        EXPECT_TRUE(doc.SaveFile());
        EXPECT_EQ(Read(file), "mine again\r\n");
        EXPECT_TRUE(boxes.texts.empty());
    }

    // A file deleted outside is written anew; Save As to another name
    // (whose dialog asked) writes over that file: neither asks.
    const std::string file = dir.Write("gone.kcs", "old\n");
    ASSERT_TRUE(doc.LoadFile(file));
    RewriteByAnotherProcess(file, "changed and then deleted\n");
    std::filesystem::remove(file);
    Boxes boxes(Kovra::kIdNo);
    view.text = "anew\r\n";
    EXPECT_TRUE(doc.SaveFile());
    EXPECT_EQ(Read(file), "anew\r\n");
    RewriteByAnotherProcess(file, "changed outside again\n");
    const std::string other = dir.Write("other.kcs", "someone's file\n");
    doc.SetFileName(other);
    view.text = "saved as\r\n";
    EXPECT_TRUE(doc.SaveFile());
    EXPECT_EQ(Read(other), "saved as\r\n");
    EXPECT_TRUE(boxes.texts.empty());
}

// Save As takes the new name only once its file holds the text: a failed
// one leaves the document its own file, time and version, so that no reload
// question follows and the next save writes its own file.
TEST_F(SrcDocumentTest, SaveAsTakesTheNameOnlyWhenTheFileHoldsTheText) {
    const std::string file = dir.Write("prog.kcs", "old\r\n");
    SetTime(file, 1600000000);
    const std::string ro = dir.Write("ro.kcs", "kept\r\n");
    SetTime(ro, 1600000100);
    ASSERT_EQ(chmod(ro.c_str(), 0444), 0);
    ASSERT_TRUE(doc.LoadFile(file));
    const Kovra::KoDateTime time = doc.FileTime();
    view.text = "// $FILE$\r\n";
    view.modified = true;
    Boxes boxes(Kovra::kIdYes);
    EXPECT_FALSE(doc.SaveFileAs(ro));
    EXPECT_EQ(Read(ro), "kept\r\n");
    EXPECT_EQ(doc.FileName(), file);
    EXPECT_TRUE(doc.FileTime() == time);
    EXPECT_FALSE(doc.CheckFileTime());
    EXPECT_TRUE(doc.Modified());
    EXPECT_TRUE(boxes.texts.empty());
    ASSERT_TRUE(doc.SaveFile());
    EXPECT_EQ(Read(file), "// prog.kcs\r\n");

    // A file that can be written takes the text, with its own name in it.
    view.text = "// $FILE$\r\n";
    const std::string other = dir.Write("other.kcs", "someone's\r\n");
    ASSERT_TRUE(doc.SaveFileAs(other));
    EXPECT_EQ(doc.FileName(), other);
    EXPECT_EQ(Read(other), "// other.kcs\r\n");
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(SrcDocumentTest, EitherAnswerToTheReloadQuestionTakesTheFileAsSeen) {
    for (const int answer : {Kovra::kIdNo, Kovra::kIdYes}) {
        SCOPED_TRACE(answer);
        const std::string file = dir.Write("prog.kcs", "one\n");
        SetTime(file, 1600000000);
        ASSERT_TRUE(doc.LoadFile(file));
        RewriteByAnotherProcess(file, "the fix of another program\n");
        SetTime(file, 1600000100);
        view.text = "mine\r\n";
        view.modified = true;
        {
            Boxes boxes(Kovra::kIdNo);
            EXPECT_FALSE(doc.SaveFile());
            EXPECT_EQ(boxes.texts.size(), 1u);
        }
        {
            Boxes boxes(answer);
            EXPECT_EQ(doc.CheckFileTime(), answer == Kovra::kIdYes);
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_EQ(boxes.texts[0], "Time/date of the source '" + file + "' has changed!\nReload?");
        }
        EXPECT_EQ(view.text, answer == Kovra::kIdYes ? "the fix of another program\n" : "mine\r\n");
        // The user has seen the change and chosen: the save asks nothing.
        Boxes boxes(Kovra::kIdNo);
        view.text = "mine\r\n";
        EXPECT_TRUE(doc.SaveFile());
        EXPECT_TRUE(boxes.texts.empty());
        EXPECT_EQ(Read(file), "mine\r\n");
    }
}

TEST_F(SrcDocumentTest, TheLanguageBringsItsTemplatesAndTheHeader) {
    EXPECT_TRUE(doc.Templates().empty());
    doc.SetLanguage(KoSrcLanguage::Asm);
    EXPECT_EQ(doc.Templates(), DefaultTemplates(KoSrcLanguage::Asm));
    EXPECT_TRUE(doc.AutoReplaceList().empty());
    doc.SetLanguage(KoSrcLanguage::NarvC);
    EXPECT_EQ(doc.AutoReplaceList(), DefaultAutoReplace(KoSrcLanguage::NarvC));
    // The user's templates are kept per language and read back.
    doc.SetTemplates({{"mhdr", "module header", "// $FILE$|\r/* EOF */"}});
    ASSERT_TRUE(doc.SaveSettings());
    doc.SetLanguage(KoSrcLanguage::Asm);
    doc.SetLanguage(KoSrcLanguage::NarvC);
    ASSERT_EQ(doc.Templates().size(), 1u);
    // An unsaved source keeps $FILE$; the caret mark goes.
    doc.NewFile();
    EXPECT_EQ(view.text, "// $FILE$\n/* EOF */");
}

}  // namespace
