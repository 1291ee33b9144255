#include "platform/qt/icon_sizes.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The icon of every size for a window of a given pixel size. Qt's X11
// platform hands the window manager the pixmap of each size the icon names,
// taking that size for the window's pixels and asking for it at the
// window's pixel size again: the sizes are named in pixels of the square of
// the pixel size, and each pixmap is drawn at the hicolor size nearest the
// device pixels asked for, so that each size goes out once, at its own size.
class EverySizeIconEngine : public QIconEngine {
public:
    EverySizeIconEngine(const QImage& design, qreal pixelSize)
        : m_design(design), m_pixelSize(pixelSize) {}

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int size : kIconSizes) {
            const int side = std::max(1, int(std::lround(size / (m_pixelSize * m_pixelSize))));
            sizes.append(QSize(side, side));
        }
        return sizes;
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override {
        const int wanted = int(std::lround(std::max(size.width(), size.height()) * scale));
        int nearest = kIconSizes.front();
        for (const int side : kIconSizes)
            if (std::abs(side - wanted) < std::abs(nearest - wanted)) nearest = side;
        QPixmap pixmap = QPixmap::fromImage(DrawIcon(m_design, nearest));
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale = painter->device()->devicePixelRatioF();
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
    }

    QIconEngine* clone() const override { return new EverySizeIconEngine(m_design, m_pixelSize); }

private:
    QImage m_design;
    qreal m_pixelSize;
};

}  // namespace

QImage DrawIcon(const QImage& design, int size) {
    return design.convertToFormat(QImage::Format_ARGB32)
        .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QIcon IconOfEverySize(const QImage& design, qreal pixelSize) {
    return QIcon(new EverySizeIconEngine(design, pixelSize));
}
