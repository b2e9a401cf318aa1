/*
 * Maps the letter after a backslash to the character code it stands for, and writes a text between
 * double quotes with a backslash before each quote and backslash, so a scanner using those escapes
 * reads the same bytes back.
 */
#include "support/escapes.h"

int KoSimpleEscape(char c) {
    switch (c) {
        case '"':
            return 34;
        case '\'':
            return 39;
        case '?':
            return 63;
        case '\\':
            return 92;
        case 'a':
            return 7;
        case 'b':
            return 8;
        case 'f':
            return 12;
        case 'n':
            return 10;
        case 'r':
            return 13;
        case 't':
            return 9;
        case 'v':
            return 11;
        // Digits, "x" and every other letter give -1.
        default:
            return -1;
    }
}

std::string KoQuotedString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}
