/*
 * Checks that SeedRandomOnce seeds std::rand from the clock on its first call and leaves the
 * generator alone afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/random_seed.h"
#include "platform/win/clock.h"

namespace {

std::vector<int> Draw(int n) {
    std::vector<int> values;
    for (int i = 0; i < n; ++i) values.push_back(std::rand());
    return values;
}

// Needs to make the first SeedRandomOnce call in the process; after an earlier one the first
// comparison would fail.
TEST(SeedRandomOnceTest, SeedsFromTheClockOnlyTheFirstTime) {
    std::srand(12345);
    const std::vector<int> fromOtherSeed = Draw(8);
    std::srand(4242);
    const std::vector<int> fromClock = Draw(8);

    SetTimeSource([] { return DWORD(4242); });
    SeedRandomOnce();
    EXPECT_EQ(Draw(8), fromClock);

    // A later call does not seed again, whatever the clock says.
    std::srand(12345);
    SetTimeSource([] { return DWORD(4242); });
    SeedRandomOnce();
    EXPECT_EQ(Draw(8), fromOtherSeed);
    SetTimeSource({});
}

}  // namespace
