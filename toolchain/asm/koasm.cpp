/*
 * Holds the assembler's keyword list and the lookups that turn tokens into parser IDs, and
 * dispatches each parsed line to its handler. InitKeywords enters the keywords first, so AddCmd
 * later refuses a command of the same name. GetTokenTyp searches the command table, then the macro
 * table. It records in curCmd_ or curMacro_ which one a Command ID stands for, clearing the other.
 * AnalyseCmd appends every line to a macro while one is being recorded and passes only the END
 * line on to EndBlock.
 */
#include "toolchain/asm/koasm.h"

namespace {

struct Keyword {
    const char* name;
    KoParserIds::ID id;
};

// The keywords, entered first into the instruction table in this order.
constexpr Keyword kKeywords[] = {
    {"local", KoParserIds::Local},     {"global", KoParserIds::Global},   {"dblock", KoParserIds::DBlock},
    {"status", KoParserIds::Status},   {"extern", KoParserIds::Extern},   {"public", KoParserIds::Public},
    {"equ", KoParserIds::Equ},         {"proc", KoParserIds::Proc},       {"uses", KoParserIds::Uses},
    {"end", KoParserIds::End},         {"macro", KoParserIds::Macro},     {"endd", KoParserIds::EndD},
    {"task", KoParserIds::Task},       {"word", KoParserIds::Word},       {"noallocp", KoParserIds::NoAllocP},
    {"include", KoParserIds::Include}, {"screen", KoParserIds::Screen},   {"message", KoParserIds::Message},
    {"txtlst", KoParserIds::TxtLst},   {"varlst", KoParserIds::VarLst},   {"palette", KoParserIds::Palette},
    {"mono", KoParserIds::Mono},       {"multi", KoParserIds::Multi},     {"bitmap", KoParserIds::Bitmap},
    {"font", KoParserIds::Font},       {"text", KoParserIds::Text},       {"variable", KoParserIds::Variable},
    {"define", KoParserIds::Define},   {"low", KoParserIds::Low},         {"high", KoParserIds::High},
    {"dword", KoParserIds::DWord},     {"declare", KoParserIds::Declare}, {"offset", KoParserIds::Offset},
    {"ptr", KoParserIds::Ptr},         {"at", KoParserIds::At},           {"init", KoParserIds::Init},
    {"pword", KoParserIds::PWord},     {"pdword", KoParserIds::PDWord},   {"noinit", KoParserIds::NoInit},
    {"colors", KoParserIds::Colors},
};
// Adding or removing a keyword must update this count.
static_assert(sizeof kKeywords / sizeof kKeywords[0] == 40);

// The parser ID of a symbol token by its first character.
KoParser::ID OperatorId(const std::string& text) {
    // Only the first character counts: "+=" maps to Plus. Any unlisted or empty text, including
    // the "eol" token, maps to Eol.
    switch (text.empty() ? '\0' : text[0]) {
        case ' ':
            return KoParserIds::Blank;
        case '*':
            return KoParserIds::Mul;
        case '+':
            return KoParserIds::Plus;
        case ',':
            return KoParserIds::Comma;
        case '-':
            return KoParserIds::Minus;
        case '/':
            return KoParserIds::Div;
        case ':':
            return KoParserIds::Colon;
        case '[':
            return KoParserIds::Begin;
        case ']':
            return KoParserIds::EndBracket;
        default:
            return KoParserIds::Eol;
    }
}

}  // namespace

void KoAsm::InitKeywords() {
    ForgetCurrent();
    cmdTable_.Clear();
    macroTable_.Clear();
    // Keywords go in with no parameter count, no types and their own nonzero id, which GetTokenTyp
    // returns directly instead of Command.
    for (const Keyword& keyword : kKeywords)
        AddCmd(KoCmdItem(keyword.name, 0, std::string(), keyword.id));
}

bool KoAsm::AddCmd(const KoCmdItem& item) {
    // Returns false for a name already present, and the first item is kept.
    return cmdTable_.Insert(item.name, std::make_unique<KoCmdItem>(item)).second;
}

const KoCmdItem* KoAsm::FindCmd(std::string_view name) const {
    return cmdTable_.Find(name);
}

const KoCmdItem* KoAsm::FindVar(std::string_view name) const {
    return varTable_.Find(name);
}

std::string KoAsm::KeywordWord(uint32_t id) {
    // The first keyword with that id is used; an unknown id gives an empty string.
    for (const Keyword& keyword : kKeywords)
        if (keyword.id == id) {
            std::string word = keyword.name;
            // Upper-cases by ASCII offset, which works because every keyword is lower-case letters
            // only: "dword" becomes "DWORD".
            for (char& c : word)
                c = static_cast<char>(c - 'a' + 'A');
            return word;
        }
    return std::string();
}

bool KoAsm::AddMacro(std::unique_ptr<KoMacroItem> macro) {
    // A null macro returns false, and so does a name that is already taken.
    if (!macro) return false;
    const std::string name = macro->name;
    return macroTable_.Insert(name, std::move(macro)).second;
}

KoMacroItem* KoAsm::FindMacro(std::string_view name) const {
    return macroTable_.Find(name);
}

KoParser::ID KoAsm::GetTokenTyp(KoToken::Typ kind, const std::string& text) {
    switch (kind) {
        // The end of the source yields Eol, so it ends the line just as a line end does.
        case KoToken::Eof:
            return KoParserIds::Eol;
        case KoToken::Name: {
            // The command table is searched before the macro table, so a keyword or command
            // shadows a macro of the same name.
            if (const KoCmdItem* item = FindCmd(text)) {
                // A keyword's own id is returned, and the current command and macro are left
                // untouched.
                if (item->id != 0) return static_cast<KoParser::ID>(item->id);
                curCmd_ = item;
                curMacro_ = nullptr;
                return KoParserIds::Command;
            }
            if (KoMacroItem* macro = FindMacro(text)) {
                curMacro_ = macro;
                curCmd_ = nullptr;
                return KoParserIds::Command;
            }
            return KoParserIds::Label;
        }
        case KoToken::Number:
            return KoParserIds::Value;
        case KoToken::Symbol:
            return OperatorId(text);
        case KoToken::String:
            return KoParserIds::String;
        case KoToken::Pragma:
            return KoParserIds::Pragma;
    }
    // Reached only for a kind outside the cases above.
    return KoParserIds::None;
}

void KoAsm::AnalyseCmd(KoParserCmd& line) {
    // While a macro is recorded, each line is stored in it and not analysed; only END goes on to
    // the handlers.
    if (recMacro_) {
        recMacro_->lines.push_back(line);
        if (line.type != KoParser::TypEnd) return;
    }
    switch (line.type) {
        case KoParser::TypCommand:
            InsertCmd(line);
            break;
        case KoParser::TypLabel:
            InsertLabel(line);
            break;
        case KoParser::TypImport:
        case KoParser::TypDeclare:
            InsertImport(line);
            break;
        case KoParser::TypExport:
            InsertExport(line);
            break;
        case KoParser::TypData:
            InsertData(line);
            break;
        case KoParser::TypConst:
            InsertConst(line);
            break;
        case KoParser::TypInclude:
            InsertInclude(line);
            break;
        case KoParser::TypProc:
            BeginBlock(line);
            break;
        case KoParser::TypEnd:
            EndBlock(line, true);
            break;
        case KoParser::TypDefine:
            InsertDefine(line);
            break;
        case KoParser::TypPragma:
            InsertPragma(line);
            break;
        default:
            break;
    }
}
