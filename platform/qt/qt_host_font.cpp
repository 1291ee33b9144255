/*
 * Measures text and turns it into a mask of ones and zeros with a Qt font set to draw without
 * antialiasing. The constructor settles the font first and then takes its metrics, which the
 * measuring methods read. Rasterize draws with the same font into a temporary image and reads the
 * pixels back. Strings are taken as Latin-1, one character a byte.
 */
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "platform/qt/qt_host.h"

namespace {

class QtHostFont : public HostFont {
public:
    explicit QtHostFont(const HostFontRequest& request)
        : m_font(QString::fromLatin1(request.face.c_str())), m_metrics(m_font) {
        m_font.setStyleStrategy(QFont::NoAntialias);
        m_font.setKerning(false);
        // A weight or stretch of 0 leaves the font's default.
        if (request.weight > 0) m_font.setWeight(QFont::Weight(request.weight));
        m_font.setItalic(request.italic);
        m_font.setPixelSize(request.pixelSize);
        if (request.stretch > 0) m_font.setStretch(request.stretch);
        // Metrics describe the font as it was when they were made, so those from the initialiser
        // list would miss the settings above.
        m_metrics = QFontMetrics(m_font);
    }

    int PixelSize() const override { return m_font.pixelSize(); }
    int Ascent() const override { return m_metrics.ascent(); }
    int Descent() const override { return m_metrics.descent(); }
    int Leading() const override { return m_metrics.leading(); }
    int MaxWidth() const override { return m_metrics.maxWidth(); }
    int TextWidth(const std::string& text) const override {
        return m_metrics.horizontalAdvance(
            QString::fromLatin1(text.data(), qsizetype(text.size())));
    }
    // Unlike TextWidth, keeps fractions of a pixel, which needs the floating-point metrics.
    double CharWidth(char c) const override {
        return QFontMetricsF(m_font).horizontalAdvance(QLatin1Char(c));
    }

    std::vector<std::uint8_t> Rasterize(const std::string& text, int x, int y, int width,
                                        int height) const override {
        // The glyphs, without antialiasing, white on black.
        QImage glyphs(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
        // A new QImage holds undefined pixels, and the mask is read from all of them. Its sides
        // are at least 1 because a painter cannot draw on an empty image.
        glyphs.fill(Qt::black);
        {
            QPainter painter(&glyphs);
            painter.setFont(m_font);
            painter.setPen(Qt::white);
            // The point is the left end of the baseline, not the top of the text.
            painter.drawText(QPoint(x, y),
                             QString::fromLatin1(text.data(), qsizetype(text.size())));
        }
        // Sized by the true area, so a zero or negative side gives an empty mask and the loops
        // copy nothing.
        std::vector<std::uint8_t> mask(std::size_t(std::max(width, 0)) *
                                       std::size_t(std::max(height, 0)));
        for (int row = 0; row < height; ++row) {
            const QRgb* line = reinterpret_cast<const QRgb*>(glyphs.constScanLine(row));
            // The mask has no padding between rows: at width 10, row 2 and column 3 go to 2 * 10 +
            // 3 = 23. Red alone decides, as the drawing is grey at most.
            for (int column = 0; column < width; ++column)
                mask[std::size_t(row) * width + column] = qRed(line[column]) >= 128 ? 1 : 0;
        }
        return mask;
    }

private:
    QFont m_font;
    QFontMetrics m_metrics;
};

}  // namespace

std::unique_ptr<HostFont> QtHost::CreateFont(const HostFontRequest& request) {
    return std::make_unique<QtHostFont>(request);
}
