#include "platform/host/box_placement.h"

#include <algorithm>

// A 200 pixel box with a 150 pixel caption becomes 230 wide; in an area 800 wide at x 100 it opens
// at 385.
HostRect PlaceBox(HostSize box, int captionWidth, const std::optional<HostRect>& owner,
                  const HostRect& screen) {
    const int width = std::max(box.width, captionWidth + kTitleBarExtra);
    const HostRect& area = owner ? *owner : screen;
    return {area.x + (area.width - width) / 2, area.y + (area.height - box.height) / 2, width,
            box.height};
}
