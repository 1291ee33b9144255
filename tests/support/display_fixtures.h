// Helpers of the presentation tests: a shown window, a known picture and
// palette drawn into the frame buffer, and reading back what a window shows.
// (No <QApplication> here: it declares the X11 type Display.)
#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>

#include "core/frame_buffer.h"
#include "display/display.h"
#include "display/screen_manager.h"
#include "platform/win/emulated_system.h"
#include "platform/win/native_window.h"
#include "tools/qt-host-access/qt_host_access.h"

namespace display_fixtures {

// A visible, active window with a client area of width x height.
struct ShownWindow {
    NativeWindow window;
    ShownWindow(int width = 400, int height = 300) {
        QtWindowOf(&window).resize(width, height);
        QtWindowOf(&window).show();
        QtWindowOf(&window).activateWindow();
        QCoreApplication::processEvents();
    }
};

// Picture index of pixel (x, y): 8 x 4 blocks of 40 x 50 pixels, 10 to 41.
inline int PictureIndex(int x, int y) { return 10 + x / 40 + 8 * (y / 50); }

// A colour for every index, all different.
inline PALETTEENTRY PictureColour(int i) {
    return {static_cast<BYTE>(i * 7), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 3 + 1),
            PC_NOCOLLAPSE};
}

inline QRgb Expected(int i) {
    const PALETTEENTRY e = PictureColour(i);
    return qRgb(e.peRed, e.peGreen, e.peBlue);
}

// Makes the picture palette current and draws the picture into the frame.
inline void DrawPicture(ScreenManager& manager) {
    PALETTEENTRY palette[256];
    for (int i = 0; i < 256; ++i) palette[i] = PictureColour(i);
    palette[0] = {0, 0, 0, 0};
    manager.SetPalette(palette);
    const FrameBuffer& frame = manager.m_frameBuffer;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.pitch; ++x)
            *PixelAddress(frame, x, y) = static_cast<std::uint8_t>(PictureIndex(x, y));
}

// `PreparePresent` and Present with the window's context, as the frame clock does.
inline int PresentFrame(Display& display, HWND window) {
    HDC dc = GetDC(window);
    display.PreparePresent(dc);
    const int result = display.Present(dc);
    ReleaseDC(window, dc);
    return result;
}

inline QImage Shot(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

// Sample points of the picture: block centres and the four corners.
inline std::vector<std::pair<int, int>> SamplePoints() {
    std::vector<std::pair<int, int>> points = {{0, 0}, {319, 0}, {0, 199}, {319, 199}};
    for (int by = 0; by < 4; ++by)
        for (int bx = 0; bx < 8; ++bx) points.emplace_back(bx * 40 + 20, by * 50 + 25);
    return points;
}

// Sets the emulated system from QUIL_SYSTEM words for the lifetime of the object.
struct SystemScope {
    explicit SystemScope(const char* words) {
        SetEmulatedSystem(ParseEmulatedSystem(words, nullptr));
    }
    ~SystemScope() { ResetEmulatedSystem(); }
};

}  // namespace display_fixtures
