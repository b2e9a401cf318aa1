/*
 * Builds symbol-tree keys: a 32-bit FNV-1a hash of the bytes, whose low 16 bits sit above one byte
 * chosen from the end of the name and one from its start.
 */
#include "support/hashvalue.h"

uint32_t KoStringHash(std::string_view text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

uint32_t hashValue(std::string_view name) {
    const size_t n = name.size();
    // Names of up to two bytes use the whole hash, without the packed bytes.
    if (n <= 2) return KoStringHash(name);
    auto code = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(name[i])); };

    // First byte: the first character that is not an underscore.
    uint32_t first = 255;
    // A name made only of underscores keeps 255.
    for (size_t i = 0; i < n; ++i) {
        if (name[i] != '_') {
            first = code(i);
            break;
        }
    }

    // Second byte: from the end, never looking at the first character.
    uint32_t second = 0;
    // For a name ending in ")" the byte is the character before the last "(" plus the commas after
    // it: "f(a,b)" gives 'f' + 1; with no "(" it is the comma count alone.
    if (name[n - 1] == ')') {
        for (size_t i = n - 1; i >= 1; --i) {
            if (name[i] == ',') {
                ++second;
            } else if (name[i] == '(') {
                second += code(i - 1);
                break;
            }
        }
    } else {
        for (size_t i = n - 1; i >= 1; --i) {
            if (name[i] != '_') {
                second = code(i);
                break;
            }
        }
    }
    // Kept to one byte, since a character plus many commas can pass 255.
    second &= 0xFF;

    const uint32_t h = KoStringHash(name) & 0xFFFF;
    return (h << 16) | (second << 8) | first;
}
