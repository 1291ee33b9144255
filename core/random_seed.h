// The one seeding of the standard random generator per run.
#pragma once

// The first call seeds `rand()` from the millisecond clock; later calls do nothing.
void SeedRandomOnce();
