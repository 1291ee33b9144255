// The software paths' last step: a page enlarged by nearest neighbour and
// written in one pass straight into the image Qt's backing store shows, with
// no picture-sized copy between and no drawImage after.
#pragma once

#include <QRect>
#include <QRegion>

#include "platform/host/host_image.h"
#include "platform/qt/nearest_scaler.h"

class QPainter;

// Paints page, enlarged to picture (a rectangle of the painter's widget in
// its device pixels), over the parts of region (the widget's own pixels,
// the area Qt asked to paint) that the picture covers. Without a 32-bit
// image behind the painter, or with a transform other than an offset and a
// scale, Qt draws it scaled instead.
void PaintEnlarged(QPainter& painter, const QRegion& region, NearestScaler& scaler,
                   const HostImage& page, const QRect& picture);
