// Definitions, macros, name lookup and "#pragma" messages.
#include <algorithm>

#include "support/messages.h"
#include "toolchain/preproc/kopreprocessor.h"
#include "toolchain/preproc/koreplace.h"
#include "toolchain/preproc/prclexer.h"

void KoPreprocessor::Define(std::unique_ptr<std::string> name, std::unique_ptr<string_list> list) {
    // Nothing is defined in text that is not written. A name already present keeps its first
    // entry, and only differing text is reported.
    if (!write || !name) return;
    auto entry = std::make_unique<KoReplace>(*name, std::move(list));
    if (KoReplace* old = replace->Find(*name)) {
        std::string newScratch;
        std::string oldScratch;
        const std::string_view oldText = old->ReplaceView(oldScratch);
        // A new entry with no token list matches only an old entry whose text is empty.
        const bool differs = entry->tlPtr ? entry->ReplaceView(newScratch) != oldText : !oldText.empty();
        if (differs) ErrorOut(kMsgPrcDuplicateName, GetLine(), name->c_str());
        // An identical definition is not entered a second time.
        return;
    }
    if (!replace->Insert(std::move(entry))) ErrorOut(kMsgPrcNoMemory, GetLine(), name->c_str());
}

void KoPreprocessor::Undefine(std::unique_ptr<std::string> name) {
    if (!write || !name) return;
    KoReplace* victim = replace->Find(*name);
    if (!victim) return;
    // Nothing may keep pointing at the entry once it is freed.
    test.erase(std::remove(test.begin(), test.end(), victim), test.end());
    if (macro == victim) macro = nullptr;
    // Only the first entry of that name is removed.
    replace->RemoveFirst(*name);
}

KoPreprocessor::DEFTYP KoPreprocessor::IsDefined(std::string_view name, std::string* text) {
    std::string_view view;
    const DEFTYP t = LookUp(name, text ? &view : nullptr);
    // The text is copied out because LookUp's view may point into lookupScratch_, which the next
    // lookup reuses.
    if (text && t == dDefined) *text = view;
    return t;
}

// Follows the chain of definitions: text that names another entry is looked up again. With A=B and
// B=5, A gives "5". Because test records every entry visited, a cycle such as A=B with B=A gives
// dUndefined. A macro anywhere in the chain stops the walk with dMacro and is kept in macro for
// UseMacro.
KoPreprocessor::DEFTYP KoPreprocessor::LookUp(std::string_view name, std::string_view* text) {
    test.clear();
    if (message->Size() != 0) {
        if (KoReplace* m = message->Find(name); m && m->isMessage) {
            auto* msg = static_cast<KoMessage*>(m);
            auto list = std::make_unique<string_list>(msg->GetReplace() + " (" + msg->identifier + ")");
            if (msg->typ == KoMessage::tWarn)
                Warning(std::move(list), GetLine() + 1);
            else if (msg->typ == KoMessage::tError)
                Error(std::move(list), GetLine() + 1);
        }
    }
    KoReplace* last = nullptr;
    std::string_view wanted;
    KoReplace* e = replace->Find(name);
    while (e) {
        if (std::find(test.begin(), test.end(), e) != test.end()) return dUndefined;
        test.push_back(e);
        if (e->isMacro) {
            macro = static_cast<KoMacro*>(e);
            return dMacro;
        }
        macro = nullptr;
        last = e;
        wanted = e->ReplaceView(lookupScratch_);
        // Empty text ends the walk, yet the name still counts as defined, with empty text.
        if (wanted.empty()) break;
        e = replace->Find(wanted);
    }
    if (!last) return dUndefined;
    if (text) *text = wanted;
    return dDefined;
}

void KoPreprocessor::Macro(std::unique_ptr<std::string> name, std::unique_ptr<string_list> params,
                           std::unique_ptr<string_list> body) {
    if (!write || !name) return;
    if (params) {
        const auto& p = params->items;
        // Each parameter is compared with all the ones before it. The first duplicate stops the
        // definition.
        for (size_t i = 1; i < p.size(); ++i) {
            for (size_t j = 0; j < i; ++j) {
                if (p[i] == p[j]) {
                    ErrorOut(kMsgPrcDuplicateParam, GetLine(), p[i].c_str());
                    return;
                }
            }
        }
    }
    auto entry = std::make_unique<KoMacro>(*name, std::move(params), std::move(body));
    KoReplace* old = replace->Find(*name);
    // A name held by a plain definition gets the macro inserted anyway. A macro redefined so that
    // Compare fails is an error, while an equal one is dropped.
    if (!old || !old->isMacro) {
        if (!replace->Insert(std::move(entry))) ErrorOut(kMsgPrcNoMemory, GetLine(), name->c_str());
    } else if (!static_cast<KoMacro*>(old)->Compare(*entry)) {
        ErrorOut(kMsgPrcDuplicateName, GetLine(), name->c_str());
    }
}

