// The start-up code that the linker generates itself, encoded over the
// assembler's instruction list: the start-up task "___startup_000()", whose
// code copies the initial values of every used global data item into its
// Global address ("moveAD" value, address per 16-bit word, then "ret"), and
// the start-up screen, screen 0, which starts ("stask" number) every
// start-up task the image holds, in the order of their names.
#pragma once

class KoImageWriter;
class KoLinkRun;

// Makes the start-up task, adds it to the items and writes it when it has
// anything to copy (InitGlobalData).
void KoInitGlobalData(KoLinkRun& run, KoImageWriter& writer);
// Writes the start-up screen when any start-up task was written
// (InitStartupCode).
void KoInitStartupCode(KoLinkRun& run, KoImageWriter& writer);
