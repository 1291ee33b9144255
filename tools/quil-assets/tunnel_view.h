// Frames of the main scene's tunnel rendered from the data files by the
// program's own map decoder and renderer, for people to judge the map.
#pragma once

#include <string>

// Reads DAT/NELPAL.BMP and DAT/NELSCRN.MAP under `assetDir` and writes, as PNG,
// two frames side by side over the plain striped texture: one with a flat
// depth profile, one with the four-lobe profile. Each frame is shown at the
// 4:3 shape of a full screen. False with a message when a file cannot be
// read or the picture cannot be written.
bool WriteTunnelView(const std::string& assetDir, const std::string& path, std::string& error);
