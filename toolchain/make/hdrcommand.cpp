// "$(HDR)": the generated header that declares the identifiers of the
// project definition file for NARV-C sources.
#include <string>
#include <vector>

#include "support/filenames.h"
#include "support/inidocument.h"
#include "support/messages.h"
#include "support/textfile.h"
#include "toolchain/link/reportheader.h"
#include "toolchain/make/komake.h"
#include "toolchain/make/makecommands.h"
#include "toolchain/make/maketools.h"

namespace {

// The sections whose keys the header declares, in order, with their type words.
struct KoHeaderSection {
    const char* section;
    const char* type;
};
constexpr KoHeaderSection kHeaderSections[] = {
    {"Variable", "__variable"}, {"Bitmap", "__bitmap"},   {"Font", "__font"},
    {"Screen", "__screen"},     {"Message", "__message"},
};

// The fixed head around the maker's notice; the file names itself narv.kch
// whatever it is called.
constexpr const char kHeaderHeadTop[] =
    "#if !defined(__narv_h)\n"
    "#define __narv_h\n"
    "\n"
    "/*******************************************************************************\n"
    "* Projekt NARV\n"
    "* KOVRA Velmor GmbH\n"
    "* ";
constexpr const char kHeaderHeadBottom[] =
    "\n"
    "*\n"
    "* SUBSYSTEM:    Definitionen f\xfcr Projekt und NARV-Bibliotheken\n"
    "* DATEI:        narv.kch\n"
    "*\n"
    "*******************************************************************************/\n"
    "\n"
    "#if !defined( __NARVALL_H )\n"
    "#  include <narvall.kch>\n"
    "#endif\n"
    "\n"
    "#pragma hdrstop\n"
    "\n";

// The header's text for the definition file's text `definition`.
std::string HeaderText(const std::string& definition) {
    std::string text = kHeaderHeadTop;
    text += kKoCopyright;
    text += kHeaderHeadBottom;
    const KoIniDocument ini(definition);
    for (const KoHeaderSection& s : kHeaderSections)
        for (const std::string& key : ini.Keys(s.section, true)) {
            if (key.empty()) continue;
            text += "extern const ";
            text += s.type;
            text += ' ';
            text += Blank2Underscore(key);
            text += ";\n";
        }
    text += "\n#endif //__narv_h\n\n/* EOF */\n";
    return text;
}

}  // namespace

// No switches; names definition file (its own extension), header file
// (default narv.kch; always the extension ".kch", from the path variable of
// sources), a third name that is ignored. A definition file that cannot be
// read is 7001, a header that cannot be written 7005; either records the
// completed header name.
void KoMakeHeaderCommand(KoMake& make, const char* text) {
    KoMakeCommand cmd;
    std::string header;
    KoMakeRunStep(
        make, text, "", 3, cmd,
        [&] {
            make.AddPathToExt(header, cmd.Arg(1) ? cmd.Arg(1) : "narv.kch", ".kcs");
            header.back() = 'h';
            const char* def = cmd.Arg(0);
            if (!def) make.Error(kMsgMakeParamCount, "$(HDR)");
            std::string definition;
            make.AddPathToExt(definition, def, def);
            make.CheckNotInput({header}, {definition});

            std::string content;
            if (!KoReadWholeFile(KoResolvePath(definition), content))
                make.Error(kMsgMakeUnreadable, definition.c_str());
            KoMakeWriteOutput(make, header.c_str(), HeaderText(content), KoDurability::kIntermediate);
        },
        [&] { make.AddErrorDst(header.c_str()); });
}
