// Variable sections of a variable file: every variable named in [Variable]
// reads, joins a table, checks, reports and moves without fault; what a
// variable and its colour table write reads back the same; a "{{Colors:"
// block anywhere in the text pastes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "editors/common/koinifile.h"
#include "editors/variables/model/kocolortable.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovariabletable.h"
#include "editors/variables/model/kovarstrings.h"

namespace {

using namespace Kovra;
using namespace KoVarEdt;

constexpr int kMaxVariables = 16;
constexpr int kMaxMoved = 4;

// What the variable writes reads back as the same variable (a direction the
// type does not allow, written as 0, reads back as ACT).
void RoundTrip(KoVariable& v) {
    KoMemIniFile out("");
    if (!v.WriteIni(&out)) abort();
    KoVariable back;
    if (!back.ReadIni(&out, v.GetSectionName())) abort();
    if (back.GetName() != v.GetName() || back.GetId() != v.GetId() || back.GetType() != v.GetType() ||
        (v.GetDirection() != 0 && back.GetDirection() != v.GetDirection()) || back.GetRecord() != v.GetRecord() ||
        back.GetColoring() != v.GetColoring())
        abort();
    if (v.GetDataWordCount() > 0 && back.GetDataWord() != v.GetDataWord()) abort();
}

// The colour keys, once written, read back and write the same text.
void ColorRoundTrip(const KoMemIniFile& ini, const std::string& section) {
    KoColorTable first;
    first.ReadIni(&ini, section);
    KoMemIniFile a("");
    if (!first.WriteIni(&a, "V")) abort();
    KoColorTable second;
    second.ReadIni(&a, "V");
    KoMemIniFile b("");
    second.WriteIni(&b, "V");
    KoColorTable third;
    third.ReadIni(&b, "V");
    KoMemIniFile c("");
    third.WriteIni(&c, "V");
    if (b.FormatIniText() != c.FormatIniText()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool strings = (KoInstallVarModelStrings(), true);
    (void)strings;
    const std::string text(reinterpret_cast<const char*>(data), size);
    KoMemIniFile ini("");
    ini.ParseIniText(text);
    KoVariableTable table;
    table.ReadIni(&ini);
    table.SetTerminalClass(size % 2 ? 8 : 16);
    KoStringList keys;
    ini.ReadSection("Variable", &keys);
    int count = 0;
    for (const auto& key : keys) {
        if (++count > kMaxVariables) break;
        auto v = std::make_unique<KoVariable>();
        if (!v->ReadIni(&ini, key.text)) continue;
        ColorRoundTrip(ini, key.text);
        if (KoColorTable* colors = v->GetColorTable()) colors->ReadIni(&ini, key.text);
        if (KoParams* params = v->GetParams()) params->ReadIni(&ini, key.text);
        RoundTrip(*v);
        table.AddVariable(std::move(v));
    }
    KoStringList lines;
    int moved = 0;
    for (KoVariable* v : table.InDataBlockOrder()) {
        v->Check(&lines);
        v->GetPrintLines(&lines);
        KoDbItem item(*v);
        table.GetOverlapping(item, &lines, v);
        table.GetDataWordPrintLines(item, &lines);
        if (++moved > kMaxMoved) continue;
        table.MoveUp(v, nullptr);
        table.MoveDown(v, nullptr);
    }
    // Colour blocks of the clipboard, wherever they start.
    KoStringList clip;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        clip.Add(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    KoColorTable colors;
    for (int i = 0; i < clip.Count(); ++i) {
        const int used = colors.PasteLines(&clip, i);
        if (used < 0 || used > clip.Count() - i) abort();
    }
    return 0;
}
