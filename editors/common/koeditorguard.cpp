/*
 * Sorts the exception currently being handled by rethrowing it inside a try block:
 * KoEditorFailureText turns it into a user message, and KoRethrowSevere lets only the severe kinds
 * escape.
 */
#include "editors/common/koeditorguard.h"

#include <exception>
#include <new>
#include <stdexcept>

std::string KoEditorFailureText() {
    try {
        // A bare throw rethrows the current exception; called outside a catch block, it calls
        // std::terminate.
        throw;
    } catch (const std::bad_alloc&) {
        return "Not enough memory to complete the operation.";
    } catch (const std::length_error&) {
        return "Not enough memory to complete the operation.";
    } catch (const std::logic_error& e) {
        return std::string("Internal error: ") + e.what();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

void KoRethrowSevere() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::logic_error&) {
        throw;
    } catch (...) {
        // an expected failure: the caller answers "none"
    }
}
