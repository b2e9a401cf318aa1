// The source editor's handlers that answer "none" or false for the failures
// they expect call KoSrcRethrowSevere first.
#pragma once

#include "editors/common/koeditorguard.h"
#include "editors/common/koinifile.h"

namespace KoSrcEdt {

// Within a catch block: a name or value an INI file cannot hold is a
// failure the caller expects (a comment typed with a line break); out of
// memory and the editor's own faults are passed on (KoRethrowSevere).
inline void KoSrcRethrowSevere() {
    try {
        throw;
    } catch (const KoIniNameError&) {
        // expected: the caller answers "none"
    } catch (...) {
        KoRethrowSevere();
    }
}

}  // namespace KoSrcEdt
