// narv32 starts without Qt in batch mode and loads its window module only
// when a window opens: the libraries the program names, and those the loader
// opens in batch builds (also the sample project's) and in a window run.
#include <elf.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/textfile.h"
#include "tests/editors/common/qt/spawnprogram.h"
#include "tests/kit/tempdir.h"

namespace fs = std::filesystem;

namespace {

// The libraries an ELF program names (its DT_NEEDED entries).
std::vector<std::string> NeededLibraries(const std::string& program) {
    std::string image;
    std::vector<std::string> needed;
    // A file that cannot be read, or one shorter than a 64-bit ELF header, yields an empty list,
    // which ProgramNamesNoQt reports as a failure.
    if (!KoReadWholeFile(program, image) || image.size() < sizeof(Elf64_Ehdr)) return needed;
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(image.data());
    // Only 64-bit ELF images are parsed; any other file gives an empty list.
    if (image.compare(0, SELFMAG, ELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64) return needed;
    const size_t count = header->e_shnum;
    // The whole section header table must lie inside the image before it is cast and indexed.
    if (header->e_shoff + count * sizeof(Elf64_Shdr) > image.size()) return needed;
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(image.data() + header->e_shoff);
    for (size_t i = 0; i < count; ++i) {
        const Elf64_Shdr& dynamic = sections[i];
        // A dynamic section names its string table through sh_link; a link outside the table skips
        // the section instead of indexing past it.
        if (dynamic.sh_type != SHT_DYNAMIC || dynamic.sh_link >= count) continue;
        const Elf64_Shdr& strings = sections[dynamic.sh_link];
        // Both sections must fit inside the image, so the entry reads and the name pointers below
        // stay within it.
        if (dynamic.sh_offset + dynamic.sh_size > image.size() ||
            strings.sh_offset + strings.sh_size > image.size())
            continue;
        const auto* entries = reinterpret_cast<const Elf64_Dyn*>(image.data() + dynamic.sh_offset);
        // The d_val < sh_size check keeps each name's start inside the string table. The name is
        // read up to the first zero byte, at the latest the one c_str() places after the image.
        for (size_t k = 0; k < dynamic.sh_size / sizeof(Elf64_Dyn); ++k)
            if (entries[k].d_tag == DT_NEEDED && entries[k].d_un.d_val < strings.sh_size)
                needed.emplace_back(image.c_str() + strings.sh_offset + entries[k].d_un.d_val);
    }
    return needed;
}

// Runs narv32 with `args` and the loader's report of the files it opens
// written to `report`.*; its exit code, -1 when it did not end normally.
int RunNarv(const std::vector<std::string>& args, const std::string& report,
            std::vector<std::string> settings = {}) {
    // LD_DEBUG=files makes the dynamic loader log every library it opens, and LD_DEBUG_OUTPUT
    // sends that log to files named from `report`. These two are appended after any settings the
    // caller passed.
    settings.insert(settings.end(), {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + report});
    // The fourth argument names the `report`.err file, whose text the tests print when the exit
    // code is wrong.
    const pid_t pid = kotest::SpawnProgram(KO_NARV32, args, settings, report + ".err");
    int status = 0;
    // A failed spawn, a failed wait or a run ended by a signal all give -1, which never equals the
    // 0 the tests expect.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Whether a line of `text` holds `first` and, after it, `second`.
bool LineWith(const std::string& text, const std::string& first, const std::string& second) {
    for (const std::string& line : KoSplitLines(text)) {
        const size_t at = line.find(first);
        // `second` is searched only after the end of `first`, so it counts only when it appears
        // later on the same line.
        if (at != std::string::npos && line.find(second, at + first.size()) != std::string::npos) return true;
    }
    return false;
}

// The loader's reports of one run (LD_DEBUG_OUTPUT adds the process id).
std::string LoaderReport(const std::string& report) {
    std::string all;
    const fs::path path(report);
    // Every file in the report's folder whose name starts with the report's name and a dot is
    // joined, except the .err capture, so reports carrying different process ids are all included.
    for (const auto& entry : fs::directory_iterator(path.parent_path())) {
        const std::string name = entry.path().filename().string();
        std::string text;
        if (name.rfind(path.filename().string() + ".", 0) == 0 && name.find(".err") == std::string::npos &&
            KoReadWholeFile(entry.path().string(), text))
            all += text;
    }
    return all;
}

// Each test gets its own temporary folder holding a copy of the shell project fixture, where the
// runs write their logs and loader reports.
class NarvModule : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty path means no temporary folder exists; the assertion stops the test before
        // anything is copied.
        ASSERT_FALSE(temp_.path().empty());
        fs::copy(std::string(KO_FIXTURES) + "/shell/project", temp_.path(), fs::copy_options::recursive);
    }
    const KoTempDir temp_;
};

TEST_F(NarvModule, ProgramNamesNoQt) {
    const std::vector<std::string> needed = NeededLibraries(KO_NARV32);
    // The loop below passes on an empty list, so an empty list is checked as a failure on its own.
    EXPECT_FALSE(needed.empty());
    for (const std::string& library : needed)
        EXPECT_EQ(library.find("Qt"), std::string::npos) << library;
}

TEST_F(NarvModule, BatchBuildLoadsNoQt) {
    const std::string report = temp_ / "batch.ld";
    EXPECT_EQ(RunNarv({"-visible=false", "-path=" + temp_.path(), "-make=ok.mak"}, report), 0)
        << temp_.Read("batch.ld.err");
    const std::string loaded = LoaderReport(report);
    // The loader must have listed some file, which proves LD_DEBUG took effect; only then does the
    // missing "libQt6" mean that Qt was not loaded.
    EXPECT_NE(loaded.find("file="), std::string::npos) << "the loader listed no library";
    EXPECT_EQ(loaded.find("libQt6"), std::string::npos);
    EXPECT_TRUE(temp_.Exists("message.log"));
}

TEST_F(NarvModule, SampleBuildLoadsNoQt) {
    const std::string sample = temp_ / "sample";
    // The sample is copied into the temporary folder, so its build output and message.log land
    // there and not in the examples tree.
    fs::copy(std::string(KO_EXAMPLES) + "/demo", sample, fs::copy_options::recursive);
    const std::string report = temp_ / "sample.ld";
    EXPECT_EQ(RunNarv({"-visible=false", "-path=" + sample, "-make=demo.mak"}, report), 0)
        << temp_.Read("sample/message.log");
    std::error_code ec;
    EXPECT_GT(fs::file_size(sample + "/out/demo.bin", ec), 0u);
    EXPECT_EQ(LoaderReport(report).find("libQt6"), std::string::npos);
}

TEST_F(NarvModule, WindowLoadsTheModuleAndShows) {
    const std::string report = temp_ / "window.ld";
    // The offscreen platform lets the window open without a display. HOME and XDG_CONFIG_HOME keep
    // settings inside the temporary folder, and NARV32_TEST_GRAB names the file whose PNG
    // signature is checked below.
    const std::vector<std::string> settings{
        "QT_QPA_PLATFORM=offscreen", "NARV32_TEST_GRAB=" + (temp_ / "window.png"), "HOME=" + (temp_ / "home"),
        "XDG_CONFIG_HOME=" + (temp_ / "home/config")};
    EXPECT_EQ(RunNarv({"-path=" + temp_.path(), "-make=ok.mak"}, report, settings), 0)
        << temp_.Read("window.ld.err");
    const std::string loaded = LoaderReport(report);
    // The window module must appear on a "file=" line of the loader report, since a batch build
    // never loads it.
    EXPECT_TRUE(LineWith(loaded, "file=", "libnarvwindow")) << "the window module was not loaded";
    EXPECT_NE(loaded.find("file=libQt6Widgets"), std::string::npos) << "the window run loaded no Qt widgets";
    EXPECT_EQ(temp_.Read("window.png").substr(0, 4), "\x89PNG");
    EXPECT_TRUE(temp_.Exists("message.log")) << "the window run built nothing";
}

}  // namespace
