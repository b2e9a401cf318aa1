/*
 * Builds the clipboard texts for a node of the Groups tree and its subtree, puts them on the
 * clipboard, and reads them back for Paste. CopyNodeTexts opens the private text with the project
 * frame line. CopyNode then walks the subtree and appends to all three texts at once, and
 * CopyNodeTexts closes the frame afterwards. PutOnClipboard offers the three texts, plus palette
 * bytes when exactly one palette was copied. ReadClipboard prefers the private text and otherwise
 * turns palette bytes into an empty block frame plus the colours.
 */
#include "editors/palette/model/kopalettecopy.h"

#include <memory>
#include <vector>

#include "components/kostringlist.h"
#include "editors/common/kobackup.h"
#include "editors/palette/model/kopaletteclip.h"
#include "editors/palette/model/kopalettedata.h"
#include "support/filenames.h"

namespace KoPalEdt {

namespace {

constexpr const char* kCrLf = "\r\n";

// Pre-order walk: a node's own lines come before its children's lines, and a group's end line
// comes after them. The private text therefore nests groups the way the tree does. Only groups get
// frame lines here; the project's frame lines come from CopyNodeTexts.
void CopyNode(KoPalNode* node, KoPalClipTexts& texts) {
    switch (node->Kind()) {
        case kKindProject:
            texts.csv += "Project: " + node->Text() + kCrLf;
            texts.text += "Project: " + node->Text() + kCrLf;
            break;
        case kKindGroup:
            texts.privateText += kGroupStart + node->Text() + kCrLf;
            texts.csv += "Group: " + node->Text() + kCrLf;
            texts.text += "Group: " + node->Text() + kCrLf;
            break;
        case kKindPalette:
            if (KoPaletteData* palette = node->Data()) {
                Kovra::KoStringList parts;
                palette->CopyLines(&parts, kCfPrivate);
                palette->CopyLines(&parts, kCfCsv);
                palette->CopyLines(&parts, kCfText);
                // The palette's lines are added only when the three CopyLines calls left exactly
                // three strings, so the three texts stay in step. The palette is still counted
                // below even when its lines were left out.
                if (parts.Count() == 3) {
                    texts.privateText += parts[0] + kCrLf;
                    texts.csv += parts[1] + kCrLf;
                    texts.text += parts[2] + kCrLf;
                }
                // Only the first palette is kept. A second palette raises the count to 2, and
                // PutOnClipboard then offers no palette bytes.
                if (++texts.paletteCount == 1) texts.palette = palette;
            }
            break;
        default:
            break;
    }
    for (int i = 0; i < node->Count(); ++i)
        CopyNode(node->Child(i), texts);
    if (node->Kind() == kKindGroup) texts.privateText += std::string(kGroupEnd) + kCrLf;
}

}  // namespace

KoPalClipTexts CopyNodeTexts(KoPalNode* node, const std::string& paletteFile) {
    KoPalClipTexts texts;
    if (!node) return texts;
    // The frame line carries the palette file name with its extension set to ".prj". An empty file
    // name leaves only the marker.
    texts.privateText =
        kProjectStart + (paletteFile.empty() ? std::string() : SetExt(paletteFile.c_str(), ".prj")) + kCrLf;
    CopyNode(node, texts);
    texts.privateText += std::string(kProjectEnd) + kCrLf;
    return texts;
}

bool PutOnClipboard(Kovra::KoClipboardPort& clipboard, const KoPalClipTexts& texts) {
    std::vector<Kovra::KoClipText> formats{
        {kCfPrivate, texts.privateText}, {kCfCsv, texts.csv}, {kCfText, texts.text}};
    // Palette bytes are added only for a single copied palette. CreatePaletteHandle loads the
    // colours first and may give none, in which case only the three texts are offered.
    if (texts.paletteCount == 1 && texts.palette) {
        if (const std::unique_ptr<Kovra::KoLogPalette> colors = texts.palette->CreatePaletteHandle())
            formats.push_back({kCfPalette, colors->ToBytes()});
    }
    return clipboard.SetTexts(formats);
}

bool ClipboardHasPalettes(const Kovra::KoClipboardPort& clipboard) {
    return clipboard.HasFormat(kCfPrivate) || clipboard.HasFormat(kCfPalette);
}

std::optional<KoPalClipPaste> ReadClipboard(const Kovra::KoClipboardPort& clipboard) {
    KoPalClipPaste paste;
    // When both formats are present, the private text wins over palette bytes.
    if (const std::optional<std::string> text = clipboard.GetText(kCfPrivate)) {
        paste.lines = GlobalToStringList(*text);
        return paste;
    }
    const std::optional<std::string> bytes = clipboard.GetBytes(kCfPalette);
    if (!bytes) return std::nullopt;
    paste.palette = Kovra::KoLogPalette::FromBytes(*bytes);
    if (!paste.palette) return std::nullopt;
    // A bare block start and end pair makes Paste see exactly one palette block, and Paste then
    // takes its colours from paste.palette instead of parsing lines.
    paste.lines = {kBlockStart, kBlockEnd};
    return paste;
}

}  // namespace KoPalEdt
