// GDI: device contexts, bitmaps, palettes, fonts and the DIB blits, over the
// client picture of a `NativeWindow` and memory bitmaps of our own.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/host/host_font.h"
#include "platform/win/native_window.h"
#include "platform/win/win_types.h"

struct GdiObject {
    virtual ~GdiObject() = default;
    // A stock object belongs to GDI or to a context: `DeleteObject` leaves it.
    bool stock = false;
};

// A bitmap in memory: a DIB section (8 bits, colour table) or a monochrome
// bitmap (1 bit, rows of whole 16-bit words, most significant bit leftmost).
struct GdiBitmap : GdiObject {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int stride = 0;        // bytes from one memory row to the next
    bool topDown = false;  // memory row 0 is the top row
    std::unique_ptr<std::uint8_t[]> bits;
    RGBQUAD colours[256] = {};
};

struct GdiPalette : GdiObject {
    PALETTEENTRY entries[256] = {};
    int count = 0;
};

// A logical font and the host's font that stands in for it.
struct GdiFont : GdiObject {
    LOGFONT logFont = {};
    std::unique_ptr<HostFont> font;
};

struct DeviceContext {
    enum class Kind { Window, Screen, Memory };
    Kind kind = Kind::Screen;
    HWND window = nullptr;          // `Kind::Window`
    GdiBitmap* bitmap = nullptr;    // `Kind::Memory`: the selected bitmap
    GdiFont* font = nullptr;        // the selected font, or null
    GdiPalette* palette = nullptr;  // the selected palette, or null
    COLORREF bkColour = RGB(255, 255, 255);
    COLORREF textColour = RGB(0, 0, 0);
    GdiBitmap defaultBitmap;  // what a new memory context holds (1 x 1, 1 bit)
};

using HDC = DeviceContext*;
using HGDIOBJ = GdiObject*;
using HBITMAP = GdiBitmap*;
using HPALETTE = GdiPalette*;
using HFONT = GdiFont*;

// Contexts. `GetDC`(nullptr) gives the screen.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// Selects a bitmap or font; returns what was selected before.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
BOOL ValidateRect(HWND window, const RECT* rect);

// Palettes.
HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC dc);
// The desktop's system palette: the twenty static colours, black elsewhere.
UINT GetSystemPaletteEntries(HDC dc, UINT first, UINT count, PALETTEENTRY* entries);

// DIB sections and blits. A present into a window context converts the
// 8-bit rows through the colour table into the client picture and repaints
// that area at once; bottom-up and top-down DIBs both show upright.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void* section,
                         DWORD offset);
int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                      UINT usage);
int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY,
                  int sourceWidth, int sourceHeight, const void* bits, const BITMAPINFO* info,
                  UINT usage, DWORD rop);
// BLACKNESS or WHITENESS over a rectangle of the context's target: the
// client picture of a window context, or the bits of a memory context's bitmap
// (BLACKNESS clears every bit, WHITENESS sets every bit, at any depth).
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

// A bitmap of the given header (any bit depth, rows padded to 32 bits, zeroed),
// as both DIB sections and WinG bitmaps are made; null for a header it cannot
// describe.
HBITMAP CreateDibBitmap(const BITMAPINFO* info);
