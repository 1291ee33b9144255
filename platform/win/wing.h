// WinG: the entry points the WinG display looks up by name in WING32.DLL.
#pragma once

#include "platform/win/gdi.h"

using WinGCreateDCProc = HDC (*)();
using WinGRecommendDIBFormatProc = BOOL (*)(BITMAPINFO* format);
using WinGCreateBitmapProc = HBITMAP (*)(HDC dc, const BITMAPINFO* info, void** bits);
using WinGGetDIBPointerProc = void* (*)(HBITMAP bitmap, BITMAPINFO* info);
using WinGGetDIBColorTableProc = UINT (*)(HDC dc, UINT first, UINT count, RGBQUAD* colours);
using WinGSetDIBColorTableProc = UINT (*)(HDC dc, UINT first, UINT count, const RGBQUAD* colours);
using WinGBitBltProc = BOOL (*)(HDC destination, int x, int y, int width, int height, HDC source,
                                int sourceX, int sourceY);
using WinGStretchBltProc = BOOL (*)(HDC destination, int x, int y, int width, int height,
                                    HDC source, int sourceX, int sourceY, int sourceWidth,
                                    int sourceHeight);

// The library's exports, reached through `GetProcAddress` of WING32.DLL.
HDC WinGCreateDC();
// Recommends an 8-bit DIB header whose height sign gives the fast row order.
BOOL WinGRecommendDIBFormat(BITMAPINFO* format);
HBITMAP WinGCreateBitmap(HDC dc, const BITMAPINFO* info, void** bits);
void* WinGGetDIBPointer(HBITMAP bitmap, BITMAPINFO* info);
UINT WinGGetDIBColorTable(HDC dc, UINT first, UINT count, RGBQUAD* colours);
UINT WinGSetDIBColorTable(HDC dc, UINT first, UINT count, const RGBQUAD* colours);
BOOL WinGBitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY);
BOOL WinGStretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight);
