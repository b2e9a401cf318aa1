/*
 * Tests the identifier wizard's model: the type names and their kind numbers, reading a type's
 * identifiers from a definition file, and pasting one into an editor through KoSrcInsertPort,
 * faked here to record each text.
 */
#include "editors/source/model/kosrcwizard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kit/tempdir.h"

namespace {

using namespace KoSrcEdt;
using Names = std::vector<std::string>;

class FakeEditor : public KoSrcInsertPort {
public:
    bool InsertText(const std::string& text) override {
        inserted.push_back(text);
        return true;
    }
    Names inserted;
};

TEST(SourceWizard, TypesAndKinds) {
    EXPECT_EQ(IdentifierTypes(), (Names{"Screen", "Variable", "Message", "Font", "Bitmap", "Palette"}));
    // Kinds count from 1 in the list's order; names match case-sensitively, and any other gives 0.
    EXPECT_EQ(IdentifierTypeKind("Screen"), 1);
    EXPECT_EQ(IdentifierTypeKind("Bitmap"), 5);
    EXPECT_EQ(IdentifierTypeKind("Palette"), 6);
    EXPECT_EQ(IdentifierTypeKind("bitmap"), 0);
    EXPECT_EQ(IdentifierTypeKind("Task"), 0);
}

TEST(SourceWizard, IdentifiersOfAType) {
    KoTempDir dir;
    dir.Write("demo.def", "[Screen]\nMain=1\n\n[Palette]\nWarm=1\nCold=x\n");
    // Keys come in file order whatever their values; a missing section gives an empty list, while
    // a missing file or an unlisted type gives nullopt.
    EXPECT_EQ(IdentifiersOfType(dir / "demo.def", "Palette"), (Names{"Warm", "Cold"}));
    EXPECT_EQ(IdentifiersOfType(dir / "demo.def", "Screen"), (Names{"Main"}));
    EXPECT_EQ(IdentifiersOfType(dir / "demo.def", "Font"), Names{});
    EXPECT_EQ(IdentifiersOfType(dir / "gone.def", "Screen"), std::nullopt);
    EXPECT_EQ(IdentifiersOfType(dir / "demo.def", "Task"), std::nullopt);
}

TEST(SourceWizard, PasteGoesThroughThePort) {
    FakeEditor editor;
    EXPECT_TRUE(PasteIdentifier(editor, "Warm"));
    // An empty name is refused and never reaches the port.
    EXPECT_FALSE(PasteIdentifier(editor, ""));
    EXPECT_EQ(editor.inserted, (Names{"Warm"}));
}

}  // namespace