// Acts on the macro that the last LookUp found.
void KoPreprocessor::UseMacro(std::unique_ptr<string_list> args) {
    if (!macro) return;
    // The arguments were read for the call: their bytes count as its work.
    size_t argBytes = 0;
    if (args)
        for (const std::string& arg : args->items)
            argBytes += arg.size();
    if (!macro->SetParams(std::move(args))) {
        ErrorOut(kMsgPrcParamCount, GetLine(), macro->identifier.c_str());
        return;
    }
    const std::string text = macro->GetReplace();
    if (!lexer) return;
    // A macro that expands itself would never end: the expansions of one
    // source line (with all the text they put back) are bounded, and the
    // call that reaches the bound writes nothing. A call that expands to
    // nothing counts its arguments towards the run's bound only.
    if (text.empty() && argBytes == 0) return;
    const int count = lexer->CountExpansion(text.size(), !text.empty(), text.size() + argBytes);
    // CountExpansion answers 1 for the call that reaches the bound. Once the run's whole bound is
    // spent, Abort follows. Any nonzero answer puts no text back.
    if (count == 1) {
        ErrorOut(kMsgPrcNoMemory, lexer->ExpansionLine(), ("Macro: " + macro->identifier).c_str());
        if (lexer->RunSpent()) Abort();
    }
    if (count != 0 || text.empty()) return;
    lexer->PushText(text);
}

void KoPreprocessor::BeginParam(int writeState, int removeState) {
    // Only the first call before EndParam takes effect.
    if (param.valid) return;
    param.write = writeState;
    param.remove = removeState;
    param.valid = true;
}

void KoPreprocessor::EndParam() {
    if (lexer) {
        // The state is chosen by whether text is written at the end of the parameters, not at the
        // time BeginParam was called.
        if (param.valid)
            lexer->SetState(static_cast<KoPrcState>(write ? param.write : param.remove));
        else
            lexer->SetState(kText);
    }
    param.valid = false;
    param.write = kText;
    param.remove = kText;
}

void KoPreprocessor::Pragma(std::unique_ptr<string_list> list, int32_t /*line*/) {
    if (!write || !list) return;
    const auto& items = list->items;
    if (items.size() < 2 || items[0] != " " || items[1] != "token") return;
    std::vector<std::string> params;
    for (size_t i = 2; i < items.size(); ++i) {
        if ((i - 2) % 2 == 0) {
            if (items[i] != " ") {
                ErrorOut(kMsgPrcParamList, GetLine(), items[i].c_str());
                return;
            }
        } else {
            // More than five words is an error, as is a separator missing at an even offset.
            if (params.size() == 5) {
                ErrorOut(kMsgPrcParamList, GetLine(), items[i].c_str());
                return;
            }
            params.push_back(items[i]);
        }
    }
    const std::string kind = params.size() >= 2 ? params[1] : std::string();
    KoMessage::TYP typ;
    if (kind == "error") {
        typ = KoMessage::tError;
    } else if (kind == "warn") {
        typ = KoMessage::tWarn;
    } else {
        ErrorOut(kMsgPrcParamList, GetLine(), kind.c_str());
        return;
    }
    std::string text = params.size() >= 3 ? params[2] : std::string();
    // Quotes are stripped from both ends of the text, repeated ones included.
    size_t b = 0, e = text.size();
    while (b < e && text[b] == '"')
        ++b;
    while (e > b && text[e - 1] == '"')
        --e;
    const std::string name = params.empty() ? std::string() : params[0];
    if (!message->Insert(std::make_unique<KoMessage>(name, typ, text.substr(b, e - b))))
        ErrorOut(kMsgPrcNoMemory, GetLine(), "Pragma");
}
