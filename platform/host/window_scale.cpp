#include "platform/host/window_scale.h"

#include <algorithm>

int WindowScale(int availableHeight, int windowHeight) {
    if (availableHeight <= 0 || windowHeight <= 0) return 1;
    // N * windowHeight <= availableHeight * 2 / 3, in whole numbers.
    return std::max(1, availableHeight * 2 / (windowHeight * 3));
}
