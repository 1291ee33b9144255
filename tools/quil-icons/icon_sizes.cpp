/*
 * Draws the program's icon at a list of sizes and stores the results, as PNG files in theme
 * folders or as raw pixels for the window. Both writers fetch the design once through IconDesign,
 * which needs the resources registered beforehand, and pass it to DrawIcon for each size.
 */
#include "tools/quil-icons/icon_sizes.h"

#include <QDir>
#include <QFile>

#include "app/resources/resource_ids.h"
#include "platform/win/afx_resources.h"

QImage IconDesign() {
    return QImage(FindIconResource(IDR_MAINFRAME)->image).convertToFormat(QImage::Format_ARGB32);
}

QImage DrawIcon(const QImage& design, int size) {
    return design.convertToFormat(QImage::Format_ARGB32)
        .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

bool WriteIconTheme(const QString& folder, const QString& name) {
    const QImage design = IconDesign();
    for (const int size : kIconSizes) {
        const QString apps = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        if (!QDir().mkpath(apps) ||
            !DrawIcon(design, size).save(apps + QLatin1Char('/') + name + QStringLiteral(".png")))
            return false;
    }
    return true;
}

bool WriteWindowPictures(const QString& folder) {
    const QImage design = IconDesign();
    if (!QDir().mkpath(folder)) return false;
    for (const int size : kIconSizes) {
        if (size > kLargestWindowIcon) continue;
        const QImage icon = DrawIcon(design, size);
        QFile file(QStringLiteral("%1/%2.argb32").arg(folder).arg(size));
        // ARGB32 takes four bytes a pixel, so rows have no padding: size 16 gives 16 x 16 x 4 =
        // 1024 bytes.
        const auto bytes = qint64(icon.sizeInBytes());
        // The flush brings out a failed buffered write here, while it can still be returned.
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(icon.constBits()), bytes) != bytes ||
            !file.flush())
            return false;
    }
    return true;
}
