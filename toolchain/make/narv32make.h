// The plain functions of the make library for programs outside the kit: run
// a make file and open or close the message log without a KoMake object.
#pragma once

#include "support/koexport.h"

extern "C" {

// Runs the make file `name` (null: false) with a build driver of its own.
// True when no target failed and no error was logged; a missing make file is
// logged (7001) and answers false. Nothing escapes: any failure answers false.
KO_EXPORT bool Narv32Make(const char* name);

// Makes the file `name` the message log (created or replaced, written when
// the log is closed); null does nothing.
KO_EXPORT void Narv32OpenLogFile(const char* name);

// Closes the message log; messages then go to the message handler.
KO_EXPORT void Narv32CloseLogFile();
}
