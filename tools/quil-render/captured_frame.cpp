#include "tools/quil-render/captured_frame.h"

QImage RgbImage(const CapturedFrame& frame, int scale) {
    QRgb colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = qRgb(frame.palette[3 * i], frame.palette[3 * i + 1], frame.palette[3 * i + 2]);
    QImage image(kFrameWidth * scale, kFrameHeight * scale, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::uint8_t* in = frame.indices.data() + (y / scale) * kFrameWidth;
        for (int x = 0; x < image.width(); ++x) out[x] = colours[in[x / scale]];
    }
    return image;
}
