/*
 * Applies one value from the variable page's value box to a variable. Apply builds an undo item
 * first and dispatches by property code to a setter, to the name or data-word checks, or to the
 * parameter set. It pushes the item only when something changed and a document exists. Name and
 * data-word edits consult the document and may ask the user before changing anything.
 */
#include "editors/variables/model/kovarpageedit.h"

#include <memory>

#include "components/koresource.h"
#include "editors/common/koundostack.h"
#include "editors/variables/model/koparams.h"
#include "editors/variables/model/kovardocument.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovariabletable.h"
#include "editors/variables/model/kovarpagerows.h"
#include "editors/variables/model/kovarstrings.h"
#include "editors/variables/model/kovarundo.h"

namespace KoVarEdt {

namespace {

// Keeps an empty text visible in the identifier question.
std::string Shown(const std::string& text) {
    return text.empty() ? "???" : text;
}

}  // namespace

int KoVarPageEdit::ShowError(const std::string& text) {
    return document_ ? document_->ShowMessageBox(text, Kovra::kMbOk | Kovra::kMbIconError) : Kovra::kIdOk;
}

bool KoVarPageEdit::PlaceAutomatically(KoVariable& variable) {
    return document_ && document_->PlaceVariable(&variable);
}

// Returns whether the name changed; an unchanged text or a declined proposal leaves the name as it
// was.
bool KoVarPageEdit::ApplyName(KoVariable& variable, const std::string& text) {
    if (text == variable.GetName()) return false;
    std::string name = text;
    if (document_) {
        const std::string proposal = document_->MakeIdentifier(kNodeVariable, text);
        // The document's identifier differs from what was typed, so only an explicit Yes takes the
        // proposal, and the typed text itself is never set.
        if (proposal != text) {
            const std::string question =
                Kovra::ResFmtLoadStr(kMsgIdentifierChanged, {Shown(text), Shown(proposal)});
            if (document_->ShowMessageBox(question, Kovra::kMbYesNo | Kovra::kMbIconWarning) != Kovra::kIdYes)
                return false;
            name = proposal;
        }
    }
    variable.SetName(name);
    return true;
}

bool KoVarPageEdit::ApplyDataWord(KoVariable& variable, const std::string& text) {
    const int32_t word = ParseDataWord(text);
    // Text that is not a whole number parses to -1 and means automatic placement. This counts as a
    // change whether or not a free place is found.
    if (word == -1) {
        PlaceAutomatically(variable);
        return true;
    }
    if (word == variable.GetDataWord()) return false;
    if (document_) {
        // The item's end saturates: a start near the top of the range lies
        // beyond the data block instead of wrapping into it.
        const KoDbItem item(word, variable.GetDataWordCount(), variable.GetBitNumber());
        const std::string autoHint = Kovra::ResLoadStr(kMsgDataWordAuto);
        // A positive result means beyond the data block and a negative one below it; either
        // refuses the word with an error and leaves the variable unchanged.
        const int place = document_->CompareWithDataBlock(item);
        if (place > 0) {
            ShowError(Kovra::ResLoadStr(kMsgDataWordHigh) + "\n" + Kovra::ResLoadStr(kMsgDataWordPastBlock) +
                      "\n\n" + autoHint);
            return false;
        }
        if (place < 0) {
            ShowError(Kovra::ResLoadStr(kMsgDataWordLow) + "\n\n" + autoHint);
            return false;
        }
        Kovra::KoStringList names;
        if (document_->GetOverlapping(item, &names, &variable) > 0) {
            const int answer = question_
                                   ? question_(Kovra::ResLoadStr(kMsgDataWordUsed), names,
                                               Kovra::ResLoadStr(kMsgDataWordStillUse) + "\n\n" + autoHint)
                                   : Kovra::kIdNo;
            // Auto places the variable elsewhere instead, and Yes keeps the typed word despite the
            // overlap. No, or no question set, changes nothing.
            if (answer == kAnswerAuto) {
                PlaceAutomatically(variable);
                return true;
            }
            if (answer != Kovra::kIdYes) return false;
        }
    }
    variable.SetDataWord(word, true);
    return true;
}

bool KoVarPageEdit::Apply(KoVariable& variable, int code, const std::string& text, int64_t object,
                          bool picked) {
    std::unique_ptr<KoVarUndoItem> item = document_ ? document_->NewUndoItem(Kovra::kUndoModify)
                                                    : std::make_unique<KoVarUndoItem>(Kovra::kUndoModify);
    // The undo text is taken before the switch, so a renamed variable's item carries its old name.
    item->text = variable.GetName();
    item->SetVariable(&variable);
    bool changed = false;
    uint8_t subKind = kChangeUnspecified;
    switch (code) {
        case kCodeName:
            subKind = kChangeName;
            changed = ApplyName(variable, text);
            break;
        case kCodeDataWord:
            subKind = kChangeDataWord;
            changed = ApplyDataWord(variable, text);
            break;
        case kCodeDirection: {
            subKind = kChangeDirection;
            const auto direction = static_cast<uint8_t>(object);
            // List-backed properties change only when an item was picked and its object differs
            // from the current value.
            changed = picked && direction != variable.GetDirection();
            if (changed) variable.SetDirection(direction);
            break;
        }
        case kCodePlotter:
            subKind = kChangeRecord;
            changed = picked && (object != 0) != variable.GetRecord();
            if (changed) variable.SetRecord(object != 0);
            break;
        case kCodeType:
            subKind = kChangeType;
            changed = picked && object != variable.GetType();
            if (changed) variable.SetType(static_cast<KOVARTYPE>(object));
            break;
        case kCodeColoring:
            subKind = kChangeColoring;
            changed = picked && (object != 0) != variable.GetColoring();
            if (changed) variable.SetColoring(object != 0);
            break;
        default: {
            subKind = kChangeParam;
            KoParams* params = variable.GetParams();
            if (code < kCodeFirstParam || !params) break;
            // Parameter codes map to parameter indexes counted from kCodeFirstParam, and an
            // unpicked value passes -1 as the object.
            changed =
                params->SetParam(code - kCodeFirstParam, text, picked ? static_cast<int32_t>(object) : -1);
            // A false result shows the parameter set's last error when that error is not empty.
            if (!changed) {
                const std::string error = params->GetLastError();
                if (!error.empty()) ShowError(error);
            }
            break;
        }
    }
    item->subKind = subKind;
    // Without a document the change is still reported, but the variable is not marked and the undo
    // item is dropped.
    if (changed && document_) {
        variable.SetChanged(true);
        document_->PushUndo(std::move(item));
    }
    return changed;
}

}  // namespace KoVarEdt
