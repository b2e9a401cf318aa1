// The header, section rule and end line that open, divide and close every
// text report of the tool chain (listings, maps, dumps, cross reference).
#pragma once

#include <ostream>

#include "support/koexport.h"

// The maker's notice on the second header line and in the tools' COPYRIGHT texts.
KO_EXPORT extern const char kKoCopyright[];
// The tool chain's version as the reports and tool-information texts show it.
extern const char kKoToolVersion[];
// What a time stamp or size shows for a file that cannot be queried.
extern const char kKoNoFileTime[];
extern const char kKoNoFileSize[];

// Writes the report header for the tool `tool` describing the file `file`: its
// full path, creation and modification time, size, and the time of writing.
KO_EXPORT std::ostream& WriteReportHeader(std::ostream& out, const char* tool, const char* file);
// Writes one rule line of 96 "-"; the stream's fill and width are kept.
KO_EXPORT std::ostream& WriteReportRule(std::ostream& out);
// Ends the current line and writes "/* EOF */" and a line end.
KO_EXPORT std::ostream& WriteReportEnd(std::ostream& out);
