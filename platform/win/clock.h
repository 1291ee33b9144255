// The multimedia timer: a millisecond count that wraps at 32 bits.
#pragma once

#include <chrono>
#include <functional>

#include "platform/win/win_types.h"

// Milliseconds since an arbitrary start; wraps at 32 bits.
DWORD timeGetTime();

// The moment of the steady clock at which the real clock reads time, taking
// the reading nearest now (less than 2^31 ms away); a moment already past
// for a time at or before now.
std::chrono::steady_clock::time_point MomentOfTime(DWORD time);

// Replaces the clock that timeGetTime reads (tests, headless rendering).
// An empty function puts the real monotonic clock back.
void SetTimeSource(std::function<DWORD()> source);
// Whether a replaced clock is in use: its time does not pass while the
// program waits, so waits for the screen return at once.
bool IsTimeSourceReplaced();
