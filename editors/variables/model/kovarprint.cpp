/*
 * Builds the print lines of the variable editor's reports and lays them out on pages.
 * BuildPrintLines writes up to three numbered sections: variables in tree order with their group,
 * screens, overlaps and text lists; screens with their variables' data words; and data words 78 to
 * 511. Lines carry kPrintTitle or kPrintHeader flags, which PlacePageBreaks later reads to insert
 * blank lines, using linesPerPage from ComputePageMetrics. While a report walks a tree, a
 * TreeWatch stops it as soon as a node is removed or the tree is cleared, and a cancel in the
 * progress stops it too.
 */
#include "editors/variables/model/kovarprint.h"

#include <algorithm>
#include <vector>

#include "components/koresource.h"
#include "components/kowaitcursor.h"
#include "editors/common/kofilepaths.h"
#include "editors/common/koinifile.h"
#include "editors/common/komuldiv.h"
#include "editors/variables/model/kotexttable.h"
#include "editors/variables/model/kovarclip.h"
#include "editors/variables/model/kovardocument.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovariabletable.h"
#include "editors/variables/model/kovarstrings.h"
#include "editors/variables/model/kovartext.h"

namespace KoVarEdt {

namespace {

using Kovra::ResLoadStr;

// Type codes that GetType is compared with to find text variables.
constexpr KOVARTYPE kTypeText = 0x8;
constexpr KOVARTYPE kTypeText16 = 0x9;
// The data words the data-block report looks at, whatever the terminal.
constexpr int32_t kReportFirstWord = 78;
constexpr int32_t kReportLastWord = 511;

// Watches a tree while a report walks it and processes events between its
// nodes: a node removed (or the tree cleared) ends the walk before it
// touches a node that is gone. The window's own observer hears everything
// as before.
class TreeWatch : public Kovra::KoTreeObserver {
public:
    // Puts itself in front of the tree's observer and keeps the previous one, to which it forwards
    // every event.
    explicit TreeWatch(KoVarTree& tree) : tree_(tree), next_(tree.Observer()) { tree_.SetObserver(this); }
    ~TreeWatch() override {
        // Restores the previous observer only if this watch is still the one installed.
        if (tree_.Observer() == this) tree_.SetObserver(next_);
    }
    TreeWatch(const TreeWatch&) = delete;
    TreeWatch& operator=(const TreeWatch&) = delete;

    bool Changed() const { return changed_; }

