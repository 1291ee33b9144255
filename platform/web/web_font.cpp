#include "platform/web/web_font.h"

#include <algorithm>
#include <cmath>

#include "platform/web/page_bridge.h"
#include "platform/web/web_host.h"

namespace {

constexpr int kNaturalStretch = 100;
// The face the page serves under this name is the title face.
constexpr const char* kServedFace = "Times New Roman";

// The page's canvas fonts are not weighted or slanted here: the one font the
// program renders is the title's upright regular face.
std::string FaceOf(const HostFontRequest& request) {
    return request.face.empty() ? std::string("serif") : request.face;
}

}  // namespace

WebFont::WebFont(const HostFontRequest& request)
    : m_face(FaceOf(request)),
      m_pixelSize(std::max(request.pixelSize, 1)),
      m_stretch(request.stretch > 0 ? request.stretch : kNaturalStretch) {
    const auto& titleFace = TheWebHost().TitleFace();
    const FacePixelMetrics metrics = m_face == kServedFace && titleFace
                                         ? PixelMetricsOf(*titleFace, m_pixelSize)
                                         : page::MeasureFont(m_face, m_pixelSize);
    m_ascent = metrics.ascent;
    m_descent = metrics.descent;
    m_leading = metrics.leading;
}

int WebFont::MaxWidth() const { return TextWidth("W"); }

int WebFont::TextWidth(const std::string& text) const {
    return int(std::lround(page::TextAdvance(m_face, m_pixelSize, m_stretch, text)));
}

double WebFont::CharWidth(char c) const {
    return page::TextAdvance(m_face, m_pixelSize, m_stretch, std::string(1, c));
}

std::vector<std::uint8_t> WebFont::Rasterize(const std::string& text, int x, int y, int width,
                                             int height) const {
    std::vector<std::uint8_t> mask(std::size_t(std::max(width, 0)) *
                                   std::size_t(std::max(height, 0)));
    if (mask.empty()) return mask;
    // White glyphs on black, a pixel whose centre the glyphs cover white.
    const std::vector<std::uint8_t> rgba =
        page::DrawText(m_face, m_pixelSize, m_stretch, text, x, y, width, height);
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = rgba[i * 4] >= 128 ? 1 : 0;
    return mask;
}
