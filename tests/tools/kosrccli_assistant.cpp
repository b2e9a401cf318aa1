// kosrc-cli's commands over the code assistant's files.
//
//   kct FILE [-lang=ABBR]   a code template as the assistant reads it (the
//                           user's language unless given): suffix=, Group=,
//                           Description=, TaskName=, Comment=, one line
//                           Param<n>=<type>|<description> a parameter, "--",
//                           then the code, one line a line
//   block FILE LINE         "valid" or "invalid"; for a valid block task=,
//                           template=, values= (joined by "|"), comment=,
//                           lines=<first>-<last>, "--" and the record's code
//   suggest DEF PATTERN NAME [-typed] [TYPE=VALUE]...
//                           the task name suggested for the task text NAME
//                           (automatic naming off with -typed), the rows in order
#include <string>
#include <vector>

#include "components/kohelpfuncs.h"
#include "editors/source/model/kosrcassistant.h"
#include "editors/source/model/kosrcdeffile.h"
#include "support/textfile.h"
#include "tests/tools/kosrccli.h"

namespace KoSrcCli {

using namespace KoSrcEdt;

namespace {

// The code one line a line, without its CR LF.
void PrintCode(const std::string& code) {
    std::vector<std::string> lines = KoSplitLines(code);
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    for (const std::string& line : lines)
        Print(line);
}

}  // namespace

int KctCmd(const Args& args) {
    std::string language = Kovra::KoUserLanguage();
    if (args.empty() || args.size() > 2) return Usage("kct", "FILE [-lang=ABBR]");
    if (args.size() == 2) {
        if (args[1].rfind("-lang=", 0) != 0) return Usage("kct", "FILE [-lang=ABBR]");
        language = args[1].substr(6);
    }
    const std::optional<KoTemplateFile> file = ReadTemplateFile(args[0], language);
    if (!file) {
        std::fprintf(stderr, "kosrc-cli: cannot read %s\n", args[0].c_str());
        return 1;
    }
    Print("suffix=" + file->suffix);
    Print("Group=" + file->group);
    Print("Description=" + file->description);
    Print("TaskName=" + file->taskName);
    Print("Comment=" + file->comment);
    for (size_t n = 0; n < file->params.size(); ++n)
        Print("Param" + std::to_string(n + 1) + "=" + file->params[n].type + "|" +
              file->params[n].description);
    Print("--");
    PrintCode(file->code);
    return 0;
}

int BlockCmd(const Args& args) {
    if (args.size() != 2) return Usage("block", "FILE LINE");
    int line = 0;
    try {
        line = std::stoi(args[1]);
    } catch (const std::exception&) {
        return Usage("block", "FILE LINE");
    }
    std::vector<std::string> lines;
    if (!KoReadTextLines(args[0], lines)) {
        std::fprintf(stderr, "kosrc-cli: cannot read %s\n", args[0].c_str());
        return 1;
    }
    const KoTaskBlock block = ReadTaskBlock(lines, line);
    const KoTemplate& record = block.record;
    Print(record.valid ? "valid" : "invalid");
    if (!record.valid) return 0;
    std::string values;
    for (size_t i = 0; i < record.params.size(); ++i)
        values += (i ? "|" : "") + record.params[i];
    Print("task=" + record.task);
    Print("template=" + record.templateFile);
    Print("values=" + values);
    Print("comment=" + record.comment);
    Print("lines=" + std::to_string(block.beginLine) + "-" + std::to_string(block.endLine));
    Print("--");
    PrintCode(record.code);
    return 0;
}

int SuggestCmd(const Args& args) {
    const char* usage = "DEF PATTERN NAME [-typed] [TYPE=VALUE]...";
    if (args.size() < 3) return Usage("suggest", usage);
    bool automatic = true;
    std::vector<KoNameRow> rows;
    for (size_t i = 3; i < args.size(); ++i) {
        const size_t equals = args[i].find('=');
        if (args[i] == "-typed")
            automatic = false;
        else if (equals != std::string::npos)
            rows.push_back({args[i].substr(0, equals), args[i].substr(equals + 1)});
        else
            return Usage("suggest", usage);
    }
    Kovra::KoStringList names;
    ReadTaskNames(args[0], &names);
    std::vector<std::string> tasks;
    for (const Kovra::KoStringList::Item& item : names)
        tasks.push_back(item.text);
    Print(SuggestTaskName(args[2], &automatic, args[1], rows, tasks));
    return 0;
}

}  // namespace KoSrcCli
