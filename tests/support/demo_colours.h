// What the demo's screens look like in a screenshot: the colours of the
// title background, the tunnel's stripes and discs, the grey of menu bar,
// toolbar and status line, and counts of them.
#pragma once

#include <QImage>
#include <QRect>
#include <algorithm>
#include <functional>
#include <set>

inline bool IsBlack(QRgb c) { return qRed(c) == 0 && qGreen(c) == 0 && qBlue(c) == 0; }

// The title background runs from deep blue at the top to violet: blue is the
// strongest channel and red at least green.
inline bool IsTitleGradient(QRgb c) { return qBlue(c) > qRed(c) && qRed(c) >= qGreen(c); }

// The tunnel stripes run from navy to steel blue: blue strongest, then green,
// then red, which no colour of the title background is.
inline bool IsStripeBlue(QRgb c) { return qBlue(c) > qGreen(c) && qGreen(c) > qRed(c); }

// A disc colour from the hue wheel: fully saturated (one channel full, one
// off) and between the six primary and secondary colours. Neither the title
// screen nor the stripes have such a colour.
inline bool IsDiscColour(QRgb c) {
    const int low = std::min({qRed(c), qGreen(c), qBlue(c)});
    const int high = std::max({qRed(c), qGreen(c), qBlue(c)});
    const int middle = qRed(c) + qGreen(c) + qBlue(c) - low - high;
    return low == 0 && high == 255 && middle > 0 && middle < 255;
}

// The light grey of a menu bar or toolbar, and the dark grey of its labels.
inline bool IsLightGrey(QRgb c) {
    const int low = std::min({qRed(c), qGreen(c), qBlue(c)});
    const int high = std::max({qRed(c), qGreen(c), qBlue(c)});
    return low >= 200 && high - low <= 10;
}
inline bool IsDark(QRgb c) { return std::max({qRed(c), qGreen(c), qBlue(c)}) < 100; }
// The grey of a status line.
inline bool IsGrey(QRgb c) {
    const int low = std::min({qRed(c), qGreen(c), qBlue(c)});
    const int high = std::max({qRed(c), qGreen(c), qBlue(c)});
    return low >= 160 && high - low <= 10;
}

inline int Brightness(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); }

struct ColourCount {
    qsizetype pixels = 0;
    std::set<QRgb> colours;
};

// The pixels of area that match, and their distinct colours.
inline ColourCount Count(const QImage& image, const QRect& area,
                         const std::function<bool(QRgb)>& match) {
    ColourCount count;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb colour = image.pixel(x, y) & RGB_MASK;
            if (!match(colour)) continue;
            ++count.pixels;
            count.colours.insert(colour);
        }
    }
    return count;
}

inline bool None(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& match) {
    return Count(image, area, match).pixels == 0;
}

// The rows of area that hold more than one colour.
inline int MixedRows(const QImage& image, const QRect& area) {
    int rows = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left() + 1; x <= area.right(); ++x) {
            if (image.pixel(x, y) == image.pixel(area.left(), y)) continue;
            ++rows;
            break;
        }
    }
    return rows;
}

// The picture's 15 rightmost columns of 320, where no title text reaches.
inline QRect RightEdge(const QRect& picture) {
    const int width = picture.width() * 15 / 320;
    return QRect(picture.right() + 1 - width, picture.top(), width, picture.height());
}

// The tunnel in picture: many stripe blues over a good part of it and many
// disc colours, in the rings of the tunnel rather than the plain rows of the
// title (at its right edge). (The
// tunnel's palette arrives one frame before its first picture, as on a real
// adapter, so for a moment the title shows in the tunnel's colours.)
inline bool ShowsTunnelIn(const QImage& shot, const QRect& picture) {
    const ColourCount stripes = Count(shot, picture, IsStripeBlue);
    const QRect rightEdge = RightEdge(picture);
    return stripes.colours.size() >= 8 &&
           stripes.pixels >= picture.width() * picture.height() / 10 &&
           Count(shot, picture, IsDiscColour).colours.size() >= 8 &&
           MixedRows(shot, rightEdge) >= rightEdge.height() / 2;
}

// The title in picture: its right edge all gradient, in many shades, darker
// at the top than at the bottom.
inline bool ShowsTitleIn(const QImage& shot, const QRect& picture) {
    const QRect rightEdge = RightEdge(picture);
    return None(shot, rightEdge, std::not_fn(IsTitleGradient)) &&
           Brightness(shot.pixel(rightEdge.left(), rightEdge.top())) <
               Brightness(shot.pixel(rightEdge.left(), rightEdge.bottom())) &&
           Count(shot, rightEdge, IsTitleGradient).colours.size() >= 8;
}

// The mean brightness (0 to 765) of area.
inline double MeanBrightness(const QImage& image, const QRect& area) {
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) sum += Brightness(image.pixel(x, y));
    return area.isEmpty() ? 0 : sum / (double(area.width()) * area.height());
}
