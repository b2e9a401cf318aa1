// The clipboard as an editor's model reaches it: texts by format number, put
// on together and read one at a time. The editor names its formats and what
// they hold; the window gives the system clipboard through this port
// (editors/common/qt/koclipboardqt.h), tools and tests the clipboard in
// memory below.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/koexport.h"

namespace Kovra {

// One format's text for the clipboard.
struct KoClipText {
    int format = 0;
    std::string text;
};

class KO_EXPORT KoClipboardPort {
public:
    virtual ~KoClipboardPort() = default;
    // Clears the clipboard and puts the texts on it, one per format; whether
    // they got there.
    virtual bool SetTexts(const std::vector<KoClipText>& texts) = 0;
    // Whether the clipboard holds the format.
    virtual bool HasFormat(int format) const = 0;
    // The whole content of a format, zero bytes included (a binary
    // format); none when the clipboard does not hold it.
    virtual std::optional<std::string> GetBytes(int format) const = 0;
    // The text of a format, up to its first zero byte; none when the
    // clipboard does not hold it.
    std::optional<std::string> GetText(int format) const;
};

// A clipboard in memory, for tools and tests.
class KO_EXPORT KoMemClipboard : public KoClipboardPort {
public:
    bool SetTexts(const std::vector<KoClipText>& texts) override;
    bool HasFormat(int format) const override { return texts_.count(format) > 0; }
    std::optional<std::string> GetBytes(int format) const override;

    // Puts one more format on the clipboard, keeping the others.
    void Put(int format, std::string text) { texts_[format] = std::move(text); }
    void Clear() { texts_.clear(); }
    // How often SetTexts cleared the clipboard.
    int Sets() const { return sets_; }

private:
    std::map<int, std::string> texts_;
    int sets_ = 0;
};

}  // namespace Kovra
