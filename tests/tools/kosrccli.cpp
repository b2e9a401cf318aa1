// kosrc-cli: a command-line driver over the source editor's model, for the
// tests. One command a run; exit code 0 when it ran (whatever its result),
// 1 when it failed (a file that cannot be read or written), 2 for wrong
// arguments.
//
//   kosrc-cli expand FILE [-def=DEF] [-program-dir=DIR] [-valid] [-template=T]
//                         [-task=K] [-comment=C] [-param=V]...
//       standard input with its placeholders expanded to standard output, byte
//       for byte. FILE "" is an unnamed window, no -def= no main window; the
//       clock is the kit's (SOURCE_DATE_EPOCH).
//   kosrc-cli new FILE           the header of a new source named FILE
//   kosrc-cli save FILE [-def=DEF] [-program-dir=DIR]
//       standard input saved as the editor saves it (lines trimmed,
//       placeholders expanded, the old file kept as its "~" backup)
//   kosrc-cli AddTaskToModule DEF MODULE TASK, RemoveTask DEF MODULE TASK,
//             RenameTask DEF MODULE OLD NEW, WriteTaskComment DEF TASK COMMENT,
//             ReadTaskNames DEF, ReadScreenNames DEF, ReadScreenTasks DEF SCREEN,
//             AddTaskToScreen DEF SCREEN TASK, RemoveScreenTasks DEF SCREEN,
//             IsTaskOnScreen DEF SCREEN TASK, FindTaskModule DEF TASK,
//             IdentifierKindNumber SECTION
//       the definition file's operations: the result (true, false, the
//       module, the kind number), then the list filled, one item a line.
//   kosrc-cli tree DEF               the three project trees of a definition file
//   kosrc-cli nodename IMAGE TEXT    NodeName|IsAutoTaskNode|ModuleFileName of a node
//   kosrc-cli makefile FILE DEF WIDTH [-program-dir=DIR]
//       writes the make file of a build of FILE (DEF the definition file,
//       WIDTH the code width) and prints its path and the shell's two
//       arguments, one a line; a refused build exits 1 with its message
//   kosrc-cli logline TEXT
//       a message-log line's file, line, column, code, kind and text joined by "|"
//   kosrc-cli kct FILE [-lang=ABBR], block FILE LINE,
//             suggest DEF PATTERN NAME [-typed] [TYPE=VALUE]...
//       the code assistant's template files, task blocks and task names
//       (kosrccli_assistant.cpp)
#include "tests/tools/kosrccli.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

#include "editors/common/kofilepaths.h"
#include "editors/source/model/kosrcbuild.h"
#include "editors/source/model/kosrcdefaults.h"
#include "editors/source/model/kosrcdeffile.h"
#include "editors/source/model/kosrcedit.h"
#include "editors/source/model/kosrcexpand.h"
#include "editors/source/model/kosrcfile.h"
#include "editors/source/model/kosrcstrings.h"
#include "support/koclock.h"

