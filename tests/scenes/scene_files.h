// Data files for the main scene's tests: an 8-bit palette picture and a
// coded screen map, written into a DAT folder of a temporary directory that
// is the current directory while the object lives.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace scene_files {

inline void PutLe(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = std::uint8_t(value >> (8 * i));
}

// An uncompressed 8-bit BMP; pixels top row first, triples red first.
inline std::vector<std::uint8_t> MakeBmp8(int width, int height,
                                          const std::vector<std::uint8_t>& pixels,
                                          const std::vector<std::uint8_t>& triples) {
    const int stride = (width + 3) / 4 * 4;
    const std::size_t pixelOffset = 14 + 40 + 1024;
    std::vector<std::uint8_t> bmp(pixelOffset + std::size_t(stride) * height);
    bmp[0] = 'B';
    bmp[1] = 'M';
    PutLe(bmp, 2, std::uint32_t(bmp.size()), 4);
    PutLe(bmp, 10, std::uint32_t(pixelOffset), 4);
    PutLe(bmp, 14, 40, 4);
    PutLe(bmp, 18, std::uint32_t(width), 4);
    PutLe(bmp, 22, std::uint32_t(height), 4);
    PutLe(bmp, 26, 1, 2);
    PutLe(bmp, 28, 8, 2);
    PutLe(bmp, 34, std::uint32_t(stride * height), 4);
    PutLe(bmp, 46, 256, 4);
    for (int i = 0; i < 256; ++i) {
        bmp[54 + 4 * i] = triples[3 * i + 2];
        bmp[54 + 4 * i + 1] = triples[3 * i + 1];
        bmp[54 + 4 * i + 2] = triples[3 * i];
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bmp[pixelOffset + std::size_t(height - 1 - y) * stride + x] = pixels[y * width + x];
        }
    }
    return bmp;
}

// The colour the palette picture gives scene palette entry 10 + k.
inline std::uint8_t PictureRed(int k) { return std::uint8_t(k); }
constexpr std::uint8_t kPictureGreen = 1;
constexpr std::uint8_t kPictureBlue = 2;

// 16 x 14 pixels using the values 0..223 once each, value k in colour
// (k, 1, 2): after loading they become palette entries 10..233 in order.
inline std::vector<std::uint8_t> PalettePicture() {
    std::vector<std::uint8_t> pixels(224);
    for (int k = 0; k < 224; ++k) pixels[k] = std::uint8_t(k);
    std::vector<std::uint8_t> triples(768);
    for (int k = 0; k < 256; ++k) {
        triples[3 * k] = PictureRed(k);
        triples[3 * k + 1] = kPictureGreen;
        triples[3 * k + 2] = kPictureBlue;
    }
    return MakeBmp8(16, 14, pixels, triples);
}

// A coded map whose every entry decodes to (u, d): each row holds the pair
// once and then differences of 0.
inline std::vector<std::uint8_t> UniformMap(std::uint8_t u, std::uint8_t d) {
    std::vector<std::uint8_t> coded(64000);
    for (int row = 0; row < 100; ++row) {
        coded[row * 640] = u;
        coded[row * 640 + 1] = d;
    }
    return coded;
}

class DataFolder {
public:
    DataFolder() {
        m_previous = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quil-scene-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
        // Data files are also looked for one directory up, which stays empty.
        m_dat = m_root / "run" / "DAT";
        std::filesystem::create_directories(m_dat);
        std::filesystem::current_path(m_root / "run");
    }
    ~DataFolder() {
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_root);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(m_dat / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_TRUE(out.good()) << name;
    }
    void Remove(const std::string& name) { std::filesystem::remove(m_dat / name); }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_root;
    std::filesystem::path m_dat;
};

}  // namespace scene_files
