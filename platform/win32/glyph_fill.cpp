/*
 * Fills a one-byte-a-pixel mask from glyph outlines by nonzero winding. FillGlyphs turns each
 * contour into a closed polygon in pixels at its glyph's pen position, then turns the polygon's
 * sides into edges that know the rows they cross. The edges of all glyphs share one list, so
 * overlapping glyphs that wind the same way add up instead of cancelling. Each row then sorts its
 * crossings and fills the spans between them. ScaledAdvance64 stands apart and converts an advance
 * with its own rounding.
 */
#include "platform/win32/glyph_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// FreeType's fixed-point steps, which round halves away from zero.
long MulDivRounded(long a, long b, long c) {
    // The sign is taken off first so that the halves round alike on both sides: 3 * 1 / 2 gives 2
    // and -3 * 1 / 2 gives -2. A zero divisor gives the largest 32-bit value.
    const bool negative = (a < 0) != (b < 0);
    const long long product = std::llabs(a) * static_cast<long long>(std::labs(b));
    const long long magnitude = c == 0 ? 0x7FFFFFFFL : (product + std::labs(c) / 2) / std::labs(c);
    return long(negative != (c < 0) ? -magnitude : magnitude);
}

// The product of a and a 16.16 factor b: 64 times 0x8000 (one half) is 32.
long MulFixed(long a, long b) {
    const bool negative = (a < 0) != (b < 0);
    const long long magnitude =
        (std::llabs(a) * static_cast<long long>(std::labs(b)) + 0x8000) >> 16;
    return long(negative ? -magnitude : magnitude);
}

// The quotient a / b as a 16.16 number: 1 / 2 gives 0x8000.
long DivFixed(long a, long b) {
    const bool negative = (a < 0) != (b < 0);
    const long long magnitude =
        b == 0 ? 0x7FFFFFFFL
               : ((static_cast<long long>(std::labs(a)) << 16) + std::labs(b) / 2) / std::labs(b);
    return long(negative ? -magnitude : magnitude);
}

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
};

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator*(double k, Point a) { return {k * a.x, k * a.y}; }
Point operator/(Point a, double k) { return {a.x / k, a.y / k}; }
Point Middle(Point a, Point b) { return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5}; }

// The polygon of one closed contour, in pixels.
using Polygon = std::vector<Point>;

// Cuts the cubic curve from the polygon's last point into lines, halving it
// until both control points lie within a quarter pixel of the chord (by the
// chord's Manhattan length), at most nine times.
void AddCurve(Polygon& polygon, Point c1, Point c2, Point end) {
    constexpr double kFlatness = 0.25;
    struct Cubic {
        Point p1, p2, p3, p4;
    };
    // Ten places are enough: a split adds one entry and takes one level from both halves, so the
    // top entry at index 9 has level 0 and is not split again.
    Cubic stack[10];
    int levels[10];
    stack[0] = {polygon.back(), c1, c2, end};
    levels[0] = 9;
    int top = 0;
    while (top >= 0) {
        const Cubic& b = stack[top];
        const double dy = b.p4.y - b.p1.y;
        const double dx = b.p4.x - b.p1.x;
        double length = std::abs(dx) + std::abs(dy);
        double distance;
        // The sum of both control points' cross products with the chord is compared with a quarter
        // of its length, which avoids a division. A chord of a pixel or less gives no reliable
        // direction, so there the control points' distances from the start count instead.
        if (length > 1.) {
            distance = std::abs(dx * (b.p1.y - b.p2.y) - dy * (b.p1.x - b.p2.x)) +
                       std::abs(dx * (b.p1.y - b.p3.y) - dy * (b.p1.x - b.p3.x));
        } else {
            distance = std::abs(b.p1.x - b.p2.x) + std::abs(b.p1.y - b.p2.y) +
                       std::abs(b.p1.x - b.p3.x) + std::abs(b.p1.y - b.p3.y);
            length = 1.;
        }
        if (distance < kFlatness * length || levels[top] == 0) {
            polygon.push_back(b.p4);
            --top;
            continue;
        }
        // The first half goes on top, to be cut first.
        const Point m12 = Middle(b.p1, b.p2);
        const Point m23 = Middle(b.p2, b.p3);
        const Point m34 = Middle(b.p3, b.p4);
        const Point m123 = Middle(m12, m23);
        const Point m234 = Middle(m23, m34);
        const Point mid = Middle(m123, m234);
        // Both halves are built before either is stored, because b refers to the entry that second
        // overwrites.
        const Cubic first{b.p1, m12, m123, mid};
        const Cubic second{mid, m234, m34, b.p4};
        stack[top + 1] = first;
        stack[top] = second;
        levels[top + 1] = --levels[top];
        ++top;
    }
}

