// Every test of this program sees the variable model's string table.
#include <gtest/gtest.h>

#include "tests/editors/variables/testvarview.h"

namespace {

::testing::Environment* const kStrings =
    ::testing::AddGlobalTestEnvironment(new kotest::VarStringsEnvironment);

}  // namespace
