/*
 * Turns a captured frame into a Qt palette image by enlarging its indices unchanged and attaching
 * the palette as the colour table.
 */
#include "tools/quil-render/captured_frame.h"

#include <QList>
#include <numeric>

#include "tools/quil-render/enlarged_rows.h"

std::array<QRgb, 256> RgbColours(const CapturedFrame& frame) {
    std::array<QRgb, 256> colours;
    for (int i = 0; i < 256; ++i)
        colours[i] = qRgb(frame.palette[3 * i], frame.palette[3 * i + 1], frame.palette[3 * i + 2]);
    return colours;
}

QImage IndexedImage(const CapturedFrame& frame, int scaleX, int scaleY) {
    QImage image(kFrameWidth * scaleX, kFrameHeight * scaleY, QImage::Format_Indexed8);
    const std::array<QRgb, 256> colours = RgbColours(frame);
    image.setColorTable(QList<QRgb>(colours.begin(), colours.end()));
    // With entry i holding i, EnlargeFrame writes the palette index itself: index 7 stays 7 and
    // gets its colour from the image's table.
    std::array<std::uint8_t, 256> sameIndex;
    std::iota(sameIndex.begin(), sameIndex.end(), 0);
    EnlargeFrame(frame, sameIndex.data(), scaleX, scaleY, image.bits(), image.bytesPerLine());
    return image;
}
