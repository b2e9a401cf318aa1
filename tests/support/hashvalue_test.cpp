#include "support/hashvalue.h"

#include <gtest/gtest.h>

namespace {

// The key decides the order of every symbol tree, so its values are fixed.
TEST(HashValueTest, FixedKeys) {
    const std::pair<const char*, uint32_t> keys[] = {
        {"", 0x811C9DC5u},
        {"a", 0xE40C292Cu},
        {"ab", 0x4D2505CAu},
        {"x__", 0x94F50078u},
        {"_a_", 0xA7666161u},
        {"___", 0x3B3400FFu},
        {"f()", 0x7A3E6666u},
        {"(a,b)", 0xBE630128u},
        {"main", 0xE2086E6Du},
        {"_main", 0xECE76E6Du},
        {"x@prog@00", 0x7CCF3078u},
        {"a(x,y)", 0xF0866261u},
        {"Variable1", 0x887C3156u},
        {"__init__", 0x98DB7469u},
        {"a_very_long_identifier_name_for_hashing_0123456789", 0x8C7B3961u},
        {"MAX(Word,DWord:2)", 0xBFAE594Du},
    };
    for (auto [name, key] : keys)
        EXPECT_EQ(hashValue(name), key) << name;
}

TEST(HashValueTest, ShortNamesUseTheWholeStringHash) {
    EXPECT_EQ(hashValue("ab"), KoStringHash("ab"));
    EXPECT_EQ(KoStringHash("a"), 0xE40C292Cu);
}

TEST(HashValueTest, BytesAboveAsciiCountUnsigned) {
    // F is the first byte 0xE4, S the last 0xFC.
    EXPECT_EQ(hashValue("\xe4x\xfc") & 0xFFFF, 0xFCE4u);
}

}  // namespace
