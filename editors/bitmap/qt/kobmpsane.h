// The scanner library of the program: SANE behind the ScannerSource
// interface. sane_init runs once, on first use.
#pragma once

#include "editors/bitmap/model/kobmpscan.h"

namespace KoBmpEdt {

// The program's one SANE source.
ScannerSource& SaneScanner();

}  // namespace KoBmpEdt
