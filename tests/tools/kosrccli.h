// kosrc-cli's pieces that its command files share: a command's handler gets
// the arguments after the command's name and answers the exit code.
#pragma once

#include <string>
#include <vector>

#include "components/kostringlist.h"

namespace KoSrcCli {

using Args = std::vector<std::string>;
using Handler = int (*)(const Args& args);

// Writes a line and a line end to standard output.
void Print(const std::string& line);
// Prints a result and then the list, one item a line.
void PrintList(const std::string& result, const Kovra::KoStringList& list);
// Reports wrong arguments of a command on standard error; answers 2.
int Usage(const std::string& command, const std::string& arguments);

// The handlers of the other command files, one line each; kosrccli.cpp's
// table lists every command.
int TreeCmd(const Args& args);      // tree DEF
int NodeNameCmd(const Args& args);  // nodename IMAGE TEXT
int KctCmd(const Args& args);       // kct FILE [-lang=ABBR]
int BlockCmd(const Args& args);     // block FILE LINE
int SuggestCmd(const Args& args);   // suggest DEF PATTERN NAME [-typed] [TYPE=VALUE]...

}  // namespace KoSrcCli
