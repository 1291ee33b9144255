#include "platform/win/clock.h"

#include <chrono>
#include <cstdint>
#include <utility>

namespace {

std::function<DWORD()>& TimeSource() {
    static std::function<DWORD()> source;
    return source;
}

std::chrono::milliseconds SinceSteadyEpoch() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch());
}

DWORD SteadyMilliseconds() {
    // Truncation to 32 bits is the wrap the clock's callers expect.
    return static_cast<DWORD>(SinceSteadyEpoch().count());
}

}  // namespace

DWORD timeGetTime() {
    const auto& source = TimeSource();
    return source ? source() : SteadyMilliseconds();
}

std::chrono::steady_clock::time_point MomentOfTime(DWORD time) {
    const std::chrono::milliseconds now = SinceSteadyEpoch();
    // The signed 32-bit difference finds the reading nearest now across a wrap.
    const auto ahead = static_cast<std::int32_t>(time - static_cast<DWORD>(now.count()));
    return std::chrono::steady_clock::time_point(now + std::chrono::milliseconds(ahead));
}

void SetTimeSource(std::function<DWORD()> source) { TimeSource() = std::move(source); }

bool IsTimeSourceReplaced() { return bool(TimeSource()); }
