#include "toolchain/asm/koparser.h"

#include <new>

#include "support/koerror.h"
#include "support/messages.h"

namespace {

using ID = KoParserIds::ID;
using Line = KoParserCmd;

// Classifiers: the column (0 to 7) of a parser ID in a state, or -1.
int ClassLineStart(uint32_t id) {
    switch (id) {
        case KoParserIds::Local:
        case KoParserIds::Global:
        case KoParserIds::DBlock:
        case KoParserIds::Status:
        case KoParserIds::Extern:
        case KoParserIds::Declare:
            return 0;
        case KoParserIds::Label:
            return 1;
        case KoParserIds::Command:
            return 2;
        case KoParserIds::Public:
            return 3;
        case KoParserIds::Eol:
            return 4;
        case KoParserIds::Include:
            return 5;
        case KoParserIds::Text:
        case KoParserIds::Variable:
        case KoParserIds::Define:
            return 6;
        case KoParserIds::Pragma:
            return 7;
        default:
            return -1;
    }
}

int ClassOperand(uint32_t id) {
    switch (id) {
        case KoParserIds::Label:
            return 0;
        case KoParserIds::Value:
            return 1;
        case KoParserIds::Eol:
            return 2;
        case KoParserIds::Uses:
            return 3;
        case KoParserIds::NoAllocP:
            return 4;
        case KoParserIds::String:
            return 5;
        case KoParserIds::DWord:
        case KoParserIds::Low:
        case KoParserIds::High:
        case KoParserIds::Offset:
        case KoParserIds::Ptr:
            return 6;
        default:
            return -1;
    }
}

int ClassSeparator(uint32_t id) {
    switch (id) {
        case KoParserIds::Begin:
            return 0;
        case KoParserIds::EndBracket:
            return 1;
        case KoParserIds::Colon:
            return 2;
        case KoParserIds::Comma:
            return 3;
        case KoParserIds::Eol:
            return 4;
        case KoParserIds::Plus:
        case KoParserIds::Minus:
        case KoParserIds::Mul:
        case KoParserIds::Div:
            return 5;
        case KoParserIds::At:
            return 6;
        case KoParserIds::Blank:
            return 7;
        default:
            return -1;
    }
}

int ClassAfterValue(uint32_t id) {
    switch (id) {
        case KoParserIds::Colors:
            return 2;
        case KoParserIds::Comma:
            return 3;
        case KoParserIds::Eol:
            return 4;
        default:
            return -1;
    }
}

int ClassAfterType(uint32_t id) {
    switch (id) {
        case KoParserIds::Global:
        case KoParserIds::DBlock:
        case KoParserIds::Status:
            return 0;
        case KoParserIds::Uses:
            return 1;
        case KoParserIds::Comma:
            return 3;
        case KoParserIds::Eol:
            return 4;
        case KoParserIds::Init:
            return 5;
        case KoParserIds::At:
            return 6;
        case KoParserIds::NoInit:
            return 7;
        default:
            return -1;
    }
}

int ClassType(uint32_t id) {
    switch (id) {
        case KoParserIds::Word:
        case KoParserIds::DWord:
        case KoParserIds::PWord:
        case KoParserIds::PDWord:
            return 0;
        case KoParserIds::Proc:
            return 1;
        case KoParserIds::String:
            return 2;
        case KoParserIds::Screen:
        case KoParserIds::Message:
        case KoParserIds::TxtLst:
        case KoParserIds::Text:
        case KoParserIds::VarLst:
        case KoParserIds::Variable:
        case KoParserIds::Font:
        case KoParserIds::Bitmap:
        case KoParserIds::Palette:
            return 3;
        case KoParserIds::Task:
            return 4;
        default:
            return -1;
    }
}

int ClassBlockArgs(uint32_t id) {
    switch (id) {
        case KoParserIds::Eol:
            return 0;
        case KoParserIds::String:
        case KoParserIds::Label:
        case KoParserIds::Value:
            return 1;
        case KoParserIds::Mono:
        case KoParserIds::Multi:
            return 2;
        default:
            return -1;
    }
}

int ClassAfterName(uint32_t id) {
    switch (id) {
        case KoParserIds::Task:
            return 0;
        case KoParserIds::Proc:
            return 1;
        case KoParserIds::EndD:
        case KoParserIds::End:
            return 2;
        case KoParserIds::Equ:
            return 3;
        case KoParserIds::Colon:
            return 4;
        case KoParserIds::Macro:
            return 5;
        case KoParserIds::Screen:
        case KoParserIds::Message:
        case KoParserIds::TxtLst:
        case KoParserIds::VarLst:
        case KoParserIds::Font:
        case KoParserIds::Bitmap:
        case KoParserIds::Palette:
            return 6;
        default:
            return -1;
    }
}

using Classifier = int (*)(uint32_t);

// Actions, run when their state is entered.
enum Action : uint8_t {
    kNone,
    kKeyword,
    kLabel,
    kCommand,
    kParameter,
    kOffset,
    kType,
    kAt,
    kAtValue,
    kArea,
    kInitValue,
    kNoInit,
    kColors,
    kPragma,
};

constexpr int8_t X = 47;  // the error state
constexpr int kDone = 8;  // the line is complete

struct StateRecord {
    Classifier classify;
    int8_t next[8];
    Action action;
    uint16_t message;
};

const StateRecord kStates[] = {
    /* 0 */ {ClassLineStart, {1, 9, 16, 22, 0, 24, 30, 43}, kNone, kMsgParseStatementExpected},
    /* 1 */ {ClassOperand, {2, X, X, X, X, X, X, X}, kKeyword, kMsgParseLabelExpected},
    /* 2 */ {ClassSeparator, {3, X, 6, X, X, X, X, X}, kParameter, kMsgParseOffsetOrType},
    /* 3 */ {ClassOperand, {4, 4, X, X, X, X, X, X}, kNone, kMsgParseOffset},
    /* 4 */ {ClassSeparator, {X, 5, X, X, X, 3, X, X}, kOffset, kMsgParseBracket},
    /* 5 */ {ClassSeparator, {X, X, 6, X, X, X, X, X}, kNone, kMsgParseColon},
    /* 6 */ {ClassType, {7, 13, X, 7, 7, X, X, X}, kNone, kMsgParseTypeExpected},
    /* 7 */ {ClassAfterType, {X, 38, X, 1, 8, 40, 36, 42}, kType, kMsgParseDataEnd},
    /* 8 */ {nullptr, {X, X, X, X, X, X, X, X}, kNone, kMsgParseError},
    /* 9 */ {ClassAfterName, {14, 13, 15, 11, 10, 26, 29, X}, kLabel, kMsgParseUnknownLabelType},
    /* 10 */ {ClassLineStart, {X, X, X, X, 8, X, X, X}, kNone, kMsgParseLabelAlone},
    /* 11 */ {ClassOperand, {X, 12, X, X, X, X, X, X}, kNone, kMsgParseNumber},
    /* 12 */ {ClassSeparator, {X, X, X, X, 8, X, X, X}, kParameter, kMsgParseEolOrSwitch},
    /* 13 */ {ClassOperand, {X, X, 8, 1, 13, X, X, X}, kKeyword, kMsgParseUsesParam},
    /* 14 */ {ClassOperand, {X, X, 8, X, 13, X, X, X}, kKeyword, kMsgParseEolOrSwitch},
    /* 15 */ {ClassSeparator, {X, X, X, X, 8, X, X, X}, kKeyword, kMsgParseEolOrSwitch},
    /* 16 */ {ClassOperand, {17, 21, 8, X, X, 21, 16, X}, kCommand, kMsgParseLabelOrNumber},
    /* 17 */ {ClassSeparator, {18, X, X, 16, 8, 34, X, X}, kParameter, kMsgParseOffsetOrParam},
    /* 18 */ {ClassOperand, {19, 19, X, X, X, X, X, X}, kNone, kMsgParseOffset},
    /* 19 */ {ClassSeparator, {X, 20, X, X, X, 18, X, X}, kOffset, kMsgParseBracket},
    /* 20 */ {ClassSeparator, {X, X, X, 16, 8, X, X, X}, kNone, kMsgParseEolOrComma},
    /* 21 */ {ClassSeparator, {X, X, X, 16, 8, X, X, X}, kParameter, kMsgParseEolOrComma},
    /* 22 */ {ClassOperand, {23, X, X, X, X, X, X, X}, kKeyword, kMsgParseLabelExpected},
    /* 23 */ {ClassSeparator, {X, X, X, X, 8, X, X, X}, kParameter, kMsgParseEolOrSwitch},
    /* 24 */ {ClassType, {X, X, 25, X, X, X, X, X}, kKeyword, kMsgParseFileString},
    /* 25 */ {ClassSeparator, {X, X, X, X, 8, X, X, X}, kParameter, kMsgParseEolOrSwitch},
    /* 26 */ {ClassOperand, {X, X, 8, 27, X, X, X, X}, kKeyword, kMsgParseUsesParam},
    /* 27 */ {ClassOperand, {28, 28, X, X, X, 28, X, X}, kNone, kMsgParseUsesParam},
    /* 28 */ {ClassSeparator, {X, X, X, 27, 8, X, X, X}, kParameter, kMsgParseComma},
    /* 29 */ {ClassBlockArgs, {8, 33, 29, X, X, X, X, X}, kKeyword, kMsgParseEolOrSwitch},
    /* 30 */ {ClassOperand, {31, X, X, X, X, X, X, X}, kKeyword, kMsgParseLabelExpected},
    /* 31 */ {ClassAfterName, {X, X, X, 32, X, X, X, X}, kLabel, kMsgParseEqu},
    /* 32 */ {ClassOperand, {33, 33, X, X, X, 33, X, X}, kNone, kMsgParseValue},
    /* 33 */ {ClassAfterValue, {X, X, 45, 32, 8, X, X, X}, kParameter, kMsgParseEolOrComma},
    /* 34 */ {ClassOperand, {35, 35, X, X, X, X, X, X}, kNone, kMsgParseOffset},
    /* 35 */ {ClassSeparator, {X, X, X, 16, 8, 34, X, X}, kOffset, kMsgParseEolOrComma},
    /* 36 */ {ClassOperand, {37, 37, X, X, X, X, X, X}, kAt, kMsgParseLabelOrNumber},
    /* 37 */ {ClassSeparator, {X, X, X, 1, 8, X, X, X}, kAtValue, kMsgParseEolOrComma},
    /* 38 */ {ClassAfterType, {39, X, X, X, X, X, X, X}, kNone, kMsgParseArea},
    /* 39 */ {ClassSeparator, {X, X, X, X, 8, X, X, X}, kArea, kMsgParseEol},
    /* 40 */ {ClassOperand, {41, 41, X, X, X, X, X, X}, kNone, kMsgParseLabelOrNumber},
    /* 41 */ {ClassAfterType, {X, X, X, 40, 8, X, 36, X}, kInitValue, kMsgParseEolOrComma},
    /* 42 */ {ClassSeparator, {X, X, X, X, 8, X, X, X}, kNoInit, kMsgParseEol},
    /* 43 */ {ClassSeparator, {X, X, X, X, 8, X, X, 44}, kPragma, kMsgParseValue},
    /* 44 */ {ClassOperand, {43, 43, 8, X, X, 43, X, X}, kNone, kMsgParseValue},
    /* 45 */ {ClassOperand, {33, 33, X, X, X, 33, X, X}, kColors, kMsgParseValue},
    /* 46 */ {ClassSeparator, {X, X, X, 45, 8, X, X, X}, kParameter, kMsgParseEolOrComma},
    /* 47 */ {nullptr, {X, X, X, X, X, X, X, X}, kNone, kMsgParseError},
};

void AddParam(Line& line, uint32_t type, uint32_t id, const std::string& text, int32_t column) {
    line.params.emplace_back(type, id, text, column);
}

void Keyword(uint32_t id, Line& line, int32_t column) {
    if (!line.params.empty()) {
        // A type word after a declared name (PROC) becomes the name's type.
        KoCmdParam& last = line.params.back();
        if (last.id == KoParserIds::None || last.id == KoParserIds::Label) last.id = id;
        return;
    }
    if (line.id == KoParserIds::None || line.id == KoParserIds::Label) {
        line.id = id;
        line.column = column;
    }
    switch (id) {
        case KoParserIds::Local:
        case KoParserIds::Global:
        case KoParserIds::DBlock:
        case KoParserIds::Status:
            line.type = KoParser::TypData;
            break;
        case KoParserIds::Extern:
            line.type = KoParser::TypImport;
            break;
        case KoParserIds::Public:
            line.type = KoParser::TypExport;
            break;
        case KoParserIds::Declare:
            line.type = KoParser::TypDeclare;
            break;
        case KoParserIds::Include:
            line.type = KoParser::TypInclude;
            break;
        case KoParserIds::Proc:
        case KoParserIds::Macro:
        case KoParserIds::Task:
        case KoParserIds::Screen:
        case KoParserIds::Message:
        case KoParserIds::TxtLst:
        case KoParserIds::VarLst:
        case KoParserIds::Font:
        case KoParserIds::Bitmap:
        case KoParserIds::Palette:
            line.type = KoParser::TypProc;
            break;
        case KoParserIds::EndD:
        case KoParserIds::End:
            line.type = KoParser::TypEnd;
            break;
        case KoParserIds::Text:
        case KoParserIds::Variable:
        case KoParserIds::Define:
            line.type = KoParser::TypDefine;
            break;
        case KoParserIds::Command:
            line.type = KoParser::TypCommand;
            break;
        case KoParserIds::NoAllocP:
        case KoParserIds::Mono:
        case KoParserIds::Multi:
            line.area = id;
            break;
        default:
            break;
    }
}

void Parameter(uint32_t id, const std::string& text, Line& line, int32_t column) {
    uint32_t type = KoParser::TypLabel;
    switch (line.id) {
        case KoParserIds::Local:
        case KoParserIds::Global:
        case KoParserIds::DBlock:
        case KoParserIds::Status:
            type = KoParser::TypData;
            break;
        case KoParserIds::Extern:
        case KoParserIds::Declare:
        case KoParserIds::Proc:
        case KoParserIds::Macro:
        case KoParserIds::Task:
        case KoParserIds::Command:
            type = KoParser::TypParam;
            break;
        case KoParserIds::Public:
            type = KoParser::TypExport;
            id = KoParserIds::Proc;
            break;
        case KoParserIds::Include:
            type = KoParser::TypInclude;
            break;
        case KoParserIds::Label:
            type = KoParser::TypParam;
            line.type = KoParser::TypConst;
            break;
        default:
            break;
    }
    AddParam(line, type, id, text, column);
}

// The extra text of a failed allocation in an action.
const char* AllocationSite(Action action) {
    switch (action) {
        case kCommand:
            return "m_cmd";
        case kInitValue:
            return "p_init";
        case kColors:
        case kPragma:
            return "pragma";
        default:
            return "p_str";
    }
}

void RunAction(Action action, uint32_t prevId, uint32_t id, const std::string& text, Line& line,
               int32_t column) {
    KoCmdParam* last = line.params.empty() ? nullptr : &line.params.back();
    switch (action) {
        case kNone:
            break;
        case kKeyword:
            Keyword(id, line, column);
            break;
        case kLabel:
            if (line.id == KoParserIds::None || line.id == KoParserIds::Label) {
                line.id = id;
                line.type = KoParser::TypLabel;
            }
            line.text = text;
            line.column = column;
            break;
        case kCommand:
            if (line.id == KoParserIds::None) {
                line.type = KoParser::TypCommand;
                line.id = id;
                line.text = text;
                line.column = column;
            } else if (id == KoParserIds::DWord || (id >= KoParserIds::Low && id <= KoParserIds::Ptr)) {
                AddParam(line, KoParser::TypParam, id, text, column);
            }
            break;
        case kParameter:
            Parameter(id, text, line, column);
            break;
        case kOffset:
            if (last)
                last->terms.emplace_back(prevId == KoParserIds::Begin ? KoParserIds::Plus : prevId, id, text);
            break;
        case kType:
            if (last) last->id = id;
            break;
        case kAt:
            if (last) last->atValue.emplace();
            break;
        case kAtValue:
            if (last) {
                if (!last->atValue) last->atValue.emplace();
                last->atValue->text = text;
                last->atValue->id = id;
            }
            break;
        case kArea:
            line.area = id;
            break;
        case kInitValue:
            if (last) last->subParams.emplace_back(KoParser::TypData, id, text, column);
            break;
        case kNoInit:
            line.area = KoParserIds::NoInit;
            break;
        case kColors:
            line.area = KoParserIds::Colors;
            AddParam(line, KoParser::TypKeyword, id, text, column);
            break;
        case kPragma:
            if (line.id == KoParserIds::None) {
                line.type = KoParser::TypPragma;
                line.id = id;
                line.text = text;
                line.column = column;
            } else {
                AddParam(line, KoParser::TypParam, id, text, column);
            }
            break;
    }
}

}  // namespace

