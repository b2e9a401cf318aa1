// The variable page's edits without widgets: a value taken from the value
// box for one property of a variable, checked and recorded as one undo
// item of the document. Without a document (a page without main window)
// the value is taken without range, overlap or identifier checks and
// nothing is recorded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "components/kostringlist.h"

namespace KoVarEdt {

class KoVarDocument;
class KoVariable;

// The answers of the overlap question: Yes, No (the message box ids) and Auto.
constexpr int kAnswerAuto = 1000;

class KoVarPageEdit {
public:
    // Asks whether to use a data word that the named variables use already:
    // the upper text, the names and the lower text; kIdYes, kIdNo or kAnswerAuto.
    using OverlapQuestion = std::function<int(const std::string& upper, const Kovra::KoStringList& names,
                                              const std::string& lower)>;

    explicit KoVarPageEdit(KoVarDocument* document = nullptr) : document_(document) {}
    void SetDocument(KoVarDocument* document) { document_ = document; }
    // Without a question every overlap is answered No.
    void SetOverlapQuestion(OverlapQuestion question) { question_ = std::move(question); }

    // Applies the box's text and the picked item's object (`picked` false:
    // none picked) to the property `code` of the row layout's codes; whether
    // it counted as a change (with a document: one undo item recorded and
    // the variable marked changed).
    bool Apply(KoVariable& variable, int code, const std::string& text, int64_t object, bool picked);
    // Places a variable at a free place of the data block; message 37 when
    // there is none (the data word stays). False without a document.
    bool PlaceAutomatically(KoVariable& variable);

private:
    bool ApplyName(KoVariable& variable, const std::string& text);
    bool ApplyDataWord(KoVariable& variable, const std::string& text);
    int ShowError(const std::string& text);

    KoVarDocument* document_;
    OverlapQuestion question_;
};

}  // namespace KoVarEdt
