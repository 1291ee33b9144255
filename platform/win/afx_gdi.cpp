/*
 * Forwards the wrappers' calls to the GDI functions, passing the handle each wrapper holds. Fonts
 * and bitmaps replace their object on every create, while a context wrapper refuses a second
 * handle until the first is detached or deleted. The destructors delete whatever handle is still
 * held, so a context taken with Attach must be detached before its wrapper goes.
 */
#include "platform/win/afx_gdi.h"

#include <utility>

#include "platform/win/gdi_text.h"

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::DeleteObject() {
    if (m_hObject == nullptr) return FALSE;
    // The member is cleared before the call, so a later DeleteObject or the destructor finds null
    // and does not delete twice.
    return ::DeleteObject(std::exchange(m_hObject, nullptr));
}

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont) {
    // Frees the previous font first; if creation then fails, the wrapper is left empty, not with
    // the old font.
    DeleteObject();
    m_hObject = CreateFontIndirectA(logFont);
    return m_hObject != nullptr;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                           const void* bits) {
    DeleteObject();
    m_hObject = ::CreateBitmap(width, height, planes, bitsPerPixel, bits);
    return m_hObject != nullptr;
}

LONG CBitmap::GetBitmapBits(DWORD count, void* bits) const {
    return ::GetBitmapBits(static_cast<HBITMAP>(m_hObject), LONG(count), bits);
}

CDC::~CDC() { DeleteDC(); }

BOOL CDC::Attach(HDC dc) {
    if (m_hDC != nullptr || dc == nullptr) return FALSE;
    m_hDC = dc;
    return TRUE;
}

HDC CDC::Detach() { return std::exchange(m_hDC, nullptr); }

BOOL CDC::CreateCompatibleDC(CDC* dc) {
    if (m_hDC != nullptr) return FALSE;
    m_hDC = ::CreateCompatibleDC(dc != nullptr ? dc->m_hDC : nullptr);
    return m_hDC != nullptr;
}

BOOL CDC::DeleteDC() {
    if (m_hDC == nullptr) return FALSE;
    return ::DeleteDC(Detach());
}

HGDIOBJ CDC::SelectObject(CFont* font) {
    return SelectGdiObject(m_hDC, font != nullptr ? font->m_hObject : nullptr);
}

HGDIOBJ CDC::SelectGdiObject(HDC dc, HGDIOBJ object) {
    // A null font stops here, leaving the context's selection as it was.
    if (dc == nullptr || object == nullptr) return nullptr;
    return ::SelectObject(dc, object);
}

COLORREF CDC::SetBkColor(COLORREF colour) { return ::SetBkColor(m_hDC, colour); }

COLORREF CDC::SetTextColor(COLORREF colour) { return ::SetTextColor(m_hDC, colour); }

BOOL CDC::TextOut(int x, int y, const char* text, int count) {
    return TextOutA(m_hDC, x, y, text, count);
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const { return GetTextMetricsA(m_hDC, metrics); }

SIZE CDC::GetTextExtent(const char* text, int count) const {
    SIZE size = {0, 0};
    GetTextExtentPointA(m_hDC, text, count, &size);
    return size;
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
    return ::PatBlt(m_hDC, x, y, width, height, rop);
}
