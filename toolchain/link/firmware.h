// A firmware image: the firmware file cut into blocks of 1024 bytes, each
// with its offset in the file, between a start block carrying the key of the
// definition file and a stop block.
#pragma once

class KoLinkRun;

// Writes the run's image from `firmwareFile` (ReadFirmware).
void KoReadFirmware(KoLinkRun& run, const char* firmwareFile);