namespace KoSrcCli {

void Print(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

void PrintList(const std::string& result, const Kovra::KoStringList& list) {
    Print(result);
    for (const Kovra::KoStringList::Item& item : list)
        Print(item.text);
}

int Usage(const std::string& command, const std::string& arguments) {
    std::fprintf(stderr, "usage: kosrc-cli %s %s\n", command.c_str(), arguments.c_str());
    return 2;
}

namespace {

using namespace KoSrcEdt;

const char* Bool(bool value) {
    return value ? "true" : "false";
}

// Standard input whole, as a source: false (and a line on standard error)
// when it holds more than a source may, so that an endless input ends.
bool ReadStdin(std::string* text) {
    text->clear();
    static char buffer[1 << 16];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) {
        if (n > kMaxSourceBytes - text->size()) {
            std::fprintf(stderr, "kosrc-cli: standard input is larger than a source may be (%zu bytes)\n",
                         kMaxSourceBytes);
            return false;
        }
        text->append(buffer, n);
    }
    return true;
}

void WriteStdout(std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

// The file and options of expand, new and save; false on an unknown option.
struct ExpandArgs {
    KoTemplate record;
    KoExpandContext context;
};

bool ParseExpandArgs(const Args& args, ExpandArgs* out) {
    if (args.empty()) return false;
    KoExpandContext& context = out->context;
    context.sourcePath =
        args[0].empty() ? "" : std::filesystem::absolute(args[0]).lexically_normal().string();
    context.now = KoNow();
    context.fileExists = [](const std::string& path) { return Kovra::IsRegularFile(path); };
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string_view option) -> std::optional<std::string> {
            if (arg.compare(0, option.size(), option) != 0) return std::nullopt;
            return arg.substr(option.size());
        };
        if (auto v = value("-def=")) {
            context.defFile = v->empty() ? *v : std::filesystem::absolute(*v).lexically_normal().string();
        } else if (auto v = value("-program-dir=")) {
            context.programDir = *v;
        } else if (arg == "-valid") {
            out->record.valid = true;
        } else if (auto v = value("-template=")) {
            out->record.templateFile = *v;
        } else if (auto v = value("-task=")) {
            out->record.task = *v;
        } else if (auto v = value("-comment=")) {
            out->record.comment = *v;
        } else if (auto v = value("-param=")) {
            out->record.params.push_back(*v);
        } else {
            return false;
        }
    }
    return true;
}

const char* const kExpandUsage =
    "FILE [-def=DEF] [-program-dir=DIR] [-valid] [-template=T] [-task=K] [-comment=C] [-param=V]...";

int Expand(const Args& args) {
    ExpandArgs parsed;
    if (!ParseExpandArgs(args, &parsed)) return Usage("expand", kExpandUsage);
    parsed.context.record = &parsed.record;
    std::string text;
    if (!ReadStdin(&text)) return 1;
    WriteStdout(ExpandPlaceholders(text, parsed.context));
    return 0;
}

int New(const Args& args) {
    ExpandArgs parsed;
    if (!ParseExpandArgs(args, &parsed)) return Usage("new", kExpandUsage);
    const std::vector<KoCodeTemplate> templates = DefaultTemplates(LanguageOfFile(parsed.context.sourcePath));
    const KoCodeTemplate* header = FindTemplate(templates, "mhdr");
    const KoTemplateInsert insert = TemplateInsertion(header ? header->text : "", "\n");
    WriteStdout(ExpandPlaceholders(insert.text, parsed.context));
    return 0;
}

int Save(const Args& args) {
    ExpandArgs parsed;
    if (!ParseExpandArgs(args, &parsed) || parsed.context.sourcePath.empty())
        return Usage("save", kExpandUsage);
    std::string text;
    if (!ReadStdin(&text)) return 1;
    const std::string saved = SaveTransform(text, LineEndOf(text), parsed.context);
    if (!WriteSourceFile(parsed.context.sourcePath, saved)) {
        std::fprintf(stderr, "kosrc-cli: unable to write the file '%s'\n", args[0].c_str());
        return 1;
    }
    return 0;
}

int AddTaskToModuleCmd(const Args& a) {
    if (a.size() != 3) return Usage("AddTaskToModule", "DEF MODULE TASK");
    Print(Bool(AddTaskToModule(a[0], a[1], a[2])));
    return 0;
}

int RemoveTaskCmd(const Args& a) {
    if (a.size() != 3) return Usage("RemoveTask", "DEF MODULE TASK");
    Print(Bool(RemoveTask(a[0], a[1], a[2])));
    return 0;
}

int RenameTaskCmd(const Args& a) {
    if (a.size() != 4) return Usage("RenameTask", "DEF MODULE OLD NEW");
    Print(Bool(RenameTask(a[0], a[1], a[2], a[3])));
    return 0;
}

int WriteTaskCommentCmd(const Args& a) {
    if (a.size() != 3) return Usage("WriteTaskComment", "DEF TASK COMMENT");
    Print(Bool(WriteTaskComment(a[0], a[1], a[2])));
    return 0;
}

int ReadTaskNamesCmd(const Args& a) {
    if (a.size() != 1) return Usage("ReadTaskNames", "DEF");
    Kovra::KoStringList list;
    const bool ok = ReadTaskNames(a[0], &list);
    PrintList(Bool(ok), list);
    return 0;
}

int ReadScreenNamesCmd(const Args& a) {
    if (a.size() != 1) return Usage("ReadScreenNames", "DEF");
    Kovra::KoStringList list;
    const bool ok = ReadScreenNames(a[0], &list);
    PrintList(Bool(ok), list);
    return 0;
}

int ReadScreenTasksCmd(const Args& a) {
    if (a.size() != 2) return Usage("ReadScreenTasks", "DEF SCREEN");
    Kovra::KoStringList list;
    const bool ok = ReadScreenTasks(a[0], a[1], &list);
    PrintList(Bool(ok), list);
    return 0;
}

int AddTaskToScreenCmd(const Args& a) {
    if (a.size() != 3) return Usage("AddTaskToScreen", "DEF SCREEN TASK");
    Print(Bool(AddTaskToScreen(a[0], a[1], a[2])));
    return 0;
}

int RemoveScreenTasksCmd(const Args& a) {
    if (a.size() != 2) return Usage("RemoveScreenTasks", "DEF SCREEN");
    Print(Bool(RemoveScreenTasks(a[0], a[1])));
    return 0;
}

int IsTaskOnScreenCmd(const Args& a) {
    if (a.size() != 3) return Usage("IsTaskOnScreen", "DEF SCREEN TASK");
    Print(Bool(IsTaskOnScreen(a[0], a[1], a[2])));
    return 0;
}

int FindTaskModuleCmd(const Args& a) {
    if (a.size() != 2) return Usage("FindTaskModule", "DEF TASK");
    Print(FindTaskModule(a[0], a[1]));
    return 0;
}

int IdentifierKindNumberCmd(const Args& a) {
    if (a.size() != 1) return Usage("IdentifierKindNumber", "SECTION");
    Print(std::to_string(IdentifierKindNumber(a[0])));
    return 0;
}

std::string Absolute(const std::string& path) {
    return path.empty() ? path : std::filesystem::absolute(path).lexically_normal().string();
}

int MakefileCmd(const Args& a) {
    const char* const usage = "FILE DEF WIDTH [-program-dir=DIR]";
    if (a.size() < 3 || a.size() > 4) return Usage("makefile", usage);
    KoExpandContext context;
    context.sourcePath = Absolute(a[0]);
    context.defFile = Absolute(a[1]);
    context.now = KoNow();
    context.fileExists = [](const std::string& path) { return Kovra::IsRegularFile(path); };
    if (a.size() == 4) {
        if (a[3].rfind("-program-dir=", 0) != 0) return Usage("makefile", usage);
        context.programDir = a[3].substr(13);
    }
    size_t used = 0;
    int width = 0;
    try {
        width = std::stoi(a[2], &used);
    } catch (const std::exception&) {
        return Usage("makefile", usage);
    }
    if (used != a[2].size()) return Usage("makefile", usage);
    const KoMakePlan plan = PlanMakeFile(context, width);
    if (!WriteMakeFile(plan)) {
        std::string message = SourceText(kMsgWriteFile);
        message.replace(message.find("%s"), 2, plan.makeFile);
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    Print(plan.makeFile);
    for (const std::string& argument : plan.arguments)
        Print(argument);
    return 0;
}

int LoglineCmd(const Args& a) {
    if (a.size() != 1) return Usage("logline", "TEXT");
    const XLogInfo info(a[0]);
    Print(info.file + "|" + std::to_string(info.line) + "|" + std::to_string(info.column) + "|" +
          std::to_string(info.code) + "|" + std::to_string(info.kind) + "|" + info.text);
    return 0;
}

struct Command {
    const char* name;
    Handler handler;
};

// Every command of kosrc-cli, one row each.
const Command kCommands[] = {
    {"expand", Expand},
    {"new", New},
    {"save", Save},
    {"AddTaskToModule", AddTaskToModuleCmd},
    {"RemoveTask", RemoveTaskCmd},
    {"RenameTask", RenameTaskCmd},
    {"WriteTaskComment", WriteTaskCommentCmd},
    {"ReadTaskNames", ReadTaskNamesCmd},
    {"ReadScreenNames", ReadScreenNamesCmd},
    {"ReadScreenTasks", ReadScreenTasksCmd},
    {"AddTaskToScreen", AddTaskToScreenCmd},
    {"RemoveScreenTasks", RemoveScreenTasksCmd},
    {"IsTaskOnScreen", IsTaskOnScreenCmd},
    {"FindTaskModule", FindTaskModuleCmd},
    {"IdentifierKindNumber", IdentifierKindNumberCmd},
    {"tree", TreeCmd},
    {"nodename", NodeNameCmd},
    {"makefile", MakefileCmd},
    {"logline", LoglineCmd},
    {"kct", KctCmd},
    {"block", BlockCmd},
    {"suggest", SuggestCmd},
};

}  // namespace

}  // namespace KoSrcCli

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: kosrc-cli COMMAND ARGUMENTS...\n", stderr);
        return 2;
    }
    const std::string name = argv[1];
    for (const KoSrcCli::Command& command : KoSrcCli::kCommands) {
        if (name != command.name) continue;
        try {
            const int status = command.handler(KoSrcCli::Args(argv + 2, argv + argc));
            std::fflush(stdout);
            return status;
        } catch (const std::exception& e) {
            std::fflush(stdout);
            std::fprintf(stderr, "kosrc-cli: %s\n", e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "kosrc-cli: no command '%s'\n", name.c_str());
    return 2;
}
