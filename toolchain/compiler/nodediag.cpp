// Names of nodes in messages and the reporters at a node's position.
#include <string>

#include "toolchain/compiler/kocompiler.h"
#include "toolchain/compiler/kofuncitem.h"
#include "toolchain/compiler/kolabitem.h"
#include "toolchain/compiler/kovaritem.h"
#include "toolchain/compiler/koyystype.h"

// Returns an empty string when nothing is bound or an identifier does not own its name. A constant
// is written as its unsigned decimal value.
std::string KoYYSTYPE::GetName() const {
    switch (kind) {
        case kTokIdentifier:
        case kTokString:
            return ownsName_ ? name_ : std::string();
        case kKindVarRef:
        case kKindVarArg:
            return var ? var->GetName() : std::string();
        case kKindFuncRef:
        case kKindCall:
            return func ? func->name : std::string();
        case kKindLabel:
        case kKindFalseExit:
        case kKindTrueExit:
        case kKindJump:
            return label_ ? label_->name : std::string();
        case kTokConstant:
            return std::to_string(value);
        default:
            break;
    }
    // Any other kind is named by its operand's variable, if it has one.
    if ((classWord & kClassOperand) && var) return var->GetName();
    return std::string();
}

// Without a compiler nothing is reported.
void KoYYSTYPE::Error(uint16_t number) const {
    if (compiler) compiler->ErrorAt(line, column, nullptr, number);
}

void KoYYSTYPE::ErrorName(uint16_t number) const {
    // The temporary string from GetName lives until the end of the full expression, so the pointer
    // stays valid during the call.
    if (compiler) compiler->ErrorAt(line, column, GetName().c_str(), number);
}

void KoYYSTYPE::ErrorText(const char* text, uint16_t number) const {
    if (compiler) compiler->ErrorAt(line, column, text, number);
}

void KoYYSTYPE::Warning(uint16_t number) const {
    if (compiler) compiler->WarningAt(line, column, nullptr, number);
}

void KoYYSTYPE::WarningName(uint16_t number) const {
    if (compiler) compiler->WarningAt(line, column, GetName().c_str(), number);
}

void KoYYSTYPE::WarningText(const char* text, uint16_t number) const {
    if (compiler) compiler->WarningAt(line, column, text, number);
}
