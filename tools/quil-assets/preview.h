// A picture of the built data for people to look at: both fonts on the
// title gradient, the palettes with their ranges, and the tunnel map's codes.
#pragma once

#include <string>

#include "tools/quil-assets/asset_set.h"

// Writes the picture as PNG; false when it cannot be written.
bool WritePreview(const ConsoleFonts& fonts, const std::string& path);
