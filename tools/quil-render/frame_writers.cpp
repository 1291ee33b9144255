#include "tools/quil-render/frame_writers.h"

#include <fcntl.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/quil-render/coded_frame_writer.h"
#include "tools/quil-render/enlarged_rows.h"
#include "tools/quil-render/output_file.h"

namespace {

// Qt's PNG quality 85 is zlib's compression level 1: the fastest that still
// compresses, a few per cent larger than the default.
constexpr int kPngQuality = 85;

// PNG frames state their pixel shape in pHYs: 96 dots an inch down, and
// across as many more as the pixel is narrower.
constexpr int kPngDotsPerMeterDown = 3780;

// The frames numbered from 0 into the names of the pattern, as 8-bit
// palette PNGs with the frame's own palette; each file appears whole.
class PngFrameWriter : public CodedFrameWriter {
public:
    PngFrameWriter(FrameNamePattern names, const RenderOptions& options)
        : m_names(std::move(names)),
          m_scaleX(options.ScaleX()),
          m_scaleY(options.ScaleY()),
          m_sampleAspect(options.SampleAspect()) {}

    // The frame's file written and on the disk, still without its name.
    std::unique_ptr<CodedFrame> Code(const CapturedFrame& frame, int number) const override {
        auto coded = std::make_unique<PngFile>();
        const QByteArray bytes = Picture(frame);
        if (!coded->file.OpenOneOfMany(m_names.NameOf(number))) return coded;
        if (bytes.isEmpty()) {
            coded->file.SetReason("the picture could not be coded");
            return coded;
        }
        coded->bSettled =
            coded->file.Write(bytes.constData(), std::size_t(bytes.size())) && coded->file.Settle();
        return coded;
    }

    bool Put(std::unique_ptr<CodedFrame> coded) override {
        auto& png = static_cast<PngFile&>(*coded);
        if (!png.bSettled || !png.file.CommitName()) return Fail(png.file);
        m_folders.insert(OutputFile::FolderOf(png.file.Name()));
        ++m_count;
        return true;
    }

    // The frames' names reach the disk together.
    bool Finish() override {
        for (const std::string& folder : m_folders)
            if (!OutputFile::SyncFolder(folder, &m_error)) return false;
        return true;
    }

    std::string Written() const override {
        return m_count == 0 ? "no PNG files"
                            : m_names.NameOf(0) + " to " + m_names.NameOf(m_count - 1);
    }

    std::string Error() const override { return m_error; }

private:
    struct PngFile : CodedFrame {
        OutputFile file;
        bool bSettled = false;  // written whole and on the disk
    };

    QByteArray Picture(const CapturedFrame& frame) const {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImage image = IndexedImage(frame, m_scaleX, m_scaleY);
        const auto [aspectX, aspectY] = m_sampleAspect;
        image.setDotsPerMeterX(kPngDotsPerMeterDown * aspectY / aspectX);
        image.setDotsPerMeterY(kPngDotsPerMeterDown);
        if (!image.save(&buffer, "PNG", kPngQuality)) return {};
        return bytes;
    }

    bool Fail(const OutputFile& file) {
        m_error = file.Error();
        return false;
    }

    FrameNamePattern m_names;
    int m_scaleX;
    int m_scaleY;
    std::pair<int, int> m_sampleAspect;  // an output pixel's width to height
    int m_count = 0;                     // the frames written whole
    std::set<std::string> m_folders;     // where they are
    std::string m_error;
};

// A stream into a file of its own, or into standard output.
class StreamFrameWriter : public FrameWriter {
public:
    bool Open(const RenderOptions& options) {
        return options.toStandardOutput ? m_output.OpenStandardOutput()
                                        : m_output.Open(options.out);
    }

    bool Finish() override { return m_output.Commit(); }

    void Abandon() override { m_output.Abandon(); }

    std::string Written() const override { return m_output.Name(); }