KoParser::KoParser() {
    Reset();
}

KoParser::~KoParser() = default;

void KoParser::Reset() {
    line_ = std::make_unique<KoParserCmd>();
    state_ = 0;
    stateCode_ = -1;
    prevId_ = 0;
}

void KoParser::Fail(uint16_t code, const std::string& extra) {
    state_ = 0;
    error_.code = code;
    const std::string message =
        XLog::BuildError(nullptr, -1, 0, code, extra.empty() ? nullptr : extra.c_str());
    error_.token.clear();
    error_.code = 0;
    throw KoError(message);
}

int KoParser::Parse(ID id, const std::string& text, int32_t column) {
    const StateRecord& current = kStates[state_];
    if (state_ == 0) line_->Clear();
    const int col = current.classify ? current.classify(id) : -1;
    stateCode_ = static_cast<int16_t>(current.message);
    if (col < 0 || current.next[col] == X) {
        error_.token = text;
        Fail(current.message, text.empty() ? std::string() : "Token: " + text);
    }
    const int next = current.next[col];
    state_ = static_cast<int16_t>(next);
    const Action action = kStates[next].action;
    try {
        RunAction(action, prevId_, id, text, *line_, column);
    } catch (const std::bad_alloc&) {
        Fail(kMsgParseNoMemory, AllocationSite(action));
    }
    prevId_ = id;
    if (next == kDone) {
        state_ = 0;
        return kComplete;
    }
    return kMore;
}
