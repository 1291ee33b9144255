// XPM pictures (the resource tables' icons and toolbar bitmaps) read into
// RGB pictures for the page; "None" is the face colour the page shows
// behind the picture.
#pragma once

#include <optional>

#include "platform/host/host_image.h"

// The face colour of the page's bars and dialogs (--face in quil.css), which
// the pictures on them show behind their transparent pixels.
constexpr std::uint32_t kFaceColour = HostRgb(0xF0, 0xF0, 0xF0);

// The picture of xpm, or nothing when its header or a row is damaged.
std::optional<HostImage> ReadXpm(const char* const* xpm, std::uint32_t transparent);
