// Qt views of the host's picture records, sharing their pixels.
#pragma once

#include <QImage>
#include <QRect>

#include "platform/host/host_image.h"

inline QRect ToQRect(const HostRect& r) { return QRect(r.x, r.y, r.width, r.height); }
inline HostRect FromQRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// An RGB32 image over image's pixels: valid while image keeps its size;
// drawing into the writable view draws into image.
inline QImage QtImageView(HostImage& image) {
    if (image.IsNull()) return QImage();
    return QImage(reinterpret_cast<uchar*>(image.pixels.data()), image.width, image.height,
                  qsizetype(image.width) * 4, QImage::Format_RGB32);
}
// A copy of image's pixels (converted to RGB32).
inline HostImage HostImageFromQt(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    HostImage result(rgb.width(), rgb.height());
    for (int y = 0; y < result.height; ++y)
        for (int x = 0; x < result.width; ++x)
            result.Row(y)[x] = reinterpret_cast<const QRgb*>(rgb.constScanLine(y))[x] | 0xFF000000u;
    return result;
}
inline QImage QtImageView(const HostImage& image) {
    if (image.IsNull()) return QImage();
    return QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                  qsizetype(image.width) * 4, QImage::Format_RGB32);
}
