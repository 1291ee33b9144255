/*
 * Scales one design to each size in kIconSizes by picking existing pixels; a design that is not
 * square is stretched.
 */
#include "platform/qt/icon_sizes.h"

#include <QPixmap>

QImage DrawIcon(const QImage& design, int size) {
    return design.convertToFormat(QImage::Format_ARGB32)
        .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QIcon IconOfEverySize(const QImage& design) {
    QIcon icon;
    for (const int size : kIconSizes) icon.addPixmap(QPixmap::fromImage(DrawIcon(design, size)));
    return icon;
}