    std::string Error() const override { return m_output.Error(); }

protected:
    bool Put(const void* bytes, std::size_t count) { return m_output.Write(bytes, count); }

private:
    OutputFile m_output;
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

// The stream header of a Y4M video of the options' frames: progressive,
// full-resolution colour in studio range, the output pixel's shape as the
// sample aspect.
std::string Y4mHeader(const RenderOptions& options) {
    const auto [aspectX, aspectY] = options.SampleAspect();
    return "YUV4MPEG2 W" + std::to_string(kFrameWidth * options.ScaleX()) + " H" +
           std::to_string(kFrameHeight * options.ScaleY()) + " F" +
           std::to_string(options.fps.numerator) + ":" + std::to_string(options.fps.denominator) +
           " Ip A" + std::to_string(aspectX) + ":" + std::to_string(aspectY) +
           " C444 XCOLORRANGE=LIMITED\n";
}

class Y4mFrameWriter : public StreamFrameWriter {
public:
    explicit Y4mFrameWriter(const RenderOptions& options)
        : m_header(Y4mHeader(options)),
          m_scaleX(options.ScaleX()),
          m_scaleY(options.ScaleY()),
          m_plane(std::size_t(kFramePixels) * m_scaleX * m_scaleY) {}

    bool WriteHeader() { return Put(m_header.data(), m_header.size()); }

    bool Write(const CapturedFrame& frame) override {
        std::array<std::uint8_t, 256> luma, blue, red;
        for (int i = 0; i < 256; ++i) {
            const YCbCr colour =
                ToYCbCr(frame.palette[3 * i], frame.palette[3 * i + 1], frame.palette[3 * i + 2]);
            luma[i] = colour.y;
            blue[i] = colour.cb;
            red[i] = colour.cr;
        }
        static constexpr char kFrameMark[] = "FRAME\n";
        if (!Put(kFrameMark, sizeof kFrameMark - 1)) return false;
        for (const auto* colours : {&luma, &blue, &red}) {
            EnlargeFrame(frame, colours->data(), m_scaleX, m_scaleY, m_plane.data(),
                         std::ptrdiff_t(kFrameWidth) * m_scaleX);
            if (!Put(m_plane.data(), m_plane.size())) return false;
        }
        return true;
    }

private:
    std::string m_header;
    int m_scaleX;
    int m_scaleY;
    std::vector<std::uint8_t> m_plane;
};

// A stream writer that could not be opened: the reason, and nothing left on disk.
std::unique_ptr<FrameWriter> Failed(StreamFrameWriter& stream, std::string* error) {
    *error = "cannot write " + stream.Error();
    stream.Abandon();
    return nullptr;
}

}  // namespace

std::unique_ptr<FrameWriter> OpenPngWriter(const RenderOptions& options, std::string* error) {
    // The folder of the names must be there; the files are made per frame.
    const std::filesystem::path first(options.pngNames.NameOf(0));
    const std::filesystem::path folder =
        first.has_parent_path() ? first.parent_path() : std::filesystem::path(".");
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        *error = "cannot write " + folder.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    ::close(descriptor);
    return std::make_unique<PngFrameWriter>(options.pngNames, options);
}

std::unique_ptr<FrameWriter> OpenY4mWriter(const RenderOptions& options, std::string* error) {
    auto writer = std::make_unique<Y4mFrameWriter>(options);
    if (writer->Open(options) && writer->WriteHeader()) return writer;
    return Failed(*writer, error);
}

std::unique_ptr<FrameWriter> OpenRawWriter(const RenderOptions& options, std::string* error) {
    auto writer = std::make_unique<RawFrameWriter>();
    if (writer->Open(options)) return writer;
    return Failed(*writer, error);
}

std::unique_ptr<FrameWriter> OpenFrameWriter(const RenderOptions& options, std::string* error) {
    return DescriptionOf(options.format).open(options, error);
}
