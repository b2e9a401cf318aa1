/*
 * Turns the command-line arguments into build runs and works out where each build's files lie. The
 * arguments are scanned once, in order, and a "-path=" affects only the "-make=" and "-command="
 * arguments after it, because each build reads the path buffer when its own argument comes. The
 * result records the last build and whether all of them passed.
 */
#include "shell/narvstartup.h"

#include <sys/stat.h>

#include "shell/narvbuild.h"
#include "support/filenames.h"
#include "support/textfile.h"

namespace {

bool IsSep(char c) {
    return c == '/' || c == '\\';
}

bool StartsWith(const std::string& s, const char* prefix, std::string& value) {
    const size_t n = std::char_traits<char>::length(prefix);
    if (s.compare(0, n, prefix) != 0) return false;
    value = s.substr(n);
    return true;
}

}  // namespace

std::string NarvPlace(const std::string& a, const std::string& b) {
    const KoFileNameParts pa = KoFileNameParts::Split(a);
    bool isDir;
    struct stat st {};
    if (!a.empty() && stat(KoResolvePath(a).c_str(), &st) == 0)
        isDir = S_ISDIR(st.st_mode);
    else
        isDir = (!a.empty() && IsSep(a.back())) || pa.ext.empty();
    std::string dir = pa.drive + pa.dir;
    if (isDir) {
        // Puts the last component back as a directory, adding a separator only when both parts are
        // non-empty.
        if (!dir.empty() && !IsSep(dir.back()) && !(pa.name + pa.ext).empty()) dir += '/';
        dir += pa.name + pa.ext;
    }
    const KoFileNameParts pb = KoFileNameParts::Split(b);
    std::string out = dir;
    if (!out.empty() && !IsSep(out.back())) out += '/';
    out += pb.name + pb.ext;
    return KoSlashes(out);
}

bool NarvBatchMode(const std::vector<std::string>& args) {
    std::string value;
    for (const std::string& arg : args)
        if (StartsWith(arg, "-visible=", value) && value.compare(0, 5, "false") == 0) return true;
    return false;
}

NarvStartup NarvRunCommandLine(const std::vector<std::string>& args) {
    NarvStartup s;
    std::string pathBuffer;
    std::string value;
    for (const std::string& arg : args) {
        if (StartsWith(arg, "-visible=", value)) {
            if (value.compare(0, 5, "false") == 0) s.visible = false;
        } else if (StartsWith(arg, "-path=", value)) {
            pathBuffer = value;
        } else if (StartsWith(arg, "-make=", value)) {
            // Without an earlier "-path=", the make file itself sets the directory:
            // "-make=p/x.mak" gives the log "p/message.log" and the make file "p/x.mak", since a
            // name with an extension is taken as a file.
            if (pathBuffer.empty()) pathBuffer = NarvPlace(value, value);
            s.logPath = NarvPlace(pathBuffer, "message.log");
            s.makePath = NarvPlace(pathBuffer, value);
            s.lastResult = NarvBuildMakeFile(s.makePath, s.logPath);
            // After one failed build allSucceeded stays false for the rest of the scan, while
            // lastResult reflects only the latest build.
            s.allSucceeded = s.allSucceeded && s.lastResult;
            ++s.builds;
        } else if (StartsWith(arg, "-command=", value)) {
            s.logPath = NarvPlace(pathBuffer, "message.log");
            size_t begin = 0, end = value.size();
            // Strips any run of quotes at both ends of the line; quotes inside it stay.
            while (begin < end && value[begin] == '"')
                ++begin;
            while (end > begin && value[end - 1] == '"')
                --end;
            s.makePath = value.substr(begin, end - begin);
            // The log's directory is the project directory of the line.
            s.lastResult = NarvBuildLine(s.makePath, s.logPath, s.logPath);
            s.allSucceeded = s.allSucceeded && s.lastResult;
            ++s.builds;
        }
    }
    return s;
}