void LineTo(Polygon& polygon, Point p) {
    if (!(polygon.back() == p)) polygon.push_back(p);
}

void CurveTo(Polygon& polygon, Point c1, Point c2, Point end) {
    if (polygon.back() == c1 && c1 == c2 && c2 == end) return;
    AddCurve(polygon, c1, c2, end);
}

// The contour in pixels at pen position (x, y), y down: on-curve points
// joined by lines, an off-curve point raised to a cubic curve, the on-curve
// point between two off-curve ones taken half-way.
Polygon ContourPolygon(const std::vector<OutlinePoint>& contour, const OutlineScale& scale,
                       Point pen) {
    // The factor 1 << 10 here and the 64 in at() make up the 16 bits MulFixed shifts out, leaving
    // 1/64 pixels. With an em of 16 pixels (1024) and 2048 units, xScale is 512, and x = 1024
    // gives 65536 * 512 >> 16 = 512, or 8 pixels.
    const long xScale = MulDivRounded(scale.emWidth64, 1 << 10, scale.unitsPerEm);
    const long yScale = MulDivRounded(scale.emHeight64, 1 << 10, scale.unitsPerEm);
    const int last = int(contour.size()) - 1;
    auto at = [&](int i) {
        return Point{double(MulFixed(contour[i].x * 64, xScale)) * (1 / 64.),
                     double(-MulFixed(contour[i].y * 64, yScale)) * (1 / 64.)};
    };
    Polygon polygon;
    int i = 0;
    Point start = at(0);
    if (!contour[0].onCurve) {
        start = contour[last].onCurve ? at(last) : (at(last) + start) / 2.0;
        // The first point is then read again, as a control point.
        --i;
    }
    start = start + pen;
    polygon.push_back(start);
    Point c[4];
    c[0] = start;
    int n = 1;
    while (i < last) {
        ++i;
        c[n] = pen + at(i);
        ++n;
        if (!contour[i].onCurve) {
            // Two control points in a row: the arc ends half-way between them, and stepping i back
            // reads the second again as the next arc's control point. c[2] is set before c[1],
            // since both need the old c[1]. From (0, 0) by (3, 3) to (6, 0) the cubic control
            // points become (2, 2) and (4, 2).
            if (n < 3) continue;
            c[3] = (c[1] + c[2]) / 2;
            c[2] = (2 * c[1] + c[3]) / 3;
            c[1] = (2 * c[1] + c[0]) / 3;
            --i;
        } else if (n == 2) {
            LineTo(polygon, c[1]);
            c[0] = c[1];
            n = 1;
            continue;
        } else if (n == 3) {
            c[3] = c[2];
            c[2] = (2 * c[1] + c[3]) / 3;
            c[1] = (2 * c[1] + c[0]) / 3;
        }
        CurveTo(polygon, c[1], c[2], c[3]);
        c[0] = c[3];
        n = 1;
    }
    // The contour ended on a control point, so its arc closes at the start.
    if (n != 1) {
        c[3] = start;
        if (n == 2) {
            c[2] = (2 * c[1] + c[3]) / 3;
            c[1] = (2 * c[1] + c[0]) / 3;
        }
        CurveTo(polygon, c[1], c[2], c[3]);
    }
    // The first point is repeated so that FillGlyphs, which pairs neighbouring points, also gets
    // the closing side.
    if (!(polygon.back() == polygon.front())) polygon.push_back(polygon.front());
    return polygon;
}

long Round64(double v) {
    const double scaled = v * 64;
    return scaled >= 0.0 ? long(scaled + 0.5) : long(scaled - 0.5);
}

