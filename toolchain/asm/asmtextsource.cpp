// The text-list converter: each text list of a text-list file (.ktf) becomes
// a text-list block of assembler source, one TEXT line per text.
#include <string>
#include <vector>

#include "support/inilexer.h"
#include "support/koprofile.h"
#include "toolchain/asm/asmconvert.h"
#include "toolchain/asm/koasm.h"

bool KoAsm::Text(const char* source, const char* destination, bool wide) {
    const Conversion job{source, destination, wide, "Textlist", "Textlisten", "Compile", "\n;/* EOF */\n"};
    return Convert(job, [&](std::ostream& out, const std::vector<std::string>& keys) {
        const std::string file = ProfileSource();
        for (const std::string& key : keys) {
            if (!KoAsmStartsWithNoCase(key, "Textlist")) continue;
            ConvertItem(key, [&] {
                const KoProfile section(key.c_str(), file.c_str());
                const std::vector<std::string> texts = section.KeyNames();
                // A list without texts has no section to speak of: nothing is written.
                if (texts.empty()) return;
                out << key << "\tTXTLST\t#" << KoAsmLeadingInt(std::string_view(key).substr(8)) << "\n";
                for (const std::string& id : texts) {
                    if (KoIniNameEqual(id, "Group") || KoIniNameEqual(id, "Auto")) continue;
                    out << "\tTEXT Text" << id << " EQU #" << id << ", \""
                        << KoAsmQuotedText(section.GetString(id.c_str(), "")) << "\"\n";
                }
                out << key << "\tEND\n\n";
            });
        }
    });
}
