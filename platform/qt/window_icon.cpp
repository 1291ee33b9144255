#include "platform/qt/window_icon.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QIconEngine>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The picture of side x side pixels in a resource the build wrote from a
// QImage of Format_ARGB32, row by row; null where it holds no such picture.
QPixmap ReadyPicture(const QString& path, int side) {
    const QByteArray bytes = QResource(path).uncompressedData();
    if (bytes.size() != qsizetype(side) * side * 4) return QPixmap();
    QImage picture(reinterpret_cast<const uchar*>(bytes.constData()), side, side, side * 4,
                   QImage::Format_ARGB32);
    return QPixmap::fromImage(picture.copy());
}

// Qt's X11 platform hands the window manager the pixmap of each size the
// icon names, taking that size for the window's pixels and asking for it at
// the window's pixel size again: the sizes are named in pixels of the square
// of the pixel size, and each pixmap is the picture nearest the device
// pixels asked for, so that each size goes out once, at its own size.
class ReadyIconEngine : public QIconEngine {
public:
    ReadyIconEngine(QMap<int, QString> files, qreal pixelSize)
        : m_files(std::move(files)), m_pixelSize(pixelSize) {}

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int size : m_files.keys()) {
            const int side = std::max(1, int(std::lround(size / (m_pixelSize * m_pixelSize))));
            sizes.append(QSize(side, side));
        }
        return sizes;
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override {
        if (m_files.isEmpty()) return QPixmap();
        const int wanted = int(std::lround(std::max(size.width(), size.height()) * scale));
        int nearest = m_files.firstKey();
        for (const int side : m_files.keys())
            if (std::abs(side - wanted) < std::abs(nearest - wanted)) nearest = side;
        QPixmap pixmap = ReadyPicture(m_files.value(nearest), nearest);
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

    QIconEngine* clone() const override { return new ReadyIconEngine(m_files, m_pixelSize); }

private:
    QMap<int, QString> m_files;  // by pixels a side
    qreal m_pixelSize;
};

}  // namespace

QIcon WindowIcon(qreal pixelSize) {
    QMap<int, QString> files;
    // Each picture is named for its pixels a side.
    for (QDirIterator file(QStringLiteral(":/icons"), {QStringLiteral("*.argb32")}, QDir::Files);
         file.hasNext();) {
        const QString path = file.next();
        const int side = QFileInfo(path).baseName().toInt();
        if (side > 0) files.insert(side, path);
    }
    if (files.isEmpty()) return QIcon();
    return QIcon(new ReadyIconEngine(std::move(files), pixelSize));
}
