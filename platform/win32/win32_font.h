// A font of GDI: the face Windows' font mapper chooses for the request,
// drawn without antialiasing into a monochrome mask.
#pragma once

#include "platform/host/host_font.h"
#include "platform/win32/windows_api.h"

class Win32Font : public HostFont {
public:
    explicit Win32Font(const HostFontRequest& request);
    ~Win32Font() override;
    Win32Font(const Win32Font&) = delete;
    Win32Font& operator=(const Win32Font&) = delete;

    int PixelSize() const override { return m_pixelSize; }
    int Ascent() const override { return m_metrics.tmAscent; }
    int Descent() const override { return m_metrics.tmDescent; }
    int Leading() const override { return m_metrics.tmExternalLeading; }
    int MaxWidth() const override { return m_metrics.tmMaxCharWidth; }
    int TextWidth(const std::string& text) const override;
    double CharWidth(char c) const override;
    std::vector<std::uint8_t> Rasterize(const std::string& text, int x, int y, int width,
                                        int height) const override;

private:
    int m_pixelSize;
    HFONT m_font = nullptr;
    HDC m_dc = nullptr;  // a memory device context holding the font
    TEXTMETRICW m_metrics{};
};
