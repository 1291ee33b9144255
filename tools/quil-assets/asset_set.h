// The five data files the program needs, built in memory and written into a
// folder as DAT/<name>.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/quil-assets/psf_font.h"

struct AssetFile {
    std::string path;  // relative to the output folder, "DAT/FONT8.BMP"
    std::vector<std::uint8_t> bytes;
};

// Where Debian's console-setup-linux puts the VGA console fonts.
inline constexpr const char* kConsoleFontDir = "/usr/share/consolefonts";

struct ConsoleFonts {
    PsfFont font8x8;   // Lat15-VGA8
    PsfFont font8x16;  // Lat15-VGA16
};

// Reads the two console fonts; nothing, with a message, when one is missing
// or of another size.
std::optional<ConsoleFonts> LoadConsoleFonts(const std::string& consoleFontDir, std::string& error);

// FONT8.BMP, FONT16.FNT, STARTUP.BMP, NELPAL.BMP and NELSCRN.MAP.
std::vector<AssetFile> BuildAssets(const ConsoleFonts& fonts);

// Writes every file under `outDir`, making the folders it needs; false with a
// message when a file cannot be written.
bool WriteAssets(const std::string& outDir, const std::vector<AssetFile>& files,
                 std::string& error);
