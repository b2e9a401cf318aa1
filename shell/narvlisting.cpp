#include "shell/narvlisting.h"

#include "shell/narvtemplates.h"
#include "support/filenames.h"
#include "support/koreporter.h"
#include "support/messages.h"
#include "support/textfile.h"
#include "toolchain/make/komake.h"

std::string NarvListingLine(NarvListingKind kind, const std::string& input) {
    return std::string(kind == NarvListingKind::kObject ? "$(INTERPRET) /o " : "$(INTERPRET) /b ") +
           NarvMakeWord(input);
}

std::string NarvListingPath(const std::string& input) {
    return KoResolvePath(SetExt(input.c_str(), ".txt"));
}

std::string NarvMakeListing(NarvListingKind kind, const std::string& input) {
    KoReporter reporter;
    KoGuard(reporter, {kMsgMakeNoMemory, 0}, [&] {
        KoMake make("kocmpasm.ini");
        make.Make(NarvListingLine(kind, input).c_str(), nullptr, false);
    });
    return NarvListingPath(input);
}
