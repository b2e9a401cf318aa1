/*
 * Parses one assembler line with a state table: Parse takes one classified token at a time, finds
 * the next state in kStates from the column its classifier gives, and runs that state's action on
 * the shared KoParserCmd. The actions set the line's own type, id, text, column and area, or
 * append parameters, offset terms, at-values and INIT values to its last parameter. Entering state
 * 8 ends the line and sends the parser back to state 0, where the next Parse call clears the line
 * first. A token with no cell throws through Fail, which also returns to state 0.
 */
#include "toolchain/asm/koparser.h"

#include <iterator>
#include <new>

#include "support/koerror.h"
#include "support/messages.h"
#include "toolchain/link/parseridtraits.h"

namespace {

using ID = KoParserIds::ID;
using Line = KoParserCmd;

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

// A cell holding X makes Parse throw before entering it, so state 47 never becomes the current
// state.
constexpr int8_t X = 47;  // the error state
// Entering state 8 returns kComplete and sets the state back to 0, so the row of state 8 is never
// read.
constexpr int kDone = 8;  // the line is complete

constexpr int8_t kNoClassifier = -1;  // the state takes no token

// One row of the table: classify picks the column of next for a token, action runs when this state
// is entered, and message is thrown when a token does not fit while this state is current.
struct StateRecord {
    int8_t classify;  // a KoParserClassifier
    int8_t next[8];
    Action action;
    uint16_t message;
};

const StateRecord kStates[] = {
    /* 0 */ {kClassLineStart, {1, 9, 16, 22, 0, 24, 30, 43}, kNone, kMsgParseStatementExpected},
    /* 1 */ {kClassOperand, {2, X, X, X, X, X, X, X}, kKeyword, kMsgParseLabelExpected},
    /* 2 */ {kClassSeparator, {3, X, 6, X, X, X, X, X}, kParameter, kMsgParseOffsetOrType},
    /* 3 */ {kClassOperand, {4, 4, X, X, X, X, X, X}, kNone, kMsgParseOffset},
    /* 4 */ {kClassSeparator, {X, 5, X, X, X, 3, X, X}, kOffset, kMsgParseBracket},
    /* 5 */ {kClassSeparator, {X, X, 6, X, X, X, X, X}, kNone, kMsgParseColon},
    /* 6 */ {kClassType, {7, 13, X, 7, 7, X, X, X}, kNone, kMsgParseTypeExpected},
    /* 7 */ {kClassAfterType, {X, 38, X, 1, 8, 40, 36, 42}, kType, kMsgParseDataEnd},
    /* 8 */ {kNoClassifier, {X, X, X, X, X, X, X, X}, kNone, kMsgParseError},
    /* 9 */ {kClassAfterName, {14, 13, 15, 11, 10, 26, 29, X}, kLabel, kMsgParseUnknownLabelType},
    /* 10 */ {kClassLineStart, {X, X, X, X, 8, X, X, X}, kNone, kMsgParseLabelAlone},
    /* 11 */ {kClassOperand, {X, 12, X, X, X, X, X, X}, kNone, kMsgParseNumber},
    /* 12 */ {kClassSeparator, {X, X, X, X, 8, X, X, X}, kParameter, kMsgParseEolOrSwitch},
    /* 13 */ {kClassOperand, {X, X, 8, 1, 13, X, X, X}, kKeyword, kMsgParseUsesParam},
    /* 14 */ {kClassOperand, {X, X, 8, X, 13, X, X, X}, kKeyword, kMsgParseEolOrSwitch},
    /* 15 */ {kClassSeparator, {X, X, X, X, 8, X, X, X}, kKeyword, kMsgParseEolOrSwitch},
    /* 16 */ {kClassOperand, {17, 21, 8, X, X, 21, 16, X}, kCommand, kMsgParseLabelOrNumber},
    /* 17 */ {kClassSeparator, {18, X, X, 16, 8, 34, X, X}, kParameter, kMsgParseOffsetOrParam},
    /* 18 */ {kClassOperand, {19, 19, X, X, X, X, X, X}, kNone, kMsgParseOffset},
    /* 19 */ {kClassSeparator, {X, 20, X, X, X, 18, X, X}, kOffset, kMsgParseBracket},
    /* 20 */ {kClassSeparator, {X, X, X, 16, 8, X, X, X}, kNone, kMsgParseEolOrComma},
    /* 21 */ {kClassSeparator, {X, X, X, 16, 8, X, X, X}, kParameter, kMsgParseEolOrComma},
    /* 22 */ {kClassOperand, {23, X, X, X, X, X, X, X}, kKeyword, kMsgParseLabelExpected},
    /* 23 */ {kClassSeparator, {X, X, X, X, 8, X, X, X}, kParameter, kMsgParseEolOrSwitch},
    /* 24 */ {kClassType, {X, X, 25, X, X, X, X, X}, kKeyword, kMsgParseFileString},
    /* 25 */ {kClassSeparator, {X, X, X, X, 8, X, X, X}, kParameter, kMsgParseEolOrSwitch},
    /* 26 */ {kClassOperand, {X, X, 8, 27, X, X, X, X}, kKeyword, kMsgParseUsesParam},
    /* 27 */ {kClassOperand, {28, 28, X, X, X, 28, X, X}, kNone, kMsgParseUsesParam},
    /* 28 */ {kClassSeparator, {X, X, X, 27, 8, X, X, X}, kParameter, kMsgParseComma},
    /* 29 */ {kClassBlockArgs, {8, 33, 29, X, X, X, X, X}, kKeyword, kMsgParseEolOrSwitch},
    /* 30 */ {kClassOperand, {31, X, X, X, X, X, X, X}, kKeyword, kMsgParseLabelExpected},
    /* 31 */ {kClassAfterName, {X, X, X, 32, X, X, X, X}, kLabel, kMsgParseEqu},
    /* 32 */ {kClassOperand, {33, 33, X, X, X, 33, X, X}, kNone, kMsgParseValue},
    /* 33 */ {kClassAfterValue, {X, X, 45, 32, 8, X, X, X}, kParameter, kMsgParseEolOrComma},
    /* 34 */ {kClassOperand, {35, 35, X, X, X, X, X, X}, kNone, kMsgParseOffset},
    /* 35 */ {kClassSeparator, {X, X, X, 16, 8, 34, X, X}, kOffset, kMsgParseEolOrComma},
    /* 36 */ {kClassOperand, {37, 37, X, X, X, X, X, X}, kAt, kMsgParseLabelOrNumber},
    /* 37 */ {kClassSeparator, {X, X, X, 1, 8, X, X, X}, kAtValue, kMsgParseEolOrComma},
    /* 38 */ {kClassAfterType, {39, X, X, X, X, X, X, X}, kNone, kMsgParseArea},
    /* 39 */ {kClassSeparator, {X, X, X, X, 8, X, X, X}, kArea, kMsgParseEol},
    /* 40 */ {kClassOperand, {41, 41, X, X, X, X, X, X}, kNone, kMsgParseLabelOrNumber},
    /* 41 */ {kClassAfterType, {X, X, X, 40, 8, X, 36, X}, kInitValue, kMsgParseEolOrComma},
    /* 42 */ {kClassSeparator, {X, X, X, X, 8, X, X, X}, kNoInit, kMsgParseEol},
    /* 43 */ {kClassSeparator, {X, X, X, X, 8, X, X, 44}, kPragma, kMsgParseValue},
    /* 44 */ {kClassOperand, {43, 43, 8, X, X, 43, X, X}, kNone, kMsgParseValue},
    /* 45 */ {kClassOperand, {33, 33, X, X, X, 33, X, X}, kColors, kMsgParseValue},
    /* 46 */ {kClassSeparator, {X, X, X, 45, 8, X, X, X}, kParameter, kMsgParseEolOrComma},
    /* 47 */ {kNoClassifier, {X, X, X, X, X, X, X, X}, kNone, kMsgParseError},
};

// The line type of each KoIdLine, in its order (None and Modifier set none).
constexpr KoParser::LineType kLineTypes[] = {
    KoParser::TypKeyword, KoParser::TypData,    KoParser::TypImport,  KoParser::TypExport,
    KoParser::TypDeclare, KoParser::TypInclude, KoParser::TypProc,    KoParser::TypEnd,
    KoParser::TypDefine,  KoParser::TypCommand, KoParser::TypKeyword,
};
// The build stops if the table's size differs from Modifier + 1, so the enumeration and this table
// must change together.
static_assert(std::size(kLineTypes) == static_cast<size_t>(KoIdLine::Modifier) + 1);

// The parameter type of each KoIdParam, in its order.
constexpr KoParser::LineType kParamTypes[] = {
    KoParser::TypLabel, KoParser::TypData,   KoParser::TypParam,
    KoParser::TypParam, KoParser::TypExport, KoParser::TypInclude,
};
// As above, this table must keep one entry for each KoIdParam up to Include.
static_assert(std::size(kParamTypes) == static_cast<size_t>(KoIdParam::Include) + 1);

void AddParam(Line& line, uint32_t type, uint32_t id, const std::string& text, int32_t column) {
    line.params.emplace_back(type, id, text, column);
}

// A type word that follows parameters retypes the last one, but only while its id is still None or
// Label, and never touches the line. Otherwise the line takes the first keyword's id and column;
// the traits of this id still set the area (Modifier) or the line type even when the line's id is
// kept.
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
    const KoIdLine kind = KoParserIdTraitsOf(id).line;
    if (kind == KoIdLine::Modifier)
        line.area = id;
    else if (kind != KoIdLine::None)
        line.type = kLineTypes[static_cast<size_t>(kind)];
}

