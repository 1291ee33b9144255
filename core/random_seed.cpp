/*
 * A file-local flag lets every Scene constructor ask for seeding while only the first reseeds.
 */
#include "core/random_seed.h"

#include <cstdlib>

#include "platform/win/clock.h"

namespace {
bool seeded = false;
}

void SeedRandomOnce() {
    if (seeded) return;
    seeded = true;
    std::srand(timeGetTime());
}
