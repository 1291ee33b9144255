// The small records that pass pictures and areas between the Windows-named
// layer and the host: rectangles in pixels and RGB pictures in memory.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

struct HostSize {
    int width = 0;
    int height = 0;
    bool operator==(const HostSize&) const = default;
};

// How far something reaches out beyond a rectangle on each side.
struct HostMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool IsNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    bool operator==(const HostMargins&) const = default;
};

// A rectangle of pixels: x, y is its top-left pixel. A negative width or
// height stands for the rectangle that reaches that far left or up.
struct HostRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    HostSize Size() const { return {width, height}; }
    int Right() const { return x + width; }    // one past the last column
    int Bottom() const { return y + height; }  // one past the last row
    // The same pixels with a positive width and height.
    HostRect Normalized() const {
        HostRect r = *this;
        if (r.width < 0) r = {r.x + r.width, r.y, -r.width, r.height};
        if (r.height < 0) r = {r.x, r.y + r.height, r.width, -r.height};
        return r;
    }
    // The pixels both rectangles cover (after normalising); empty when none.
    HostRect Intersected(const HostRect& other) const {
        if (width == 0 || height == 0 || other.width == 0 || other.height == 0) return {};
        const HostRect a = Normalized(), b = other.Normalized();
        const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
        const int right = std::min(a.Right(), b.Right()), bottom = std::min(a.Bottom(), b.Bottom());
        if (right <= left || bottom <= top) return {};
        return {left, top, right - left, bottom - top};
    }
    bool operator==(const HostRect&) const = default;
};

// Opaque RGB colour 0xFFRRGGBB, the pixel of a `HostImage`.
constexpr std::uint32_t HostRgb(int r, int g, int b) {
    return 0xFF000000u | (std::uint32_t(r & 0xFF) << 16) | (std::uint32_t(g & 0xFF) << 8) |
           std::uint32_t(b & 0xFF);
}

// An RGB picture in memory: rows top to bottom, width pixels each, no padding.
struct HostImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    HostImage() = default;
    HostImage(int w, int h, std::uint32_t fill = HostRgb(0, 0, 0))
        : width(std::max(w, 0)),
          height(std::max(h, 0)),
          pixels(std::size_t(width) * std::size_t(height), fill) {}

    bool IsNull() const { return width == 0 || height == 0; }
    HostSize Size() const { return {width, height}; }
    HostRect Rect() const { return {0, 0, width, height}; }
    std::uint32_t* Row(int y) { return pixels.data() + std::size_t(y) * std::size_t(width); }
    const std::uint32_t* Row(int y) const {
        return pixels.data() + std::size_t(y) * std::size_t(width);
    }
    std::uint32_t Pixel(int x, int y) const { return Row(y)[x]; }
    void Fill(std::uint32_t colour) { std::fill(pixels.begin(), pixels.end(), colour); }
    // Makes the picture width x height (a negative size counts as 0): the
    // pixels both sizes cover keep their places, new area is black.
    void Resize(int w, int h) {
        HostImage resized(w, h);
        if (resized.Size() == Size()) return;
        const int keptWidth = std::min(width, resized.width);
        for (int y = 0; y < std::min(height, resized.height); ++y)
            std::copy_n(Row(y), keptWidth, resized.Row(y));
        *this = std::move(resized);
    }
    // Paints area (clipped to the picture) with colour; the part painted.
    HostRect FillRect(const HostRect& area, std::uint32_t colour) {
        const HostRect clipped = area.Intersected(Rect());
        for (int row = clipped.y; row < clipped.Bottom(); ++row)
            std::fill_n(Row(row) + clipped.x, clipped.width, colour);
        return clipped;
    }
};
