// The page's font engine as the host's fonts: the face resolved by the
// page's font rules (the title's "Times New Roman" is the Liberation Serif
// served beside the page, sized by the metrics of its own tables), text
// rasterised by the canvas and thresholded into a monochrome mask, as the
// desktop host does with its font engine.
#pragma once

#include "platform/host/host_font.h"

class WebFont : public HostFont {
public:
    explicit WebFont(const HostFontRequest& request);

    int PixelSize() const override { return m_pixelSize; }
    int Ascent() const override { return m_ascent; }
    int Descent() const override { return m_descent; }
    int Leading() const override { return m_leading; }
    int MaxWidth() const override;
    int TextWidth(const std::string& text) const override;
    double CharWidth(char c) const override;
    std::vector<std::uint8_t> Rasterize(const std::string& text, int x, int y, int width,
                                        int height) const override;

private:
    std::string m_face;
    int m_pixelSize;
    int m_stretch;  // percent
    int m_ascent;
    int m_descent;
    int m_leading;
};
