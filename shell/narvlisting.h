// The listings of object files, libraries and download images that the
// shell shows in place of their bytes: made by the build driver's
// "$(INTERPRET)" command beside the input. No window here.
#pragma once

#include <string>

enum class NarvListingKind {
    kObject,  // object file or library: "/o"
    kImage,   // download image: "/b"
};

// The make line that lists `input`.
std::string NarvListingLine(NarvListingKind kind, const std::string& input);

// The listing of `input`: its directory and name with the extension ".txt"
// (an existing file of that name in another letter case is taken).
std::string NarvListingPath(const std::string& input);

// Whether the listing of `input` may be made without asking: no file holds
// the listing's name yet, or that file is a listing the dump of this kind
// made of a file of the input's name (its report header says so). A user's
// file there, or the listing of another file of the same stem, is asked
// about first.
bool NarvListingMayReplace(NarvListingKind kind, const std::string& input);

// Makes the listing of `input` anew with a build driver configured by
// "kocmpasm.ini"; no message log is open, so its messages go to the message
// handler. Answers the listing's name; the result of the build is not used:
// a listing that could not be made is missing or stale.
std::string NarvMakeListing(NarvListingKind kind, const std::string& input);