// An edge crossing the rows first to last: x at the first row's centre in
// 16.16 pixels, stepping by slope each row.
struct Edge {
    long long x = 0;
    long long slope = 0;
    int first = 0;
    int last = 0;
    int winding = 0;
};

void AddEdge(std::vector<Edge>& edges, long ax, long ay, long bx, long by, int height) {
    int winding = 1;
    if (ay > by) {
        std::swap(ax, bx);
        std::swap(ay, by);
        winding = -1;
    }
    // The rows whose centres the edge crosses, in 26.6 pixels.
    const int first = std::max(0, int((ay + 32) >> 6));
    // A centre exactly at ay is left out and one at by is taken, so two sides meeting on a centre
    // count once. From ay = 10 to by = 100 the rows are 0 and 1, with centres at 32 and 96. A
    // level side gets no rows, which also keeps by - ay from being zero below.
    const int last = std::min(height - 1, int((by - 32) >> 6));
    if (first > last) return;
    // The added half pixel makes the later shift by 16 give the first pixel whose centre lies
    // right of the crossing: ax = 150 (2.34 pixels) gives 2, ax = 170 (2.66) gives 3.
    const long long start = 0x8000 + (static_cast<long long>(ax) << 10);
    Edge edge{start, 0, first, last, winding};
    if (bx != ax) {
        const double slope = (bx - ax) / double(by - ay);
        edge.slope = static_cast<long long>(slope * 65536.);
        // The way down from ay to the first row's centre; for a side starting above the mask it
        // carries x on to row 0.
        const long long offset =
            (static_cast<long long>(first) << 16) + 0x8000 - (static_cast<long long>(ay) << 10);
        edge.x = start + ((edge.slope * offset) >> 16);
    }
    edges.push_back(edge);
}

}  // namespace

long ScaledAdvance64(long advance, const OutlineScale& scale) {
    // The division by 64 rounds, but the last shift cuts down: at 1024 / 2048 an advance of 1025
    // is 512.5 and gives 512.
    const long xScale = DivFixed(scale.emWidth64, scale.unitsPerEm);
    return MulDivRounded(advance, xScale, 64) >> 10;
}

std::vector<std::uint8_t> FillGlyphs(const std::vector<PlacedGlyph>& glyphs,
                                     const OutlineScale& scale, int width, int height) {
    std::vector<std::uint8_t> mask(std::size_t(std::max(width, 0)) *
                                   std::size_t(std::max(height, 0)));
    if (mask.empty()) return mask;
    std::vector<Edge> edges;
    for (const PlacedGlyph& glyph : glyphs) {
        const Point pen{glyph.x64 / 64.0, glyph.y64 / 64.0};
        for (const auto& contour : *glyph.contours) {
            if (contour.empty()) continue;
            const Polygon polygon = ContourPolygon(contour, scale, pen);
            for (std::size_t i = 1; i < polygon.size(); ++i)
                AddEdge(edges, Round64(polygon[i - 1].x), Round64(polygon[i - 1].y),
                        Round64(polygon[i].x), Round64(polygon[i].y), height);
        }
    }
    // Row by row: the crossings in order of x; a pixel is filled from a
    // crossing on while the winding number is not zero.
    const long long left = 0;
    const long long right = static_cast<long long>(width) << 16;
    struct Crossing {
        int x;
        int winding;
    };
    std::vector<Crossing> crossings;
    for (int row = 0; row < height; ++row) {
        crossings.clear();
        for (const Edge& edge : edges) {
            if (row < edge.first || row > edge.last) continue;
            // Crossings outside the mask are moved to its sides, not dropped, so that the winding
            // stays right and no span leaves the row.
            const long long x = std::clamp(edge.x + edge.slope * (row - edge.first), left, right);
            crossings.push_back({int(x >> 16), edge.winding});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        int winding = 0;
        for (std::size_t i = 0; i < crossings.size(); ++i) {
            winding += crossings[i].winding;
            // A winding of 2, where outlines overlap, still fills; an inner contour running the
            // other way brings it to 0 and leaves a hole.
            if (winding == 0 || i + 1 == crossings.size()) continue;
            for (int x = crossings[i].x; x < crossings[i + 1].x; ++x)
                mask[std::size_t(row) * width + x] = 1;
        }
    }
    return mask;
}
