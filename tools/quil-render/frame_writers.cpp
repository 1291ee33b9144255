#include "tools/quil-render/frame_writers.h"

#include <QString>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// The frames numbered from 0 into the names of the pattern.
class PngFrameWriter : public FrameWriter {
public:
    PngFrameWriter(FrameNamePattern names, int scale) : m_names(std::move(names)), m_scale(scale) {}

    bool Write(const CapturedFrame& frame) override {
        const QString path = QString::fromStdString(m_names.NameOf(m_count++));
        return RgbImage(frame, m_scale).save(path, "PNG");
    }

    bool Finish() override { return true; }

private:
    FrameNamePattern m_names;
    int m_scale;
    int m_count = 0;
};

class StreamFrameWriter : public FrameWriter {
public:
    bool Open(const std::string& out) {
        m_file.open(out, std::ios::binary | std::ios::trunc);
        return bool(m_file);
    }

    bool Finish() override {
        m_file.flush();
        return bool(m_file);
    }

protected:
    bool Put(const void* bytes, std::size_t count) {
        m_file.write(static_cast<const char*>(bytes), std::streamsize(count));
        return bool(m_file);
    }

private:
    std::ofstream m_file;
};
class RawFrameWriter : public StreamFrameWriter {
public:
    bool Write(const CapturedFrame& frame) override {
        return Put(frame.indices.data(), frame.indices.size()) &&
               Put(frame.palette.data(), frame.palette.size());
    }
};

// Studio-range BT.601 colour of an 8-bit RGB triple.
struct YCbCr {
    std::uint8_t y, cb, cr;
};

std::uint8_t Clamp8(double value) {
    return std::uint8_t(std::lround(std::fmin(255.0, std::fmax(0.0, value))));
}

YCbCr ToYCbCr(int r, int g, int b) {
    return {Clamp8(16.0 + (65.481 * r + 128.553 * g + 24.966 * b) / 255.0),
            Clamp8(128.0 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255.0),
            Clamp8(128.0 + (112.0 * r - 93.786 * g - 18.214 * b) / 255.0)};
}

class Y4mFrameWriter : public StreamFrameWriter {
public:
    Y4mFrameWriter(int scale, FrameRate fps)
        : m_scale(scale), m_fps(fps), m_plane(std::size_t(kFramePixels) * scale * scale) {}

    bool WriteHeader() {
        const std::string header = Y4mHeader(m_scale, m_fps);
        return Put(header.data(), header.size());
    }

    bool Write(const CapturedFrame& frame) override {
        YCbCr colours[256];
        for (int i = 0; i < 256; ++i)
            colours[i] =
                ToYCbCr(frame.palette[3 * i], frame.palette[3 * i + 1], frame.palette[3 * i + 2]);
        static constexpr char kFrameMark[] = "FRAME\n";
        if (!Put(kFrameMark, sizeof kFrameMark - 1)) return false;
        for (std::uint8_t YCbCr::*component : {&YCbCr::y, &YCbCr::cb, &YCbCr::cr}) {
            FillPlane(frame, colours, component);
            if (!Put(m_plane.data(), m_plane.size())) return false;
        }
        return true;
    }

private:
    void FillPlane(const CapturedFrame& frame, const YCbCr* colours,
                   std::uint8_t YCbCr::*component) {
        const int width = kFrameWidth * m_scale;
        std::uint8_t* out = m_plane.data();
        for (int y = 0; y < kFrameHeight * m_scale; ++y) {
            const std::uint8_t* in = frame.indices.data() + (y / m_scale) * kFrameWidth;
            for (int x = 0; x < width; ++x) *out++ = colours[in[x / m_scale]].*component;
        }
    }

    int m_scale;
    FrameRate m_fps;
    std::vector<std::uint8_t> m_plane;
};

}  // namespace

std::string Y4mHeader(int scale, const FrameRate& fps) {
    return "YUV4MPEG2 W" + std::to_string(kFrameWidth * scale) + " H" +
           std::to_string(kFrameHeight * scale) + " F" + std::to_string(fps.numerator) + ":" +
           std::to_string(fps.denominator) + " Ip A1:1 C444\n";
}

std::unique_ptr<FrameWriter> OpenFrameWriter(const RenderOptions& options, std::string* error) {
    switch (options.format) {
        case FrameFormat::Png: {
            // The folder of the names must exist; the files are made per frame.
            const std::filesystem::path first(options.pngNames.NameOf(0));
            const std::filesystem::path folder =
                first.has_parent_path() ? first.parent_path() : std::filesystem::path(".");
            std::error_code code;
            if (!std::filesystem::is_directory(folder, code)) {
                *error = "no such folder: " + folder.string();
                return nullptr;
            }
            return std::make_unique<PngFrameWriter>(options.pngNames, options.scale);
        }
        case FrameFormat::Y4m: {
            auto writer = std::make_unique<Y4mFrameWriter>(options.scale, options.fps);
            if (!writer->Open(options.out) || !writer->WriteHeader()) break;
            return writer;
        }
        case FrameFormat::Raw: {
            auto writer = std::make_unique<RawFrameWriter>();
            if (!writer->Open(options.out)) break;
            return writer;
        }
    }
    *error = "cannot write " + options.out;
    return nullptr;
}
