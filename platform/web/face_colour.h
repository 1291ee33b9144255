// The face colour of the page's bars and dialogs (--face in quil.css), which
// the pictures on them show behind their transparent pixels.
#pragma once

#include "platform/host/host_image.h"

constexpr std::uint32_t kFaceColour = HostRgb(0xF0, 0xF0, 0xF0);
