// The texts of the variable model in the program's string table: type and
// parameter names and descriptions, choices, default names and the messages
// of the parameter checks. A program installs them with its own texts.
#pragma once

#include <vector>

#include "components/koresource.h"

namespace KoVarEdt {

// Numbers of the model's texts that the code names.
constexpr int kMsgCreateFile = 1;  // the document's messages
constexpr int kMsgOpenFile = 2;
constexpr int kMsgSaveChanges = 4;
constexpr int kMsgWriteFile = 5;
constexpr int kMsgReload = 9;
constexpr int kStrTestVariables = 23;  // the data-block test
constexpr int kMsgInvalidParameter = 24;
constexpr int kMsgWordTwice = 25;
constexpr int kMsgInternalTwice = 26;
constexpr int kMsgNarvOrder = 27;
constexpr int kStrTestScreens = 28;
constexpr int kMsgScreenSpan = 29;
constexpr int kStrTestInserted = 30;
constexpr int kMsgNotOnScreen = 31;
constexpr int kMsgCanceled = 32;
constexpr int kMsgNoErrors = 33;
constexpr int kMsgNoFreePlace = 37;       // automatic placement found no place
constexpr int kMsgInvalidPlace = 45;      // checks of a variable
constexpr int kMsgInvalidType = 46;
constexpr int kMsgInvalidDirection = 47;
constexpr int kMsgOutsideLimits = 49;  // a value outside an integer's limits
constexpr int kMsgNotYesNo = 50;       // a yes/no answer that is neither
constexpr int kMsgNotAChoice = 51;     // a text not among the choices
constexpr int kMsgInvalidRange = 52;   // checks of the values held
constexpr int kMsgInvalidYesNo = 53;
constexpr int kMsgInvalidChoice = 54;
constexpr int kMsgInvalidPlaceholder = 59;  // a line format's placeholders
constexpr int kStrProject = 160;  // default names of new nodes
constexpr int kStrGroup = 161;
constexpr int kStrVariable = 162;
constexpr int kStrTextList = 163;
constexpr int kStrDefaultGroup = 164;  // the group of lists made on the way
constexpr int kStrHint = 165;          // prefixes of the message lines by severity
constexpr int kStrWarning = 166;
constexpr int kStrError = 167;
constexpr int kStrAction = 169;  // labels of the progress of the data-block test
constexpr int kStrVarFileExt = 170;  // the save dialog of the variable file
constexpr int kStrVarFileFilter = 171;
constexpr int kStrScreen = 172;
constexpr int kStrMessagesExt = 173;  // the save dialog of the messages
constexpr int kStrMessagesFilter = 174;
constexpr int kStrOneBit = 300;  // the length of a bit variable
constexpr int kStrYes = 314;
constexpr int kStrNo = 315;
constexpr int kStrAct = 700;  // data directions
constexpr int kStrSet = 701;
constexpr int kStrNarv = 702;
constexpr int kStrPrintName = 500;  // labels of the report "Variables with description"
constexpr int kStrPrintType = 501;
constexpr int kStrPrintFormat = 502;
constexpr int kStrPrintDataWord = 503;
constexpr int kStrPrintLength = 504;
constexpr int kStrPrintProperty = 505;
constexpr int kStrAssignName = 550;  // labels of the report "Assignment: Variables use data word"
constexpr int kStrAssignType = 551;
constexpr int kStrAssignDataWord = 552;
constexpr int kStrAssignFormat = 553;

// The model's entries of the string table.
const std::vector<Kovra::KoResString>& KoVarModelStrings();

// Installs the model's entries as the whole string table (tests, tools).
void KoInstallVarModelStrings();

}  // namespace KoVarEdt
