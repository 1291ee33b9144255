// The framework's wrappers of GDI contexts and objects. A wrapper owns what
// it created: CGdiObject deletes its object and CDC deletes a context it
// created when they go away.
#pragma once

#include "platform/win/gdi.h"
#include "platform/win/win_types.h"

class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject();

    BOOL DeleteObject();

    HGDIOBJ m_hObject = nullptr;
};

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONT* logFont);
};

class CBitmap : public CGdiObject {
public:
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    // Copies up to count bytes of the rows; the bytes copied.
    LONG GetBitmapBits(DWORD count, void* bits) const;
};

class CDC {
public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    // Wraps a context that someone else releases; Detach gives it back.
    BOOL Attach(HDC dc);
    HDC Detach();
    // A memory context compatible with dc's (null: the screen's).
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();

    // Selects the font; the object selected before.
    HGDIOBJ SelectObject(CFont* font);
    // Selects any object into dc; the object selected before.
    static HGDIOBJ SelectGdiObject(HDC dc, HGDIOBJ object);

    virtual COLORREF SetBkColor(COLORREF colour);
    virtual COLORREF SetTextColor(COLORREF colour);
    virtual BOOL TextOut(int x, int y, const char* text, int count);
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const;
    SIZE GetTextExtent(const char* text, int count) const;
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);

    HDC m_hDC = nullptr;
};
