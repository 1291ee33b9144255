// GDI text: logical fonts through the host's font engine, their metrics and text
// extents, monochrome bitmaps and text output into them.
//
// Fonts follow the logical-font rules: a positive height is the character
// cell height (ascent plus descent), a negative one the em height, and a
// positive width the average character width, reached by stretching the
// font. Text is drawn without antialiasing or kerning.
#pragma once

#include "platform/win/gdi.h"
#include "platform/win/win_types.h"

// A font for the record; the face name is resolved by the system's font
// configuration ("Times New Roman" finds a metric-compatible face).
HFONT CreateFontIndirectA(const LOGFONT* logFont);
// Metrics of the selected font; FALSE when no font is selected.
BOOL GetTextMetricsA(HDC dc, TEXTMETRIC* metrics);
// Width of the text with the selected font and the cell height; FALSE when
// no font is selected.
BOOL GetTextExtentPointA(HDC dc, const char* text, int count, SIZE* size);

// A bitmap of 1 plane and 1 bit per pixel: rows of whole 16-bit words, top
// row first, most significant bit leftmost. bits, when given, holds the
// initial rows in that layout; otherwise all bits are clear. Null for any
// other depth.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// Copies up to count bytes of the bitmap's rows; the bytes copied.
LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits);

// Colours of the cell background and of the glyphs; the previous colour.
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF SetTextColor(HDC dc, COLORREF colour);
// Draws count characters with the selected font, the top left of the first
// character cell at (x, y), filling the cells with the background colour
// first. Works on memory contexts holding a monochrome bitmap, where a
// colour sets a bit when it is nearer white than black; FALSE elsewhere or
// when no font is selected.
BOOL TextOutA(HDC dc, int x, int y, const char* text, int count);
