#include "display/direct_draw_display.h"

DirectDrawDisplay::DirectDrawDisplay() = default;
DirectDrawDisplay::~DirectDrawDisplay() = default;
int DirectDrawDisplay::OpenDirectDraw(HWND) { return 0; }
void DirectDrawDisplay::CloseDirectDraw() {}
bool DirectDrawDisplay::IsDirectDrawOpen() const { return false; }
HPALETTE DirectDrawDisplay::GetPaletteHandle() { return nullptr; }
RECT* DirectDrawDisplay::GetScreenRect() { return &m_screenRect; }
int DirectDrawDisplay::IsAvailable() { return m_available; }
HDC DirectDrawDisplay::GetDrawDC() { return nullptr; }
int DirectDrawDisplay::ReleaseDrawDC(HDC) { return 0; }
int DirectDrawDisplay::ApplyPalette(HDC) { return 0; }
int DirectDrawDisplay::PreparePresent(HDC) { return 0; }
int DirectDrawDisplay::SetMode(HWND, int, int, int, int) { return 1; }
int DirectDrawDisplay::SetPaletteEntries(const PALETTEENTRY*, int, int) { return 0; }
int DirectDrawDisplay::PresentAll(HDC) { return 0; }
int DirectDrawDisplay::PresentRect(HDC, int, int, int, int, int, int) { return 0; }
int DirectDrawDisplay::PresentRectScaled(HDC, int, int, int, int, int, int, int, int) { return 0; }
int DirectDrawDisplay::Clear() { return 0; }
int DirectDrawDisplay::Present(HDC) { return 0; }
int DirectDrawDisplay::GetKind(int) { return 3; }
