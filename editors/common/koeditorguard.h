// The editors' guard around an operation of the user, as the tool chain's
// KoGuard is around a tool's run: what the operation throws becomes one
// message for the user, through the port the editor gives (its view's
// message box or its messages pane), and the operation answers false. An
// operation that must leave the document as it was gives the step that
// takes back what it did so far; that step runs before the message.
//
// A handler that answers "none" for the failures it expects (an unreadable
// file reads as empty) calls KoRethrowSevere first: out of memory and the
// editor's own faults are never taken for "none".
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "support/koexport.h"

// Shows the message of a failed operation.
using KoEditorReport = std::function<void(const std::string& text)>;

// The message for the exception being handled (call within a catch
// block): out of memory and faults of the editor itself (logic errors) are
// named as such, any other error by its own text.
KO_EXPORT std::string KoEditorFailureText();

// Within a catch block: throws on an out-of-memory or logic error, returns
// for any other.
KO_EXPORT void KoRethrowSevere();

// Runs `body`; when it throws, runs `restore`, reports the failure and
// answers false, else true. A `restore` that throws as well adds its own
// failure to the message.
template <class Body, class Restore>
bool KoEditorGuard(const KoEditorReport& report, Body&& body, Restore&& restore) {
    try {
        body();
        return true;
    } catch (...) {
        std::string text = KoEditorFailureText();
        try {
            restore();
        } catch (...) {
            text += "\n" + KoEditorFailureText();
        }
        if (report) report(text);
        return false;
    }
}

template <class Body>
bool KoEditorGuard(const KoEditorReport& report, Body&& body) {
    return KoEditorGuard(report, std::forward<Body>(body), [] {});
}
