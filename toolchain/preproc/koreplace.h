// The entries of the preprocessor's name tables: plain definitions, system
// macros, macros with parameters and the messages bound by "#pragma".
#pragma once

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "support/koexport.h"
#include "toolchain/preproc/stringlist.h"

class KoPreprocessor;

// A definition: a name and its replacement, kept as a token list until the
// text is first needed.
class KO_EXPORT KoReplace {
public:
    KoReplace(std::string name, std::unique_ptr<string_list> list);
    virtual ~KoReplace();
    KoReplace(const KoReplace&) = delete;
    KoReplace& operator=(const KoReplace&) = delete;

    // The replacement text; joins the token list on first use.
    virtual std::string GetReplace();
    // The same without a copy: a view of the entry's own text, or of
    // `scratch` for text made on each lookup. Valid until the entry or
    // `scratch` changes.
    virtual std::string_view ReplaceView(std::string& scratch);

    std::string identifier;
    uint32_t hash = 0;
    bool isMacro = false;    // a KoMacro
    bool isMessage = false;  // a KoMessage
    std::unique_ptr<string_list> tlPtr;
    std::optional<std::string> tokenlist;
};

// A name whose text is made on each lookup: __LINE__, __FILE__ and the like.
class KO_EXPORT KoSysReplace : public KoReplace {
public:
    enum TYP { tNone, tLine, tFile, tDate, tTime, tVersion, tTimeStamp };
    KoSysReplace(std::string name, TYP typ, KoPreprocessor* prz);
    std::string GetReplace() override;
    std::string_view ReplaceView(std::string& scratch) override {
        scratch = GetReplace();
        return scratch;
    }

    TYP typ;
    KoPreprocessor* prz;
};

// A macro with a parameter list; its body is kept as literal pieces and
// references to the parameters, which hold the latest call's arguments.
class KO_EXPORT KoMacro : public KoReplace {
public:
    // Builds the pieces from the body tokens; `params` and `body` may be none.
    KoMacro(std::string name, std::unique_ptr<string_list> params, std::unique_ptr<string_list> body);
    // The body with the current arguments in place of the parameters.
    std::string GetReplace() override;
    std::string_view ReplaceView(std::string& scratch) override {
        scratch = GetReplace();
        return scratch;
    }
    // Takes the arguments of a call; false when their number does not fit.
    bool SetParams(std::unique_ptr<string_list> args);
    int GetNumParams() const { return param ? param->GetItemsInContainer() : 0; }
    // True when both have as many parameters and the same body text.
    bool Compare(const KoMacro& other) const;

    struct Piece {
        bool isParam = false;
        std::string text;  // literal text
        int index = 0;     // parameter index
    };
    std::unique_ptr<string_list> param;
    std::vector<Piece> code;
};

// A message that fires when its name is looked up.
class KO_EXPORT KoMessage : public KoReplace {
public:
    enum TYP { tNone, tWarn, tError };
    KoMessage(std::string name, TYP typ, std::string text);

    TYP typ;
};

// Entries ordered by the name's hash and then by the name; a lookup finds the
// entry of a name that was entered first.
class KO_EXPORT KoReplaceTable {
public:
    KoReplaceTable();
    ~KoReplaceTable();
    KoReplaceTable(const KoReplaceTable&) = delete;
    KoReplaceTable& operator=(const KoReplaceTable&) = delete;

    // The first entry of `name`, or none.
    KoReplace* Find(std::string_view name) const;
    // Takes the entry; false when it has no name.
    bool Insert(std::unique_ptr<KoReplace> entry);
    // Removes and frees the first entry of `name`; false when there is none.
    bool RemoveFirst(std::string_view name);
    size_t Size() const { return entries_.size(); }

    // Visits the entries in table order.
    template <typename F>
    void ForEach(F f) const {
        for (const auto& e : entries_)
            f(*e.second);
    }

private:
    struct Key {
        uint32_t hash;
        std::string name;
    };
    struct KeyLess {
        bool operator()(const Key& a, const Key& b) const {
            if (a.hash != b.hash) return a.hash < b.hash;
            return a.name < b.name;
        }
    };
    // A mark for every length, first and last character of a name ever
    // entered: most names looked up in text were never defined, and the
    // missing mark answers for them without a hash lookup.
    static size_t MarkOf(std::string_view name) {
        const size_t k = (name.size() * 131 + static_cast<unsigned char>(name.front())) * 131 +
                         static_cast<unsigned char>(name.back());
        return k % kMarks;
    }
    static constexpr size_t kMarks = 1u << 16;

    std::multimap<Key, std::unique_ptr<KoReplace>, KeyLess> entries_;
    std::unordered_map<std::string_view, KoReplace*> first_;
    std::bitset<kMarks> marks_;
};
