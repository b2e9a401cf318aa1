/*
 * Supplies the editor's built-in settings for each source language: code templates, automatic
 * replacements, reserved words, and whether keyword matching ignores case. The language is taken
 * from a file's extension. Template texts separate lines with "\r" and may hold $DATE$ and $FILE$.
 * The template and replacement lists are rebuilt on each call, while the reserved-word lists are
 * statics returned by reference.
 */
#include "editors/source/model/kosrcdefaults.h"

#include <algorithm>

namespace KoSrcEdt {

namespace {

// The rule that starts and ends a header: the comment mark and dashes to column 80.
std::string Rule(const std::string& mark) {
    // The mark plus dashes always makes a rule 80 characters long: "//" gets 78 dashes and ";//"
    // gets 77.
    return mark + std::string(80 - mark.size(), '-');
}

std::vector<KoCodeTemplate> NarvCTemplates() {
    const std::string rule = Rule("//");
    return {
        {"case", "case - statement", "case |:\r   break;"},
        {"default", "default - statement", "default :\r   |\r   break;"},
        {"do", "do - statement", "do {\r   } while( | );"},
        {"eif", "else if - statement", "else if( | ) {\r  }"},
        {"else", "else - statement", "else {\r   |\r  }"},
        {"fhdr", "function header", rule + "\r// Description: |\r// Build      : $DATE$\r" + rule},
        {"for", "for - statement", "for(|;;) {\r  }"},
        {"if", "if - statement", "if( | ) {\r  }"},
        {"ife", "else - statement", "if( | ) {\r  }\relse {\r  }"},
        {"key1", "wait for on key", "key_wait1(KEY_|);"},
        {"key1scr", "task - key call screen",
         "void __task |() {\r key_wait1(KEY_?\?\?);\r dpy_set_screen(?\?\?);\r}"},
        {"key2", "wait for two keys", "key_wait2(KEY_|, KEY_);"},
        {"key3", "wait for three keys", "key_wait3(KEY_|, KEY_, KEY_);"},
        {"mhdr", "module header",
         rule + "\r// NARV-C Source File\r// ~~~~~~ ~~~~~~ ~~~~\r//\r// File : $FILE$\r// Build: $DATE$\r" +
             rule + "\r\r#include \"narv.kch\"\r\r|//toDo\r\r/* EOF */"},
        {"switch", "switch - statement",
         "switch( | ) {\r   case :\r      break;\r   default:\r      break;\r  }"},
        {"task", "new task", "void __task |()\r{\r}"},
        {"while", "while - statement", "while( | ) {\r  }"},
        {"while1", "while(1) - statement", "while( 1 ) {\r   |\r  }"},
    };
}

std::vector<KoCodeTemplate> AsmTemplates() {
    const std::string rule = Rule(";//");
    // The assembler set uses ";//" as its comment mark and has only headers, proc and task, with
    // no control statements.
    return {
        {"fhdr", "function header", rule + "\r;// Description: |\r;// Build      : $DATE$\r" + rule},
        {"mhdr", "module header",
         rule +
             "\r;// NARV-Assembler Source File\r;// ~~~~ ~~~~~~~~~ ~~~~~~ ~~~~\r;//\r;// File : $FILE$\r"
             ";// Build: $DATE$\r" +
             rule + "\r\r|;//toDo\r\r;/* EOF */"},
        {"proc", "new proc", "|PROC USES ?\?\?\r   PUBLIC ?\?\?\r   LOCAL ?\?\?\r?\?\? ENDD\r?\?\? END"},
        {"task", "new task", "|TASK\r?\?\? END"},
    };
}

}  // namespace

KoSrcLanguage LanguageOfFile(const std::string& fileName) {
    const size_t slash = fileName.rfind('/');
    // Only a dot after the last slash starts an extension. "v2.d/make" has none and counts as
    // NarvC, as does any name without a dot.
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return KoSrcLanguage::NarvC;
    std::string ext = fileName.substr(dot);
    // Only ASCII letters are lowered, so ".KAS" and ".Kas" both select Asm. Every other extension
    // gives NarvC, so None is never returned.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return ext == ".kas" ? KoSrcLanguage::Asm : KoSrcLanguage::NarvC;
}

std::vector<KoCodeTemplate> DefaultTemplates(KoSrcLanguage language) {
    // None gives an empty list. Each call builds a new vector, so callers may change their copy.
    switch (language) {
        case KoSrcLanguage::NarvC:
            return NarvCTemplates();
        case KoSrcLanguage::Asm:
            return AsmTemplates();
        case KoSrcLanguage::None:
            break;
    }
    return {};
}

std::vector<KoAutoReplace> DefaultAutoReplace(KoSrcLanguage language) {
    // Only NarvC has replacements. Each single-underscore word maps to its double-underscore form,
    // such as "_task" to "__task", which appears among the reserved words.
    if (language != KoSrcLanguage::NarvC) return {};
    std::vector<KoAutoReplace> list;
    for (const char* word : {"_asm", "_bitmap", "_dblock", "_font", "_global", "_local", "_message",
                             "_palette", "_proc", "_screen", "_status", "_task", "_variable"})
        list.push_back({word, std::string("_") + word});
    return list;
}

const std::vector<std::string>& ReservedWords(KoSrcLanguage language) {
    // Function-local statics are built once, so the returned references stay valid. The assembler
    // words are all lower case and are matched without regard to case, per KeywordsIgnoreCase.
    static const std::vector<std::string> narvC = {
        "auto",     "break",    "case",     "char",      "continue",   "default",  "do",       "else",
        "extern",   "for",      "goto",     "if",        "int",        "long",     "register", "return",
        "short",    "sizeof",   "static",   "switch",    "typedef",    "unsigned", "while",    "const",
        "signed",   "void",     "volatile", "inline",    "__task",     "__proc",   "__local",  "__global",
        "__status", "__dblock", "__screen", "__message", "__variable", "__font",   "__bitmap", "__palette",
        "__init",   "__noinit", "__asm"};
    static const std::vector<std::string> assembler = {
        "local",    "global",  "dblock",  "status", "extern", "public",  "equ",      "proc",
        "uses",     "end",     "macro",   "endd",   "task",   "word",    "noallocp", "include",
        "screen",   "message", "palette", "mono",   "multi",  "bitmap",  "font",     "text",
        "variable", "define",  "low",     "high",   "dword",  "declare", "offset",   "ptr",
        "at",       "init",    "pword",   "pdword", "noinit"};
    // None gets this empty static, so the result is always a valid reference.
    static const std::vector<std::string> none;
    switch (language) {
        case KoSrcLanguage::NarvC:
            return narvC;
        case KoSrcLanguage::Asm:
            return assembler;
        case KoSrcLanguage::None:
            break;
    }
    return none;
}

bool KeywordsIgnoreCase(KoSrcLanguage language) {
    return language == KoSrcLanguage::Asm;
}

const KoCodeTemplate* FindTemplate(const std::vector<KoCodeTemplate>& templates, const std::string& name) {
    // Returns the first exact, case-sensitive name match, or nullptr. The pointer points into the
    // caller's vector and stays valid only while that vector is unchanged.
    for (const KoCodeTemplate& t : templates)
        if (t.name == name) return &t;
    return nullptr;
}

}  // namespace KoSrcEdt
