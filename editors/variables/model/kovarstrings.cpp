#include "editors/variables/model/kovarstrings.h"

namespace KoVarEdt {

const std::vector<Kovra::KoResString>& KoVarModelStrings() {
    static const std::vector<Kovra::KoResString> strings = {
        // The document's messages.
        {1, "Unable to create file '%s'!"},
        {2, "Unable to open file '%s'!"},
        {4, "The file '%s' was modified!\nDo you want to save the changes?"},
        {5, "Unable to write the file '%s'!"},
        {9, "Time/date of the source '%s' has changed!\nReload?"},
        // The data-block test.
        {23, "Test defined variables"},
        {24, "Invalid parameter"},
        {25, "This data word is assigned twice"},
        {26, "Internal variables may only be defined once per project"},
        {27, "The NARV variable must occur after all SET and ACT variables in the data block"},
        {28, "Test screens"},
        {29,
         "The difference between the screen variables is too large. It must not be more than 127 data words for "
         "3964R/RK512."},
        {30, "Test inserted variables"},
        {31, "This variable is not used in any screen"},
        {32, "Canceled by user"},
        {33, "No errors found"},
        {37, "There are no more free positions for this variable in the data block!"},
        // Checks of a variable.
        {45, "Invalid data word position"},
        {46, "Invalid variable type"},
        {47, "Invalid data direction (SET/ACT/NARV)"},
        // Parameter checks.
        {49, "Invalid input for parameter '%s'!\nThe value is outside %s...%s"},
        {50, "Invalid input for parameter '%s'!\nThe value must be either <yes> or <no>!"},
        {51, "Invalid input for parameter '%s'!"},
        {52, "Parameter '%s' is outside the permissible value range!"},
        {53, "The Boolean parameter '%s' is invalid!"},
        {54, "The selection for parameter '%s' is invalid!"},
        {59, "Invalid placeholder in parameter '%s'!"},
        // Default names of new nodes.
        {160, "Project"},
        {161, "Group"},
        {162, "Variable"},
        {163, "Text List"},
        {164, "Default"},
        {165, "*HINT   : "},
        {166, "*WARNING: "},
        {167, "*ERROR  : "},
        {169, "Action"},
        {170, "kvf"},
        {171, "KOVRA Variable File (*.kvf)|*.kvf"},
        {172, "Screen"},
        {173, "txt"},
        {174, "Text-Only File (*.txt)|*.txt"},
        {300, "1 bit"},
        {307, "Variable Data Direction"},
        {314, "Yes"},
        {315, "No"},
        // Data directions.
        {700, "ACT"},
        {701, "SET"},
        {702, "NARV"},
        // Report labels.
        {500, "Name     : "},
        {501, "Type  : "},
        {502, "Format  : "},
        {503, "Data Word: "},
        {504, "Length: "},
        {505, "Property: "},
        {550, "Name: "},
        {551, "Type: "},
        {552, "DW: "},
        {553, "Format: "},
        // Descriptions of the types.
        {800,
         "Variable in BCD code with up to 4 digits. Right-justified output. All unused digits are replaced "
         "with spaces. The variable occupies 1 data word in the data block."},
        {801,
         "Variable in BCD code with up to 8 digits. Right-justified output. All unused digits are replaced "
         "with spaces. The variable occupies 2 data words in the data block."},
        {802,
         "Variable in BCD code with up to 4 digits. Right-justified output. All unused digits are replaced "
         "with zeros. The variable occupies 1 data word in the data block."},
        {803,
         "Variable in BCD code with up to 8 digits. Right-justified output. All unused digits are replaced "
         "with zeros. The variable occupies 2 data words in the data block."},
        {804,
         "Variable in fixed-point representation and binary code with up to 10 digits. Used to represent "
         "positive numbers. Value ranges between the data block and the display are scalable. "
         "Right-justified output. All unused digits are replaced with spaces. The variable occupies 1 data "
         "word in the data block."},
        {805,
         "Variable in fixed-point representation for unscaled representation of positive 32-bit binary "
         "numbers. Right-justified output. All unused digits are replaced with spaces. The variable occupies "
         "2 data words in the data block."},
        {806,
         "Variable in fixed-point representation and binary code with up to 10 digits (plus sign). Used to "
         "represent positive and negative numbers. Value ranges between the data block and the display are "
         "scalable. Right-justified output. All unused digits are replaced with spaces. The variable "
         "occupies 1 data word in the data block."},
        {807,
         "Variable in fixed-point representation for unscaled representation of positive and negative "
         "32-bit binary numbers. Right-justified output. All unused digits are replaced with spaces. The "
         "variable occupies 2 data words in the data block."},
        {808,
         "Variable used to output 2 texts, depending on the status of a bit in the data block. "
         "Left-justified output. All unused digits are replaced with spaces. The variable occupies 1 bit in "
         "the defined data word."},
        {809,
         "Variable used to output up to 65536 texts, depending on the binary value of a data word. "
         "Left-justified output. All unused digits are replaced with spaces. The variable occupies 1 data "
         "word in the data block."},
        {810,
         "Variable used to output any character strings. ASCII codes are entered in data words. 2 "
         "characters occupy one data word. An odd number of characters is rounded up."},
        {811,
         "Used to output a 32-bit floating-point number (Siemens S5 format). The variable occupies 2 data "
         "words in the data block."},
        {812,
         "Used to output a 32-bit floating-point number (Siemens S7 - IEEE 32 format). The variable "
         "occupies 2 data words in the data block."},
        {813,
         "Variable used to output 2 graphics, depending on the status of a bit in the data block. The "
         "variable occupies 1 bit in the defined data word."},
        {814,
         "Variable used to output up to 255 graphics, depending on the binary value of a data word. The "
         "variable occupies 1 data word in the data block."},
        {815,
         "Variable used to display the net weight value of a scale connected to the terminal. The length "
         "in the data block is dependent on the connected scale."},
        {816,
         "Variable used to display a barcode of a barcode reader (scanner 1) connected to the terminal. 2 "
         "characters occupy one data word. One additional data word is reserved for status information."},
        {817,
         "Variable used to display the date of the terminal. The variable occupies 3 data words in the data "
         "block."},
        {818,
         "Variable used to display the time of the terminal. The variable occupies 2 data words in the data "
         "block."},
        {819,
         "Variable used to output the display filter for messages. The variable occupies 1 data word in the "
         "data block."},
        {820,
         "Variable used to display a barcode of a barcode reader (scanner 2) connected to the terminal. 2 "
         "characters occupy one data word. One additional data word is reserved for status information."},
        {821,
         "Variable used to represent the switch position of a coding plug. The variable occupies 1 data "
         "word in the data block."},
        {822,
         "Variable used to represent and/or access internal terminal setups. The variable does not occupy "
         "any data words in the data block."},
        {823,
         "Variable used to output message lists. The messages are output with additional information in "
         "list form. The variable does not occupy any data words in the data block."},
        {824,
         "Variable used to access plotter properties. The variable does not occupy any data words in the "
         "data block."},
        {825,
         "Variable used to output the address information of a barcode reader (scanner 1) connected to the "
         "terminal. 2 characters occupy one data word."},
        {826,
         "Variable used to output the address information of a barcode reader (scanner 2) connected to the "
         "terminal. 2 characters occupy one data word."},
        // Parameter names.
        {900, "Digits"},
        {901, "MIN"},
        {902, "MAX"},
        {903, "Integer places"},
        {904, "Decimal places"},
        {905, "MIN (terminal)"},
        {906, "MAX (terminal)"},
        {907, "MIN (PLC)"},
        {908, "MAX (PLC)"},
        {909, "Bit number"},
        {910, "Text list"},
        {911, "Text bit=0"},
        {912, "Text bit=1"},
        {913, "Total character length"},
        {915, "Exponent"},
        {916, "Symbol list"},
        {917, "Bitmap bit=0"},
        {918, "Bitmap bit=1"},
        {919, "Length"},
        {920, "Hide"},
        {921, "Day before month"},
        {922, "Separator"},
        {923, "Day of week"},
        {924, "Month as text"},
        {925, "Century"},
        {926, "24 hours"},
        {927, "Seconds"},
        {928, "Plain text"},
        {929, "Settings"},
        {930, "Default"},
        {931, "Filter"},
        {932, "Sort"},
        {933, "Format"},
        {934, "Print"},
        {935, "Plotter"},
        {936, "Parameter"},
        {937, "Number of characters"},
        // Parameter descriptions.
        {1100, "Number of digits to output"},
        {1101, "Minimum limit for input"},
        {1102, "Maximum limit for input"},
        {1103, "Number of integer places"},
        {1104, "Number of decimal places"},
        {1105, "Minimum displayed value"},
        {1106, "Maximum displayed value"},
        {1107, "Minimum value in data block"},
        {1108, "Maximum value in data block"},
        {1109, "Bit number in data word"},
        {1110, "Text list with predefined texts"},
        {1111, "Text that is output if bit=0"},
        {1112, "Text that is output if bit=1"},
        {1113, "Length of character string in characters"},
        {1114, "Total length including sign, decimal point and exponent"},
        {1115, "Output with exponent"},
        {1116, "Automatic text list"},
        {1117, "Bitmap that is output if bit=0"},
        {1118, "Bitmap that is output if bit=1"},
        {1119, "Automatic symbol list"},
        {1120, "Maximum length of barcode"},
        {1121, "Hide barcode if maximum length exceeded (otherwise truncate)"},
        {1122, "Selects day before month or day after month"},
        {1123, "Separator between year, month and day"},
        {1124, "Output day of week before date"},
        {1125, "Output month as text (otherwise as number)"},
        {1126, "Show year with century"},
        {1127, "Show in 24h format (otherwise in 12h format with AM/PM)"},
        {1129, "Display seconds"},
        {1130, "Output display filter as short text (otherwise as number)"},
        {1131, "This setup can be displayed and/or changed"},
        {1132, "Selects predefined settings"},
        {1133, "Filter that determines which events are output in the list"},
        {1134, "Order in which messages in the list are output"},
        {1135, "Definition of the message line with placeholders and separators"},
        {1136, "Sequential output of events to printer"},
        {1137, "Selects a plotter for parameters"},
        {1138, "Selects a parameter to display"},
        {1139, "Total width of output format"},
        {1140, "Decimal places in output format"},
        {1141, "Length of address information in barcode"},
        {1142, "Separator between hours, minutes and seconds"},
        // Presets of message lists.
        {1400, "Active messages"},
        {1401, "Active messages (with info)"},
        {1402, "Active messages (detailed)"},
        {1403, "Message history"},
        {1404, "Message history (detailed)"},
        {1405, "Message history (detailed with text)"},
        {1406, "Acknowledgments"},
        // Plotter parameters.
        {1450, "Resolution time"},
        {1451, "Source time"},
        {1452, "MIN value"},
        {1453, "MAX value"},
        {1454, "Controller"},
    };
    return strings;
}

void KoInstallVarModelStrings() {
    Kovra::ResSetStringTable(KoVarModelStrings());
}

}  // namespace KoVarEdt
