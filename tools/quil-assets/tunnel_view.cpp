/*
 * Renders two still frames of the tunnel side by side from the palette and map files in an asset
 * folder, using the program's own loading, decoding and rendering routines. WriteTunnelView loads
 * both files first and stops with a message if either fails. It then builds the depth table and a
 * striped texture, and renders once with a flat profile and once with a wavy one, so the frames
 * differ only in the profile.
 */
#include "tools/quil-assets/tunnel_view.h"

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "display/screen_manager.h"
#include "gfx/bmp_image.h"
#include "gfx/sine_table.h"
#include "platform/win/file.h"
#include "scenes/screen_map.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kShownWidth = 640;  // 320 x 200 on a 4:3 screen
constexpr int kShownHeight = 480;
constexpr int kGap = 16;

// The main scene's palette as its disc texture builds it from NELPAL.BMP.
bool LoadMainPalette(const std::string& path, PALETTEENTRY* palette) {
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead)) return false;
    std::array<std::uint8_t, 768> triples{};
    BmpImage image;
    image.palette = triples.data();
    if (image.Load(file) != 0) return false;
    // Compaction can move colours to other entries, so it has to finish before PlacePalette reads
    // the triples.
    CompactColours(image, image.Width() * image.Height() * image.CellCount());
    image.palette = nullptr;
    theScreenManager.PlacePalette(palette, triples.data(), 0, 256);
    return true;
}

bool LoadMap(const std::string& path, std::vector<std::uint8_t>& map) {
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead)) return false;
    std::vector<std::uint8_t> coded(kScreenMapCodedBytes);
    // A file shorter than the coded map counts as a failure, so DecodeScreenMap is not run on a
    // partly filled buffer.
    if (file.Read(coded.data(), UINT(coded.size())) != coded.size()) return false;
    map.resize(kScreenMapBytes);
    DecodeScreenMap(coded.data(), map.data());
    return true;
}

// The texture as the main scene paints it before any disc is stamped.
std::vector<std::uint8_t> StripeTexture() {
    std::vector<std::uint8_t> texture(256 * 256);
    for (int r = 0; r < 256; ++r) {
        // Gives slanted bands in entries 10..25, moving on one entry per row or per four columns:
        // r = 3, c = 52 gives 10 + 16 % 16 = 10. Both 256 rows and 256 / 4 steps are multiples of
        // 16, so the pattern meets itself at the edges.
        for (int c = 0; c < 256; ++c) texture[r * 256 + c] = std::uint8_t(10 + (r + c / 4) % 16);
    }
    return texture;
}

QImage RenderFrame(const std::vector<std::uint8_t>& map,
                   const std::vector<std::uint8_t>& depthTable,
                   const std::array<std::int32_t, 256>& profile,
                   const std::vector<std::uint8_t>& texture, const PALETTEENTRY* palette) {
    std::vector<std::uint8_t> frame(kWidth * kHeight);
    RenderScreenMap(frame.data(), map.data(), depthTable.data(), profile.data(), 0, texture.data(),
                    kWidth * kHeight);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const PALETTEENTRY& colour = palette[frame[y * kWidth + x]];
            image.setPixel(x, y, qRgb(colour.peRed, colour.peGreen, colour.peBlue));
        }
    }
    // Doubling the width and stretching the height 2.4 times makes each pixel 1.2 times as tall as
    // wide, the shape the map's distances assume.
    return image.scaled(kShownWidth, kShownHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Copies without clipping, so the frame has to fit into the picture from column left on.
void Place(QImage& picture, const QImage& frame, int left) {
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) picture.setPixel(left + x, y, frame.pixel(x, y));
    }
}

}  // namespace

bool WriteTunnelView(const std::string& assetDir, const std::string& path, std::string& error) {
    PALETTEENTRY palette[256] = {};
    const std::string palettePath = assetDir + "/DAT/NELPAL.BMP";
    if (!LoadMainPalette(palettePath, palette)) {
        error = palettePath + ": cannot be loaded";
        return false;
    }
    std::vector<std::uint8_t> map;
    const std::string mapPath = assetDir + "/DAT/NELSCRN.MAP";
    if (!LoadMap(mapPath, map)) {
        error = mapPath + ": cannot be read whole";
        return false;
    }
    std::vector<std::uint8_t> depthTable(kDepthTableBytes);
    BuildDepthTable(depthTable.data());
    const auto texture = StripeTexture();

    // A constant 128 is also the middle value of the wavy profile below, which makes this frame
    // the undistorted one to compare with.
    std::array<std::int32_t, 256> flat;
    flat.fill(128);
    // Four sine periods around the tunnel at full amplitude.
    std::array<std::int32_t, 256> fourLobes;
    // The index wraps at every 64th i, which gives the four periods. The shift divides by 4096, so
    // a table entry of 2048 becomes 64 + 128 = 192.
    for (int i = 0; i < 256; ++i) fourLobes[i] = ((SineTable[(4 * i) % 256] * 128) >> 12) + 128;

    QImage picture(2 * kShownWidth + kGap, kShownHeight, QImage::Format_RGB32);
    picture.fill(qRgb(40, 40, 44));
    Place(picture, RenderFrame(map, depthTable, flat, texture, palette), 0);
    Place(picture, RenderFrame(map, depthTable, fourLobes, texture, palette), kShownWidth + kGap);
    if (!picture.save(QString::fromStdString(path), "PNG")) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}
