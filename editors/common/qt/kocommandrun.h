// A command of the integrated environment that runs without anyone
// watching (an editor started with "-kovra" and "-command=..."): while the
// object lives, every message goes to standard error, one line each
// ("program: text"), and a question keeps things as they are, so the run
// never waits on a box. A command that failed ends the program with status 1
// (Fail), without asking anything.
#pragma once

#include <string>

#include "components/koresource.h"
#include "support/koexport.h"

class KO_EXPORT KoCommandRun {
public:
    KoCommandRun();
    // Puts back the message handler there was before.
    ~KoCommandRun();
    KoCommandRun(const KoCommandRun&) = delete;
    KoCommandRun& operator=(const KoCommandRun&) = delete;

    // Writes one line of `text` on standard error (line breaks made blanks).
    static void Report(const std::string& text);
    // The lines written since this run began.
    int Lines() const;
    // The program's status becomes 1 and its event loop ends once the
    // current event is over; no window is asked whether it may close.
    static void Fail();

private:
    Kovra::KoMessageHandler previous_;
    int linesBefore_ = 0;
};
