/*
 * KoMemClipboard keeps byte strings under numbered formats: SetTexts replaces all of them, Put
 * adds one, GetText stops at the first zero byte, and GetBytes returns everything.
 */
#include "editors/common/koclipboard.h"

#include <gtest/gtest.h>

namespace {

using namespace Kovra;

TEST(MemClipboard, SetReplacesEverythingPutAddsOne) {
    KoMemClipboard clip;
    EXPECT_FALSE(clip.HasFormat(1));
    ASSERT_TRUE(clip.SetTexts({{1, "one"}, {2, std::string("two\0more", 8)}}));
    EXPECT_EQ(clip.GetText(1), "one");
    EXPECT_EQ(clip.GetText(2), "two");  // up to the first zero byte
    EXPECT_EQ(clip.GetBytes(2), std::string("two\0more", 8));
    clip.Put(3, "three");
    EXPECT_TRUE(clip.HasFormat(1));
    ASSERT_TRUE(clip.SetTexts({{3, "new"}}));
    EXPECT_FALSE(clip.HasFormat(1));
    EXPECT_FALSE(clip.HasFormat(2));
    EXPECT_EQ(clip.GetText(3), "new");
    EXPECT_EQ(clip.GetText(1), std::nullopt);
    // Only the two SetTexts calls count; the Put does not.
    EXPECT_EQ(clip.Sets(), 2);
}

}  // namespace
