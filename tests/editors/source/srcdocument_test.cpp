// One open source without a window: loading, saving with its backup and the
// placeholders expanded, "modified" as the text view answers it, the reload
// question, and the language's templates.
#include "editors/source/model/kosrcdocument.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <filesystem>

#include "components/koresource.h"
#include "editors/source/model/kosrcsettings.h"
#include "editors/source/model/kosrcstrings.h"
#include "support/textfile.h"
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
