// A broken invariant stops a debug or sanitizer build at once; a release build does not evaluate
// the check at all.
#include <gtest/gtest.h>

#include "engine/core/Assert.h"

namespace {

TEST(Assert, StopsAtABrokenInvariantInCheckedBuilds) {
    int evaluated = 0;
    OKEY_ASSERT(++evaluated == 1, "holds");
#if OKEY_ASSERTS_ON
    EXPECT_EQ(evaluated, 1);
    EXPECT_DEATH(OKEY_ASSERT(evaluated == 2, "the count is one"), "evaluated == 2 \\(the count is one\\)");
#else
    EXPECT_EQ(evaluated, 0) << "a release build must not evaluate the condition";
#endif
}

}  // namespace
