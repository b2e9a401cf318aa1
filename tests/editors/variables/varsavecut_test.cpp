// A save cut off at any moment (a crash, a kill, a power cut) leaves the
// project's variable, text-list and definition files each the old or the
// saved version, and the three all old or all saved: only the instant of
// putting them in place, one right after the other, may part them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editors/common/koinifile.h"
#include "editors/variables/model/kovardocument.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovartreerules.h"
#include "tests/editors/variables/testvarview.h"
#include "tests/kit/renamecut.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace KoVarEdt;
using kotest::KoCutRun;
using kotest::KoRunCut;
using kotest::TestVarView;

const char* const kDef = "; hand-made\n[Screen]\nMain=1\n[UseVariable]\nMain=Variable1\n";
const char* const kVars =
    "[Default]\nVersion=1.0\nVarLastId=2\n\n[Group]\nVersion=1.0\nGroup0=Drives\n\n"
    "[Variable]\nVersion=1.0\nVariable1=Speed\nVariable2=Level\n\n"
    "[Variable1]\nGroup=Group0\nDataword=100\nIO=32\nRecord=0\nColoring=0\nType=0\n\n"
    "[Variable2]\nGroup=Group0\nDataword=101\nIO=32\nRecord=0\nColoring=0\nType=1\nParam0=6\n\n";
// Two lists in two groups: the lists' Group keys tell them apart.
const char* const kTexts =
    "[Default]\nLastTxtLstId=5\nHighestTxtLstId=255\n\n[Group]\nGroup0=Pumps\nGroup1=Valves\n\n"
    "[Textlist]\nTextlist4=Modes\nTextlist5=States\n\n"
    "[Textlist4]\nGroup=Group0\nAuto=0\n0=Manual\n1=Auto\n\n"
    "[Textlist5]\nGroup=Group1\nAuto=0\n0=Open\n1=Shut\n\n";

enum class Edit { kNone, kSome };

struct Case {
    const char* name;
    Edit edit;
    bool saveAs;  // onto the project "copy" that is there already
};

// The project "plant" in a folder of its own, opened, with the case's edits.
struct CutProject {
    explicit CutProject(const Case& c) : saveAs(c.saveAs) {
        dir.Write("plant.def", kDef);
        dir.Write("plant.kvf", kVars);
        dir.Write("plant.ktf", kTexts);
        if (saveAs) {
            dir.Write("copy.def", "[Screen]\nOther=1\n");
            dir.Write("copy.kvf", "[Default]\nVarLastId=0\n");
            dir.Write("copy.ktf", "[Textlist]\nTextlist9=Other\n\n[Textlist9]\n0=X\n");
        }
        opened = doc.OpenFile(dir / "plant.kvf", true);
        // The window has shown both lists: they are held in memory.
        opened = opened && doc.GetTextTable().GetList(4) && doc.GetTextTable().GetList(5);
        if (opened && c.edit == Edit::kSome) MakeEdits();
    }

    // A changed text, a deleted variable and a new one.
    void MakeEdits() {
        KoTextList* list = doc.GetTextTable().GetList(4);
        opened = list && doc.DeleteTreeNode(FindVariableNode(&doc.Groups(), "Level"));
        if (!opened) return;
        list->SetText(2, "Remote");
        auto fresh = std::make_unique<KoVariable>();
        fresh->SetType(0);
        fresh->SetName("Fresh");
        fresh->SetDataWord(110, false);
        KoVariable* added = doc.GetVariableTable().AddVariable(std::move(fresh));
        opened = added != nullptr;
        if (!opened) return;
        doc.Groups().Add(doc.Groups().Root()->FirstChild(), "Fresh", kNodeVariable)->SetVariable(added);
        opened = doc.PushUndo(doc.NewUndoItem(Kovra::kUndoInsert));
    }

    bool Save() {
        if (!saveAs) return doc.SaveFile(dir / "plant.kvf", true);
        view.saveNames = {dir / "copy.kvf"};
        return doc.FileSaveAs();
    }

    // The files the save writes.
    std::vector<std::string> Targets() const {
        const std::string stem = saveAs ? "copy" : "plant";
        return {dir / (stem + ".kvf"), dir / (stem + ".ktf"), dir / (stem + ".def")};
    }
    std::vector<std::string> Contents() const {
        std::vector<std::string> out;
        for (const std::string& file : Targets()) {
            std::string bytes;
            out.push_back(KoReadWholeFile(file, bytes) ? bytes : "<none>");
        }
        return out;
    }

    bool saveAs;
    KoTempDir dir;
    TestVarView view;
    KoVarDocument doc{&view};
    bool opened = false;
};

class VarSaveCut : public testing::TestWithParam<Case> {};

TEST_P(VarSaveCut, EveryFileIsOldOrSavedAndAllAgree) {
    // The whole save, once: the saved versions and the renames it makes.
    std::vector<std::string> old;
    std::vector<std::string> saved;
    std::vector<std::string> targets;
    KoCutRun whole;
    {
        CutProject p(GetParam());
        ASSERT_TRUE(p.opened);
        old = p.Contents();
        whole = KoRunCut(-1, [&] { return p.Save(); });
        ASSERT_TRUE(whole.succeeded);
        saved = p.Contents();
        targets = p.Targets();
        // The lists keep their groups.
        const KoMemIniFile texts(targets[1]);
        EXPECT_EQ(texts.ReadString("Textlist4", "Group", "-"), "Group0");
        EXPECT_EQ(texts.ReadString("Textlist5", "Group", "-"), "Group1");
    }

    // Each file of the project takes its new version once, and the three
    // right after one another.
    std::vector<size_t> placed;
    for (size_t i = 0; i < whole.renamed.size(); ++i) {
        for (const std::string& target : targets)
            if (whole.renamed[i] == target) placed.push_back(i);
    }
    ASSERT_FALSE(placed.empty());
    EXPECT_LE(placed.size(), targets.size());
    EXPECT_EQ(placed.back() - placed.front() + 1, placed.size()) << "renames between the project's files";

    // Cut before each rename in turn, and after the last.
    for (size_t cut = 0; cut <= whole.renamed.size(); ++cut) {
        SCOPED_TRACE("cut before rename " + std::to_string(cut));
        CutProject p(GetParam());
        ASSERT_TRUE(p.opened);
        const bool last = cut == whole.renamed.size();
        const KoCutRun run = KoRunCut(last ? -1 : static_cast<long>(cut), [&] { return p.Save(); });
        EXPECT_EQ(run.killed, !last);
        const std::vector<std::string> now = p.Contents();
        size_t newOnes = 0;
        for (size_t i = 0; i < targets.size(); ++i) {
            const bool isOld = now[i] == old[i];
            const bool isSaved = now[i] == saved[i];
            EXPECT_TRUE(isOld || isSaved) << targets[i] << " holds:\n" << now[i];
            if (isSaved && !isOld) ++newOnes;
        }
        // Parted only while they are put in place.
        const bool putting = cut > placed.front() && cut <= placed.back();
        if (!putting) {
            EXPECT_TRUE(now == old || now == saved) << newOnes << " of the files are new";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, VarSaveCut,
                         testing::Values(Case{"SaveWithoutEdits", Edit::kNone, false},
                                         Case{"SaveWithEdits", Edit::kSome, false},
                                         Case{"SaveAsOverAnotherProject", Edit::kSome, true}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