    void NodeInserting(Kovra::KoTreeNode* parent, int index) override {
        if (next_) next_->NodeInserting(parent, index);
    }
    void NodeInserted(Kovra::KoTreeNode* node) override {
        if (next_) next_->NodeInserted(node);
    }
    void NodeRemoving(Kovra::KoTreeNode* node) override {
        // Set before the removal is forwarded and never reset, so the walk ends at its next check.
        changed_ = true;
        if (next_) next_->NodeRemoving(node);
    }
    void NodeRemoved(Kovra::KoTreeNode* parent, int index) override {
        if (next_) next_->NodeRemoved(parent, index);
    }
    void NodeChanged(Kovra::KoTreeNode* node) override {
        if (next_) next_->NodeChanged(node);
    }
    void TreeClearing() override {
        changed_ = true;
        if (next_) next_->TreeClearing();
    }
    void TreeCleared() override {
        if (next_) next_->TreeCleared();
    }

private:
    KoVarTree& tree_;
    Kovra::KoTreeObserver* next_;
    bool changed_ = false;
};

// Whether the walk must stop: the user cancelled or the tree lost nodes.
bool Stop(KoPrintProgress& progress, const TreeWatch& watch) {
    return progress.Canceled() || watch.Changed();
}

// A reference of GetTextRefs as a number; -1 when it is none.
int RefNumber(const Kovra::KoStringList& refs, int index) {
    int32_t value = -1;
    // A missing entry or a text that is not a number gives -1, which ReferencedList refuses.
    if (index >= refs.Count() || !KoParseInt32(refs[index], value)) return -1;
    return value;
}

// The list of an id as the project holds it, read from the text-list file
// when it is stored there; never a list made for the occasion.
const KoTextList* ReferencedList(KoVarDocument& doc, int listId) {
    if (listId < 0 || listId > kMaxTextId) return nullptr;
    KoTextTable& texts = doc.GetTextTable();
    if (const KoTextList* list = texts.FindList(listId)) return list;
    const KoMemIniFile* file = texts.TextFile();
    // The list is fetched with GetList only when the file holds a section for it, so the report
    // never causes a list to be created.
    if (!file || !file->ValueExists("Textlist", TextListSectionName(listId))) return nullptr;
    return texts.GetList(listId);
}

// Adds prefix + the names wrapped under it, one line per wrapped line.
void AddNameLines(Kovra::KoStringList& lines, const std::string& prefix, const Kovra::KoStringList& names) {
    std::vector<std::string> items;
    for (const auto& name : names)
        items.push_back(name.text);
    // The indent equals the prefix length, so wrapped lines line up under the first name: with a
    // 9-character prefix the text wraps at kReportWidth - 9 and every later line starts with 9
    // blanks.
    const int indent = static_cast<int>(prefix.size());
    const std::string text = prefix + WrapIndented(KoCommaText(items), kReportWidth - indent, indent);
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        // Each wrapped line becomes its own entry in the list.
        lines.Add(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

void AddTitle(Kovra::KoStringList& lines, int& number, int textId) {
    // The title line carries kPrintTitle, numbers the sections from 1 and is followed by a blank
    // line.
    lines.Add(KoIntText(number) + ". " + ResLoadStr(textId), kPrintTitle);
    ++number;
    lines.Add("");
}

bool IsBreak(char c) {
    return c == ' ' || c == ',';
}

// One line of text wrapped into pieces (see WrapIndented).
void WrapLine(const std::string& line, size_t width, std::vector<std::string>& out) {
    size_t pos = 0;
    // Cuts pieces while the rest is wider than the width. Example: "aa, bb, cc" at width 6 cuts at
    // the blank after "aa,", giving "aa," and then "bb, cc", which fits.
    while (line.size() - pos > width) {
        size_t cut = std::string::npos;
        bool quoted = false;
        for (size_t p = pos; p < line.size(); ++p) {
            // Blanks and commas inside double quotes never break the line.
            if (line[p] == '"') quoted = !quoted;
            if (quoted || !IsBreak(line[p])) continue;
            // The line up to a blank, or up to and with a comma.
            const size_t length = line[p] == ' ' ? p - pos : p - pos + 1;
            // The last break that still fits wins; if none fits, the first break past the width is
            // used, so that piece runs over.
            if (length <= width) {
                cut = p;
            } else {
                if (cut == std::string::npos) cut = p;
                break;
            }
        }
        // Text with no break at all stays whole, however long.
        if (cut == std::string::npos) break;
        // A comma stays at the end of its line; a blank goes with the break.
        out.push_back(line.substr(pos, line[cut] == ' ' ? cut - pos : cut - pos + 1));
        pos = cut + 1;
        while (pos < line.size() && line[pos] == ' ')
            ++pos;
    }
    // The rest is added; an empty line yields one empty piece only when nothing has been collected
    // yet.
    if (pos < line.size() || out.empty()) out.push_back(line.substr(pos));
}

}  // namespace

int GetVariableScreens(KoVarDocument& doc, const KoVariable* variable, Kovra::KoStringList* names) {
    // Null arguments give 0 without touching the list.
    if (!variable || !names) return 0;
    names->Clear();
    // Only the first variable node that points to this variable is used; its screen children
    // supply the names.
    const KoVarNode* node = doc.Variables().FindFirst(
        [variable](const KoVarNode* n) { return n->Kind() == kNodeVariable && n->Variable() == variable; });
    if (!node) return 0;
    for (const KoVarNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        if (child->Kind() == kNodeScreen) names->Add(child->Text());
    }
    return names->Count();
}

void AppendVariableBlock(KoVarDocument& doc, const KoVarNode* node, Kovra::KoStringList& lines) {
    KoVariable* variable = node ? node->Variable() : nullptr;
    if (!variable) return;
    variable->GetPrintLines(&lines);
    // The group line names the node's parent, or nothing for a node without one.
    lines.Add(ResLoadStr(kStrPrintGroup) + (node->Parent() ? node->Parent()->Text() : std::string()));

    Kovra::KoStringList names;
    if (GetVariableScreens(doc, variable, &names) > 0)
        AddNameLines(lines, ResLoadStr(kStrPrintScreens), names);
    // The names list is reused for the overlapping variables found in the variable table.
    if (doc.GetVariableTable().GetOverlapping(KoDbItem(*variable), &names, variable) > 0)
        AddNameLines(lines, ResLoadStr(kStrPrintOverlap), names);

    Kovra::KoStringList refs;
    if (variable->GetTextRefs(&refs) && refs.Count() > 0) {
        lines.Add("");
        const KOVARTYPE type = variable->GetType();
        // Only text variables print a list: the 8-bit type prints the range given by references 2
        // and 3, the 16-bit type prints the whole list.
        if (type == kTypeText || type == kTypeText16) {
            if (const KoTextList* list = ReferencedList(doc, RefNumber(refs, 0))) {
                if (type == kTypeText)
                    list->PrintLines(&lines, RefNumber(refs, 2), RefNumber(refs, 3));
                else
                    list->PrintLines(&lines, -1, -1);
            }
        }
    }
    // A blank line closes each variable's block.
    lines.Add("");
}

bool PrintVariableReport(KoVarDocument& doc, Kovra::KoStringList& lines, KoPrintProgress& progress) {
    Kovra::KoWaitCursor wait;
    KoVarTree& tree = doc.Groups();
    progress.SetLabel1(ResLoadStr(kStrAction));
    progress.SetValue1(ResLoadStr(kStrReportVariables));
    progress.SetLabel2(ResLoadStr(kStrVariable));
    progress.SetProgress(0, 0, tree.Count());
    TreeWatch watch(tree);
    int index = 0;
    // index counts every node, not only variables, so progress keeps pace with tree.Count().
    for (KoVarNode* node = tree.Root(); node; node = node->Next(), ++index) {
        if (Stop(progress, watch)) return false;
        if (node->Kind() != kNodeVariable || !node->Variable()) continue;
        progress.SetValue2(node->Variable()->GetName());
        progress.SetProgress(index);
        AppendVariableBlock(doc, node, lines);
    }
    return true;
}

bool PrintScreenReport(KoVarDocument& doc, Kovra::KoStringList& lines, KoPrintProgress& progress) {
    Kovra::KoWaitCursor wait;
    KoVarTree& tree = doc.Screens();
    progress.SetLabel1(ResLoadStr(kStrAction));
    progress.SetValue1(ResLoadStr(kStrReportScreens));
    progress.SetLabel2(ResLoadStr(kStrScreen));
    progress.SetProgress(0, 0, tree.Count());
    TreeWatch watch(tree);
    int index = 0;
    for (KoVarNode* node = tree.Root(); node; node = node->Next(), ++index) {
        // Screens without children are skipped before the stop check.
        if (node->Kind() != kNodeScreen || node->Count() == 0) continue;
        if (Stop(progress, watch)) return false;
        progress.SetValue2(node->Text());
        progress.SetProgress(index);
        lines.Add(ResLoadStr(kStrScreen) + ": " + node->Text(), kPrintHeader);
        for (int i = 0; i < node->Count(); ++i) {
            if (Stop(progress, watch)) return false;
            const KoVarNode* child = node->Child(i);
            if (child->Kind() == kNodeVariable && child->Variable())
                child->Variable()->GetDataWordPrintLine(&lines);
        }
        lines.Add("");
    }
    return true;
}

bool PrintDataBlockReport(KoVarDocument& doc, Kovra::KoStringList& lines, KoPrintProgress& progress) {
    Kovra::KoWaitCursor wait;
    progress.SetLabel1(ResLoadStr(kStrAction));
    progress.SetValue1(ResLoadStr(kStrReportDataBlock));
    progress.SetLabel2(ResLoadStr(kStrDataWord));
    // Progress runs up to 512 although the words read run from 78 to 511.
    progress.SetProgress(0, 0, 512);
    Kovra::KoStringList found;
    for (int32_t word = kReportFirstWord; word <= kReportLastWord; ++word) {
        if (progress.Canceled()) return false;
        progress.SetValue2(KoIntText(word));
        progress.SetProgress(word);
        // Words without any print lines are left out of the report.
        if (!doc.GetVariableTable().GetDataWordPrintLines(KoDbItem(word, 1, -1), &found)) continue;
        lines.Add(ResLoadStr(kStrDataWord) + ": " + KoIntText(word), kPrintHeader);
        for (const auto& line : found)
            lines.Add(line.text, line.object);
        lines.Add("");
    }
    return true;
}

bool BuildPrintLines(KoVarDocument& doc, int mask, Kovra::KoStringList& lines, KoPrintProgress& progress) {
    lines.Clear();
    int number = 1;
    if (mask & kReportVariables) {
        AddTitle(lines, number, kStrReportVariables);
        // A cancel or a tree change ends the whole build with false; the lines written so far stay
        // in the list.
        if (!PrintVariableReport(doc, lines, progress)) return false;
        // Two blank lines separate one section from the next.
        if (!lines.Empty()) {
            lines.Add("");
            lines.Add("");
        }
    }
    if (mask & kReportScreens) {
        AddTitle(lines, number, kStrReportScreens);
        if (!PrintScreenReport(doc, lines, progress)) return false;
        if (!lines.Empty()) {
            lines.Add("");
            lines.Add("");
        }
    }
    if (mask & kReportDataBlock) {
        AddTitle(lines, number, kStrReportDataBlock);
        if (!PrintDataBlockReport(doc, lines, progress)) return false;
    }
    return true;
}

std::string WrapIndented(const std::string& text, int width, int indent) {
    std::vector<std::string> pieces;
    // A width below 1 counts as 1.
    const size_t columns = static_cast<size_t>(std::max(width, 1));
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        WrapLine(text.substr(start, end == std::string::npos ? std::string::npos : end - start), columns,
                 pieces);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Every piece after the first starts on a new line indented by indent blanks; a negative
    // indent counts as 0.
    const std::string lineBreak = "\n" + std::string(static_cast<size_t>(std::max(indent, 0)), ' ');
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i)
        out += (i > 0 ? lineBreak : std::string()) + pieces[i];
    return out;
}

bool PlacePageBreaks(Kovra::KoStringList& lines, int linesPerPage, KoPrintProgress& progress) {
    // The pass divides by the page's lines; pages of fewer than 4 lines
    // (also an unknown page, 0) leave nothing to place.
    const int64_t p = linesPerPage;
    if (p < 4) return true;
    // The 1-based place of line k on its page, where a multiple of p is the last place: with p =
    // 60, pos(60) = 60 and pos(61) = 1, while pos(0) = 0.
    const auto pos = [p](int64_t k) {
        const int64_t r = k % p;
        return r == 0 && k > 0 ? p : r;
    };
    progress.SetLabel1(ResLoadStr(kStrAction));
    progress.SetValue1(ResLoadStr(kStrPageBreak));
    progress.SetLabel2(ResLoadStr(kStrLine));
    progress.SetProgress(0, 0, lines.Count());
    auto& items = lines.Items();
    // An index outside the list has no flags.
    const auto flags = [&items](int64_t k) {
        return k >= 0 && k < static_cast<int64_t>(items.size()) ? items[static_cast<size_t>(k)].object : 0;
    };
    // The starts of the last two blocks seen.
    int64_t b = 0;
    int64_t e = 0;
    bool seenContent = false;
    bool afterTitle = false;
    bool deferred = false;
    for (int64_t i = 0; i < static_cast<int64_t>(items.size()); ++i) {
        if (progress.Canceled()) return false;
        progress.SetValue2(KoIntText(i));
        progress.SetProgress(static_cast<int>(std::min<int64_t>(i, INT_MAX)));
        const int64_t f = flags(i);
        // Titles and headers both end a block of content.
        const bool header = (f & (kPrintHeader | kPrintTitle)) != 0;
        if (!header) {
            seenContent = true;
        } else if (seenContent) {
            seenContent = false;
            // The first block end after a title is passed over, so the title stays with its first
            // block.
            if (afterTitle) {
                afterTitle = false;
                continue;
            }
            // Example: with p = 60 and a title at place 50, only 10 lines are left, which is fewer
            // than 20, so the decision waits once.
            if (!deferred && (flags(b) & kPrintTitle) && p - pos(b) < p / 3) {
                // Just below a title near a page end: wait for the next header.
                deferred = true;
                continue;
            }
            deferred = false;
            if (e - b < p && pos(e) < pos(b)) {
                // The lines from b to e - 1 run over a page end.
                const int64_t d = p - pos(b);
                const int64_t pe = pos(e);
                // Moves the block when very little of it fits on the first page, when both parts
                // are short, or when more of it falls on the next page and fewer than 10 lines
                // fit. Example: p = 60, b at place 55 and e at place 3 give d = 5 and pe = 3, so 6
                // blank lines are inserted.
                if (d < 4 || (pe < 10 && d < 10) || (pe > d && d < 10)) {
                    const int64_t at = std::clamp<int64_t>(b - 1, 0, static_cast<int64_t>(items.size()));
                    items.insert(items.begin() + at, static_cast<size_t>(d + 1), Kovra::KoStringList::Item{});
                    // b, e and i move on by d to follow the inserted blank lines.
                    b = e + d;
                    i += d;
                    e = i;
                } else {
                    // Nothing inserted: the lines after it are examined as usual.
                    b = e;
                    e = i;
                }
            } else {
                b = e;
                e = i;
            }
        }
        // A title starts the block count afresh at its own line.
        if (f & kPrintTitle) {
            afterTitle = true;
            b = i;
            e = i;
        }
    }
    return true;
}

KoPageMetrics ComputePageMetrics(int dpiY, int offsetY, int paperHeight, int printableHeight,
                                 int lineHeight) {
    KoPageMetrics m;
    // Ten millimetres in device units: at 600 dpi, 600 * 1000 / 2540 gives 236.
    const int tenMillimetres = MulDiv(dpiY, 1000, 2540);
    m.headerHeight = std::max(offsetY, tenMillimetres);
    // The footer is the unprintable strip below the printable area, and at least ten millimetres.
    m.footerHeight = std::max(paperHeight - printableHeight - offsetY, tenMillimetres);
    // Two lines are kept free; a line height of 0 or less leaves linesPerPage as KoPageMetrics
    // starts it.
    if (lineHeight > 0) m.linesPerPage = (printableHeight - m.headerHeight - m.footerHeight) / lineHeight - 2;
    return m;
}

std::string PrintTitle(const std::string& varFileName) {
    std::string name = Kovra::NameOf(varFileName);
    const size_t dot = name.rfind('.');
    // Only the last extension is removed before ".prj" is appended, so "plant.kvf" shows as
    // "plant.prj".
    if (dot != std::string::npos) name.erase(dot);
    return ResLoadStr(kStrProject) + ": " + name + ".prj - " + ResLoadStr(kStrVariable);
}

}  // namespace KoVarEdt
