// The program's icon at the sizes a desktop's icon theme holds, enlarged or
// reduced pixel for pixel from its design: pixel art stays sharp, with no
// colour that the design does not have. The build installs them into the
// icon theme, and the program's window offers those up to
// kLargestWindowIcon to the window manager as ready pictures.
#pragma once

#include <QImage>
#include <QString>
#include <array>

// The sizes of the hicolor theme's application icons, in pixels a side.
constexpr std::array<int, 9> kIconSizes = {16, 24, 32, 48, 64, 128, 192, 256, 512};
// The largest size the window carries (tools/quil-icons/CMakeLists.txt).
constexpr int kLargestWindowIcon = 256;

// The program's icon design.
QImage IconDesign();
// The design at size x size pixels, each pixel the design's nearest one.
QImage DrawIcon(const QImage& design, int size);
// Writes <folder>/<N>x<N>/apps/<name>.png for every size; false when one
// cannot be written.
bool WriteIconTheme(const QString& folder, const QString& name);
// Writes <folder>/<N>.argb32 for every size up to kLargestWindowIcon: the
// window's pictures, as the pixels of QImage::Format_ARGB32 row by row, in
// the byte order of the machine that builds (and runs) the program, so that
// the window shows them without decoding; false when one cannot be written.
bool WriteWindowPictures(const QString& folder);
