// The work folder of a case: its inputs written from the case folder, what
// it holds before the run, and its permissions made whole again afterwards.
#pragma once

#include <map>
#include <string>

#include "tests/fixturerun/casefolder.h"

// One entry of a folder tree, by its name relative to the tree.
struct KoTreeEntry {
    enum Kind { kFile, kLink, kFolder } kind = kFile;
    std::string content;  // a file's bytes, a link's target
};
using KoTree = std::map<std::string, KoTreeEntry>;

// Writes the tree below `from` into `to`: folders and links as they are, a
// file NAME.hex as the bytes of NAME, NAME.repeat as repeated pieces. False
// with `error` set when something cannot be written or a hex text is broken.
bool KoWriteTree(const std::string& from, const std::string& to, std::string& error);
// Writes one file the same way.
bool KoWriteInputFile(const std::string& from, const std::string& to, std::string& error);

// Prepares the empty folder `work` for the case: its inputs, then the setup
// words. False with `error` set when it cannot.
bool KoPrepareWork(const KoFixture& fixture, const KoFixtureCase& plan, const std::string& work,
                   std::string& error);
// Gives every file below `work` the inputs' fixed times.
void KoPinTimes(const std::string& work);
// Applies the setup's permissions; gives the folder to an ordinary user when
// the run needs one and the runner is the superuser.
bool KoApplyModes(const KoFixtureCase& plan, const std::string& work, std::string& error);
// Lets the owner write every folder below `work` again, so that it can be
// checked and removed.
void KoRestoreModes(const std::string& work);

// What the tree below `dir` holds, links not followed.
KoTree KoReadTree(const std::string& dir);

// The user an ordinary-user run has when the runner is the superuser.
constexpr unsigned kOrdinaryUser = 65534;
