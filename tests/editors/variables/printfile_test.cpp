// Where a printout goes when the printer writes PDF files and names none,
// and how the editor knows a printout of its own.
#include <gtest/gtest.h>

#include <string>

#include "editors/variables/model/kovarprintfile.h"

namespace {

using namespace KoVarEdt;

TEST(PrintoutFile, BesideTheProjectWithItsName) {
    const struct {
        const char* varFile;
        const char* pdf;
    } cases[] = {
        {"/p/plant.kvf", "/p/plant.pdf"},
        {"/p/plant", "/p/plant.pdf"},
        {"/p.d/plant", "/p.d/plant.pdf"},  // a dot in the folder is no extension
        {"/p/a.b.kvf", "/p/a.b.pdf"},
        {"untitled.kvf", "untitled.pdf"},  // a new document: the working folder
        {"", "untitled.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintoutFileName(c.varFile), c.pdf) << c.varFile;
}

TEST(PrintoutFile, OwnPrintoutsNameTheEditorAsCreator) {
    const std::string creator = "KOVRA Variable Editor";
    EXPECT_EQ(PdfTextString("a(b)\\"), std::string("(\xfe\xff\0a\0\\(\0b\0\\)\0\\\\)", 17));
    const std::string own = "%PDF-1.4\n1 0 obj\n<<\n/Creator " + PdfTextString(creator) + "\n>>\n";
    EXPECT_TRUE(IsOwnPrintout(own, creator));
    const struct {
        std::string bytes;
        const char* why;
    } others[] = {
        {"my notes", "no PDF"},
        {"%PDF-1.4\n/Creator " + PdfTextString("Writer"), "another creator"},
        {"%PDF-1.4\n/Producer " + PdfTextString(creator), "the name elsewhere"},
        {"%PDF-1.4\n/Creator (" + creator + ")", "not as a printout writes it"},
        {"/Creator " + PdfTextString(creator), "no PDF header"},
        {"", "empty"},
    };
    for (const auto& c : others)
        EXPECT_FALSE(IsOwnPrintout(c.bytes, creator)) << c.why;
    EXPECT_FALSE(IsOwnPrintout(own, ""));
}

}  // namespace
