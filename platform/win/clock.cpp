#include "platform/win/clock.h"

#include <chrono>
#include <utility>

namespace {

std::function<DWORD()>& TimeSource() {
    static std::function<DWORD()> source;
    return source;
}

DWORD SteadyMilliseconds() {
    using namespace std::chrono;
    const auto since = steady_clock::now().time_since_epoch();
    // Truncation to 32 bits is the wrap the clock's callers expect.
    return static_cast<DWORD>(duration_cast<milliseconds>(since).count());
}

}  // namespace

DWORD timeGetTime() {
    const auto& source = TimeSource();
    return source ? source() : SteadyMilliseconds();
}

void SetTimeSource(std::function<DWORD()> source) { TimeSource() = std::move(source); }

bool IsTimeSourceReplaced() { return bool(TimeSource()); }
