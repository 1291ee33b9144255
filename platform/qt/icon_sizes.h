// The program's icon at the sizes a desktop's icon theme holds, enlarged or
// reduced pixel for pixel from its design: pixel art stays sharp, with no
// colour that the design does not have. The window offers every size to the
// window manager, and the build installs them into the icon theme.
#pragma once

#include <QIcon>
#include <QImage>
#include <array>

// The sizes of the hicolor theme's application icons, in pixels a side.
constexpr std::array<int, 9> kIconSizes = {16, 24, 32, 48, 64, 128, 192, 256, 512};

// The design at size x size pixels, each pixel the design's nearest one.
QImage DrawIcon(const QImage& design, int size);
// The design drawn at every size, for a window whose pixels are pixelSize
// device pixels each: Qt hands a window manager each size once, in device
// pixels.
QIcon IconOfEverySize(const QImage& design, qreal pixelSize = 1);