// The parameter type comes from the line's keyword, not from the token: the param kind of the
// keyword's traits picks the entry of kParamTypes. A Const kind also turns the line into TypConst,
// and an Export kind replaces the token's id with Proc.
void Parameter(uint32_t id, const std::string& text, Line& line, int32_t column) {
    const KoIdParam kind = KoParserIdTraitsOf(line.id).param;
    if (kind == KoIdParam::Const) line.type = KoParser::TypConst;
    // PUBLIC names procedures.
    if (kind == KoIdParam::Export) id = KoParserIds::Proc;
    const uint32_t type = kParamTypes[static_cast<size_t>(kind)];
    AddParam(line, type, id, text, column);
}

// The extra text of a failed allocation in an action.
const char* AllocationSite(Action action) {
    // Any action not listed here reports its failed allocation as p_str.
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

// prevId is the id of the token before this one, and it becomes the operator of an offset term.
void RunAction(Action action, uint32_t prevId, uint32_t id, const std::string& text, Line& line,
               int32_t column) {
    // The pointer is taken before the switch; the cases that read it add no parameter in the same
    // call, so no push_back moves the element it points to.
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
            // Only the first command word makes the line. After that, only DWord and the ids from
            // Low to Ptr are kept as TypParam parameters; other words are dropped.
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
            // For a name followed by [4+y], the ids Begin, Value 4, Plus and Label y give the
            // terms (Plus, Value, 4) and (Plus, Label, y), because the opening bracket counts as
            // Plus.
            if (last)
                last->terms.emplace_back(prevId == KoParserIds::Begin ? KoParserIds::Plus : prevId, id, text);
            break;
        case kType:
            // A type read after a name overwrites the last parameter's id with the type's id.
            if (last) last->id = id;
            break;
        case kAt:
            // AT alone leaves an empty at-value with id 0 until kAtValue fills it.
            if (last) last->atValue.emplace();
            break;
        case kAtValue:
            if (last) {
                // An at-value reached without a preceding AT is created here.
                if (!last->atValue) last->atValue.emplace();
                last->atValue->text = text;
                last->atValue->id = id;
            }
            break;
        case kArea:
            line.area = id;
            break;
        case kInitValue:
            // Each INIT value goes to the last parameter's subParams, typed TypData.
            if (last) last->subParams.emplace_back(KoParser::TypData, id, text, column);
            break;
        case kNoInit:
            line.area = KoParserIds::NoInit;
            break;
        case kColors:
            // State 45 is entered from state 33, and the token that led there becomes a TypKeyword
            // parameter while the line's area becomes Colors.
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
    // Construction gives a new empty line in state 0.
    Reset();
}

KoParser::~KoParser() = default;

void KoParser::Reset() {
    // The line object is replaced, so a reference taken from Line() before Reset must not be used
    // after it.
    line_ = std::make_unique<KoParserCmd>();
    state_ = 0;
    stateCode_ = -1;
    prevId_ = 0;
}

void KoParser::Fail(uint16_t code, const std::string& extra) {
    // The state goes back to 0 before the throw, so the next Parse starts a new line. error_ is
    // emptied again before the throw, which leaves the exception's message as the only record of
    // the failure.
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
    // The line is cleared only on the first token of a line, so a completed line stays readable
    // through Line() until the next Parse call.
    if (state_ == 0) line_->Clear();
    // A state without a classifier gives column -1, so every token fails there; otherwise the
    // classifier maps the id to one of the eight columns.
    const int col =
        current.classify == kNoClassifier ? -1 : KoParserIdClass(id, KoParserClassifier(current.classify));
    stateCode_ = static_cast<int16_t>(current.message);
    // The message is the current state's: in state 11, for example, only column 1 leads on, and
    // any other token throws state 11's message.
    if (col < 0 || current.next[col] == X) {
        error_.token = text;
        Fail(current.message, text.empty() ? std::string() : "Token: " + text);
    }
    const int next = current.next[col];
    state_ = static_cast<int16_t>(next);
    // The action belongs to the state being entered, so the token that leads into a state is the
    // one its action stores.
    const Action action = kStates[next].action;
    try {
        RunAction(action, prevId_, id, text, *line_, column);
    } catch (const std::bad_alloc&) {
        // An allocation failure inside an action is thrown again as the no-memory message, with
        // AllocationSite's text naming the action.
        Fail(kMsgParseNoMemory, AllocationSite(action));
    }
    // prevId_ is updated only after the action, so the action still sees the id of the token
    // before.
    prevId_ = id;
    // Entering state 8 completes the line: the state goes back to 0, and the next token starts a
    // new line.
    if (next == kDone) {
        state_ = 0;
        return kComplete;
    }
    return kMore;
}
