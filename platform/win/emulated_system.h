// The emulated system that KERNEL, GDI, WinG and DirectDraw answer from: a
// 256-colour desktop with the twenty static colours, a table of built-in
// modules, a platform family and the display modes of the virtual video
// adapter. The environment variable QUIL_SYSTEM changes it (read once, at
// first use), a comma-separated list of words:
//   win95, win32s          platform family (NT otherwise)
//   no-dibsection          GDI32.DLL without `CreateDIBSection`
//   no-wing, no-ddraw      WING32.DLL or DDRAW.DLL missing
//   fake-ddraw             DDRAW.DLL is a replacement that exports "FakeDirectDraw"
//   wing-bottom-up         WinG recommends bottom-up bitmaps
//   sysmem-flip            the adapter keeps its flipping chain in system memory
//   modes=WxHxB+WxHxB...   the adapter's display modes, in enumeration order
// Unknown words are reported on one line of stderr and ignored.
#pragma once

#include <string>
#include <vector>

#include "platform/win/win_types.h"

struct EmulatedDisplayMode {
    DWORD width;
    DWORD height;
    DWORD bitsPerPixel;
    bool operator==(const EmulatedDisplayMode&) const = default;
};

struct EmulatedSystem {
    DWORD platformId = VER_PLATFORM_WIN32_NT;
    bool hasCreateDIBSection = true;
    bool hasWinG = true;
    bool hasDirectDraw = true;
    bool fakeDirectDraw = false;
    bool wingRecommendsTopDown = true;
    bool flipChainInSystemMemory = false;
    std::vector<EmulatedDisplayMode> displayModes = {{320, 200, 8}, {320, 240, 8}, {640, 400, 8},
                                                     {640, 480, 8}, {800, 600, 8}, {1024, 768, 8}};
};

// Reads a QUIL_SYSTEM text; words it does not know are appended to unknown.
EmulatedSystem ParseEmulatedSystem(const std::string& text, std::vector<std::string>* unknown);

// The system in effect: the one a test set, else the one QUIL_SYSTEM describes.
const EmulatedSystem& CurrentEmulatedSystem();
// For tests: replaces the system in effect until `ResetEmulatedSystem`.
void SetEmulatedSystem(const EmulatedSystem& system);
void ResetEmulatedSystem();

// Entry i of the desktop's system palette (flags 0).
PALETTEENTRY SystemPaletteEntry(int i);
