// A linker test: a fresh working folder, a linker on the default lists and
// short ways to link 16-bit or 8-bit images and look at the items.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/kit/tempdir.h"
#include "tests/link/linktestmodules.h"
#include "toolchain/link/kolinker.h"
#include "toolchain/link/linkrun.h"

class LinkTest : public ::testing::Test {
protected:
    // Link with the image out.bin, switches as named.
    void Link16(const char* def = nullptr, bool useDefinitionFile = false) {
        linker.Link("out.bin", def, "out.crf", useDefinitionFile, true, false, false, true);
    }
    void Link8(bool comments = true, const char* def = nullptr) {
        linker.Link("out.bin", def, "out.crf", false, false, false, false, comments);
    }

    KoLinkRun& Run() { return linker.Run(); }
    KoItemTable& Table() { return linker.Run().table; }
    KoLinkItem* Item(const std::string& name) { return Table().FindName(name); }
    KoFileItem* Module(const std::string& name) { return Table().FindModule(name); }
    // The bytes of an item's data in the scratch file.
    std::string DataOf(const KoLinkItem& item) {
        std::string bytes(item.dataLength, '\0');
        if (!Run().temp.Read(item.dataPosition, item.dataLength, reinterpret_cast<unsigned char*>(bytes.data())))
            return "<unreadable>";
        return bytes;
    }

    KoTempDir dir;
    kotest::ScopedWorkDir cwd{dir.path()};
    KoLinker linker{nullptr, nullptr};
};
