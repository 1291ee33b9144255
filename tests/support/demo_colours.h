// What the demo's screens look like in a screenshot: the colours of the
// title background, the tunnel's stripes and discs, and counts of them.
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
