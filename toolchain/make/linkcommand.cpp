// "$(LINK)" (link mode) and "$(FIRMWARE)": the linker's build steps.
#include <string>
#include <vector>

#include "support/koreporter.h"
#include "support/messages.h"
#include "toolchain/link/kolinker.h"
#include "toolchain/make/komake.h"
#include "toolchain/make/makecommands.h"
#include "toolchain/make/maketools.h"

namespace {

constexpr KoToolMessages kLinkMessages = {kMsgLinkNoMemory, 0};

// What a link reads: the modules of the list and the definition file.
std::vector<std::string> Inputs(KoMake& make, const char* list, const std::string& definition) {
    std::vector<std::string> names = KoMakeListNames(make, list);
    names.push_back(definition);
    return names;
}

// The image argument as written is what a failed link records; the image
// and the cross reference of an earlier link go to their backup names.
void RecordImage(KoMake& make, const KoMakeCommand& cmd) {
    if (!cmd.Arg(0)) return;
    std::string bin, crf;
    make.AddPathToExt(bin, cmd.Arg(0), ".bin");
    make.AddPathToExt(crf, cmd.Arg(0), ".crf");
    make.AddErrorDst(cmd.Arg(0), bin.c_str());
    if (cmd.Last("bmo") != 'b' && cmd.Last("bmo") != 'm') make.AddErrorDst(cmd.Arg(0), crf.c_str());
}

}  // namespace

// Switches /b and /m (join mode), /o (link mode, the default), /e (8-bit),
// /x (16-bit, the default), /c (cross reference), /d (definition file used),
// /i (comments), /t (reference tree); names image, modules joined by "+",
// definition file. The linker's errors are logged as they come; a failed
// link records the image argument as written.
void KoMakeLinkCommand(KoMake& make, const char* text) {
    KoMakeCommand cmd;
    KoMakeRunStep(
        make, text, "bmoexcdit", 3, cmd,
        [&] {
            const char mode = cmd.Last("bmo");
            const char* image = cmd.Arg(0);
            const bool target16 = cmd.Last("ex") != 'e';
            if (mode == 'b' || mode == 'm') {
                // Join mode: finished images of the list into the image.
                if (!image || !cmd.Arg(1)) make.Error(kMsgMakeParamCount, "Link");
                std::string bin;
                make.AddPathToExt(bin, image, ".bin");
                if (!target16)
                    make.LinkMonoBin8(bin.c_str(), cmd.Arg(1));
                else if (cmd.Has('m'))
                    make.LinkMultiBin16(bin.c_str(), cmd.Arg(1));
                else
                    make.LinkMonoBin16(bin.c_str(), cmd.Arg(1));
                return;
            }
            std::string bin, def, crf;
            make.AddPathToExt(crf, image, ".crf");
            make.AddPathToExt(def, cmd.Arg(2) ? cmd.Arg(2) : image, ".def");
            make.AddPathToExt(bin, image, ".bin");
            make.CheckNotInput({bin, cmd.Has('c') || cmd.Has('t') ? crf : std::string()},
                               Inputs(make, cmd.Arg(1), def));

            KoReporter reporter;
            KoLinker linker(KoMakeConfigName(make), nullptr);
            if (!KoGuard(reporter, kLinkMessages, [&] {
                    linker.Link(bin.c_str(), def.c_str(), crf.c_str(), cmd.Has('d'), target16, cmd.Has('c'),
                                cmd.Has('t'), cmd.Has('i'));
                })) {
                RecordImage(make, cmd);
                return;
            }
            const char* modules = cmd.Arg(1);
            if (!modules) make.Error(kMsgMakeParamCount, "Link");
            const bool linked = KoGuard(reporter, kLinkMessages, [&] {
                for (const std::string& module : KoMakeListNames(make, modules))
                    linker.ReadModule(module.c_str());
                linker.CalculateData();
                linker.FixupItems();
            });
            if (!linked) RecordImage(make, cmd);
        },
        [&] { RecordImage(make, cmd); });
}

// No switches; names firmware source, image, key file. The image is made of
// the source with ".KFI", the key is read from the key file's [Firmware]
// section. A failure records the image argument as written, or the completed
// image when none was given.
void KoMakeFirmwareCommand(KoMake& make, const char* text) {
    KoMakeCommand cmd;
    std::string image;
    const auto record = [&] { make.AddErrorDst(cmd.Arg(1) ? cmd.Arg(1) : image.c_str(), image.c_str()); };
    KoMakeRunStep(
        make, text, "", 3, cmd,
        [&] {
            const char* source = cmd.Arg(0);
            std::string key, firmware;
            make.AddPathToExt(key, cmd.Arg(2) ? cmd.Arg(2) : source, ".KEY");
            make.AddPathToExt(image, cmd.Arg(1) ? cmd.Arg(1) : source, ".bin");
            make.AddPathToExt(firmware, source, ".KFI");
            make.CheckNotInput({image}, {firmware, key});

            KoReporter reporter;
            KoLinker linker(KoMakeConfigName(make), nullptr);
            if (!KoGuard(reporter, kLinkMessages, [&] {
                    linker.Link(image.c_str(), key.c_str(), "", true, true, false, false, false);
                    linker.ReadFirmware(firmware.c_str());
                }))
                record();
        },
        record);
}
