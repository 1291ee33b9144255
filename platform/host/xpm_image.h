// XPM pictures (the resource tables' icons and toolbar bitmaps) read into
// RGB pictures, for hosts whose toolkit reads no XPM itself; "None" becomes
// the colour the host shows behind the picture.
#pragma once

#include <optional>

#include "platform/host/host_image.h"

// The picture of xpm, or nothing when its header or a row is damaged.
std::optional<HostImage> ReadXpm(const char* const* xpm, std::uint32_t transparent);
