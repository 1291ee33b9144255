#include "tools/quil-icons/icon_sizes.h"

#include <QDir>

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
