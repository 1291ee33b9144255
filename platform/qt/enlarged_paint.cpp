/*
 * Paints a page by one of two routes. When the painter ends in a 32-bit QImage and its transform
 * is at most an offset and a scale, the scaler writes straight into the image's rows; otherwise Qt
 * draws the whole picture. The direct route bypasses the painter, so it does its own clipping to
 * the region, the picture and the image.
 */
#include "platform/qt/enlarged_paint.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include "platform/qt/qt_image.h"

namespace {

// The image the painter writes into, when its pixels are 0xAARRGGBB words
// that an opaque colour may be written into directly.
QImage* DirectImage(QPainter& painter) {
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
    if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(device);
    switch (image->format()) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
            return image;
        default:
            return nullptr;
    }
}

}  // namespace

void PaintEnlarged(QPainter& painter, const QRegion& region, NearestScaler& scaler,
                   const HostImage& page, const QRect& picture) {
    if (page.IsNull() || picture.isEmpty()) return;
    const QTransform transform = painter.deviceTransform();
    QImage* image = DirectImage(painter);
    if (image == nullptr || transform.type() > QTransform::TxScale) {
        // The picture is already in device pixels, so the painter's scale is divided out first: at
        // scale 2, a picture 800 wide is drawn 400 wide and comes out at 800.
        const QTransform toWidget = QTransform::fromScale(1 / transform.m11(), 1 / transform.m22());
        painter.drawImage(toWidget.mapRect(QRectF(picture)), QtImageView(page));
        return;
    }
    // The picture in the image's pixels.
    const QRect onImage = picture.translated(qRound(transform.dx()), qRound(transform.dy()));
    const auto stride = static_cast<int>(image->bytesPerLine() / 4);
    for (const QRect& asked : region) {
        // Rounding both corners tiles neighbouring rectangles without gaps.
        const QPointF topLeft = transform.map(QPointF(asked.topLeft()));
        // x + width is the edge past the last pixel, hence the - 1 below. At scale 1.5, columns 0
        // to 2 end at 4.5, rounded to 5, and fill pixels 0 to 4; a neighbour starting at column 3
        // begins at 5.
        const QPointF bottomRight =
            transform.map(QPointF(asked.x() + asked.width(), asked.y() + asked.height()));
        const QRect area = QRect(QPoint(qRound(topLeft.x()), qRound(topLeft.y())),
                                 QPoint(qRound(bottomRight.x()) - 1, qRound(bottomRight.y()) - 1)) &
                           onImage & image->rect();
        if (area.isEmpty()) continue;
        auto* out = reinterpret_cast<std::uint32_t*>(image->scanLine(area.y())) + area.x();
        scaler.Scale(page.pixels.data(), page.width, page.height, page.width, picture.width(),
                     picture.height(),
                     {area.x() - onImage.x(), area.y() - onImage.y(), area.width(), area.height()},
                     out, stride);
    }
}
