// The colour change table: rising limits, the keys of the variable's
// section and the "{{Colors:" clipboard block.
#include "editors/variables/model/kocolortable.h"

#include <gtest/gtest.h>

#include "editors/common/koinifile.h"
#include "editors/variables/model/kovariable.h"
#include "tests/editors/variables/varproject.h"

namespace {

using namespace Kovra;
using namespace KoVarEdt;
using kotest::kBina;
using kotest::VarProject;

KoStringList LinesOf(const std::vector<std::string>& texts) {
    KoStringList lines;
    for (const auto& t : texts)
        lines.Add(t);
    return lines;
}

TEST(ColorTable, LimitsRiseFromTheVariablesLowestValue) {
    KoVariable v;
    v.SetType(kBina);  // lowest 0, highest 4294967295
    KoColorTable& table = *v.GetColorTable();
    EXPECT_EQ(table.GetRange(0), 0);
    EXPECT_EQ(table.GetRange(5), 4294967295.0);
    EXPECT_FALSE(table.SetRange(1, 0));
    EXPECT_TRUE(table.SetRange(1, 10));
    EXPECT_FALSE(table.SetRange(2, 5));
    EXPECT_TRUE(table.SetRange(2, 20));
    EXPECT_FALSE(table.SetRange(0, -5));  // the variable's own
    EXPECT_FALSE(table.SetRange(5, 1e12));
    EXPECT_FALSE(table.SetRange(6, 100));
    EXPECT_FALSE(table.SetRange(-1, 100));
    EXPECT_EQ(table.GetRange(6), 0);
    EXPECT_EQ(table.GetTxtColor(5), 0);
    EXPECT_EQ(table.GetBkgndColor(0), 1);
    EXPECT_FALSE(table.SetBkgndColor(5, 3));
    EXPECT_FALSE(table.SetTxtColor(-1, 3));
    EXPECT_TRUE(table.SetTxtColor(4, 3));
    EXPECT_EQ(table.GetTxtColor(4), 3);

    // Without a variable every limit is the table's own, and what is set lasts.
    KoColorTable free;
    EXPECT_TRUE(free.SetRange(0, -5));
    EXPECT_TRUE(free.SetRange(5, 1));
    EXPECT_TRUE(free.SetTxtColor(0, 7));
    EXPECT_EQ(free.GetRange(0), -5);
    EXPECT_EQ(free.GetTxtColor(0), 7);
}

TEST(ColorTable, WritesTheRisingLimitsAndTheirColourPairs) {
    KoMemIniFile ini("");
    ini.ParseIniText("[Variable1]\nRange3=7\nRange4=9\nTxtColor3=1\nBkgndColor3=1\nTxtColor4=2\nBkgndColor4=2\n");
    KoVariable v;
    v.SetType(kBina);
    KoColorTable& table = *v.GetColorTable();
    ASSERT_TRUE(table.SetRange(1, 10));
    ASSERT_TRUE(table.SetRange(2, 2.5e6));
    for (int i = 0; i < 5; ++i) {
        table.SetTxtColor(i, 10 + i);
        table.SetBkgndColor(i, 20 + i);
    }
    ASSERT_TRUE(table.WriteIni(&ini, "Variable1"));
    EXPECT_EQ(kotest::SectionText(ini, "Variable1"),
              "Range1=10|Range2=2500000|TxtColor0=10|BkgndColor0=20|TxtColor1=11|BkgndColor1=21|TxtColor2=12|"
              "BkgndColor2=22");
    EXPECT_FALSE(table.WriteIni(&ini, ""));
    EXPECT_FALSE(table.WriteIni(nullptr, "Variable1"));

    // Read back: the same limits and the pairs that belong to them.
    KoColorTable back(nullptr);
    back.ReadIni(&ini, "Variable1");
    EXPECT_TRUE(back.IsLoaded());
    EXPECT_EQ(back.GetRange(1), 10);
    EXPECT_EQ(back.GetRange(2), 2.5e6);
    EXPECT_EQ(back.GetRange(3), 0);
    EXPECT_EQ(back.GetTxtColor(2), 12);
    EXPECT_EQ(back.GetBkgndColor(2), 22);
    EXPECT_EQ(back.GetTxtColor(3), 0);
    EXPECT_EQ(back.GetBkgndColor(3), 1);

    // No limit: only colour pair 0, which reads back.
    KoMemIniFile plain("");
    KoVariable w;
    w.SetType(kBina);
    w.GetColorTable()->SetTxtColor(0, 5);
    ASSERT_TRUE(w.GetColorTable()->WriteIni(&plain, "Variable2"));
    EXPECT_EQ(kotest::SectionText(plain, "Variable2"), "TxtColor0=5|BkgndColor0=1");
    KoColorTable again;
    again.ReadIni(&plain, "Variable2");
    EXPECT_EQ(again.GetTxtColor(0), 5);
}

TEST(ColorTable, ReadingStopsAtTheFirstGap) {
    struct Case {
        const char* keys;
        double range1;
        double range2;
        int txt0;
        int txt1;
    };
    const Case cases[] = {
        // Range1 missing: nothing after it, colour pair 0 only.
        {"Range2=5\nTxtColor0=3\nBkgndColor0=4\nTxtColor1=6\n", 0, 0, 3, 0},
        // A decimal comma reads as well; a limit that does not rise ends the limits.
        {"Range1=2,5\nRange2=1\nTxtColor0=3\nBkgndColor0=4\nTxtColor1=6\nBkgndColor1=7\n", 2.5, 0, 3, 6},
        // Not a number: 0, refused as a limit; a colour that is no number is 0.
        {"Range1=abc\nTxtColor0=x\nBkgndColor0=4\n", 0, 0, 0, 0},
        // A missing background colour ends the colours.
        {"Range1=1.5\nTxtColor0=3\nTxtColor1=6\nBkgndColor1=7\n", 1.5, 0, 3, 0},
    };
    for (const Case& c : cases) {
        KoMemIniFile ini("");
        ini.ParseIniText(std::string("[V]\n") + c.keys);
        KoColorTable table;
        table.ReadIni(&ini, "V");
        EXPECT_EQ(table.GetRange(1), c.range1) << c.keys;
        EXPECT_EQ(table.GetRange(2), c.range2) << c.keys;
        EXPECT_EQ(table.GetTxtColor(0), c.txt0) << c.keys;
        EXPECT_EQ(table.GetTxtColor(1), c.txt1) << c.keys;
    }
}

TEST(ColorTable, ClipboardBlockRoundTrip) {
    KoVariable v;
    v.SetType(kBina);
    KoColorTable& table = *v.GetColorTable();
    ASSERT_TRUE(table.SetRange(1, 10));
    ASSERT_TRUE(table.SetRange(2, 20.25));
    for (int i = 0; i < 5; ++i) {
        table.SetTxtColor(i, i);
        table.SetBkgndColor(i, 15 - i);
    }
    KoStringList lines;
    lines.Add("before");
    table.CopyLines(&lines, kOwnClipFormat);
    table.CopyLines(&lines, 1);  // another format: nothing
    const std::vector<std::string> expected = {"before", "{{Colors:", "0", "10", "20.25", "0", "0", "4294967295",
                                               "0", "1", "2", "3", "4", "15", "14", "13", "12", "11", "Colors}}"};
    ASSERT_EQ(lines.Count(), static_cast<int>(expected.size()));
    for (int i = 0; i < lines.Count(); ++i)
        EXPECT_EQ(lines[i], expected[static_cast<size_t>(i)]) << i;

    KoVariable w;
    w.SetType(kBina);
    EXPECT_EQ(w.GetColorTable()->PasteLines(&lines, 1), 18);
    EXPECT_EQ(w.GetColorTable()->GetRange(2), 20.25);
    EXPECT_EQ(w.GetColorTable()->GetTxtColor(3), 3);
    EXPECT_EQ(w.GetColorTable()->GetBkgndColor(4), 11);
    EXPECT_EQ(w.GetColorTable()->PasteLines(&lines, 0), 0);
    EXPECT_EQ(w.GetColorTable()->PasteLines(&lines, 19), 0);
    EXPECT_EQ(w.GetColorTable()->PasteLines(&lines, -1), 0);
    EXPECT_EQ(w.GetColorTable()->PasteLines(nullptr, 0), 0);
}

TEST(ColorTable, PastingAShortOrOpenBlock) {
    // Cut after four values: the lines up to and including the end line.
    const KoStringList cut = LinesOf({"{{Colors:", "0", "7", "9", "5", "Colors}}", "next"});
    KoColorTable table;
    EXPECT_EQ(table.PasteLines(&cut, 0), 6);
    EXPECT_EQ(table.GetRange(1), 7);
    EXPECT_EQ(table.GetRange(2), 9);
    EXPECT_EQ(table.GetRange(3), 0);  // 5 does not rise above 9
    // Without an end line: to the end of the lines, values past 16 passed over.
    std::vector<std::string> open = {"x", "{{Colors:"};
    for (int i = 0; i < 20; ++i)
        open.push_back(std::to_string(i + 1));
    const KoStringList openLines = LinesOf(open);
    EXPECT_EQ(table.PasteLines(&openLines, 1), 21);
    EXPECT_EQ(table.GetRange(5), 6);
    EXPECT_EQ(table.GetBkgndColor(4), 16);
}

// A table with a variable of a project reads its section when first used,
// and a pasted block replaces the stored values one by one.
TEST(ColorTable, LoadsTheStoredValuesLazily) {
    VarProject p;
    p.dir.Write("plant.kvf", "[Variable3]\nType=4\nRange1=100\nRange2=200\nTxtColor0=1\nBkgndColor0=2\n"
                             "TxtColor1=3\nBkgndColor1=4\nTxtColor2=5\nBkgndColor2=6\n");
    KoVariable* v = p.Add(nullptr, "V", kBina, 100, 3);
    KoColorTable& table = *v->GetColorTable();
    EXPECT_FALSE(table.IsLoaded());
    EXPECT_EQ(table.GetRange(2), 200);
    EXPECT_TRUE(table.IsLoaded());
    EXPECT_EQ(table.GetBkgndColor(2), 6);

    const KoStringList block = LinesOf({"{{Colors:", "0", "50", "Colors}}"});
    EXPECT_EQ(table.PasteLines(&block, 0), 4);
    EXPECT_EQ(table.GetRange(1), 50);
    EXPECT_EQ(table.GetRange(2), 200);  // stored
    EXPECT_EQ(table.GetTxtColor(1), 3);
}

}  // namespace
