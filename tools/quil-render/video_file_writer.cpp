#include "tools/quil-render/video_file_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

#include "tools/quil-render/enlarged_rows.h"
#include "tools/quil-render/output_file.h"
#include "tools/quil-render/video_quality.h"

namespace {

// Frames taller than standard definition are converted with BT.709's
// coefficients, smaller ones with BT.601's, as players assume for untagged
// video of those sizes. The colours are sRGB's at every size and tagged so:
// BT.709's primaries and transfer (sRGB's own primaries, and the transfer a
// player shows unchanged on a screen of its kind), so that a player that
// manages colour shows the palette as it is.
constexpr int kLargestStandardHeight = 576;

// Video sites ask for a key frame at least every two seconds.
constexpr int kKeyFrameSeconds = 2;

// More encoder threads than this gain little on frames of this size.
constexpr unsigned kMaxThreads = 8;

// The container, the encoder and how the encoder is asked to work.
struct VideoKind {
    const char* container;
    const char* encoder;
    AVPixelFormat pixels;
    std::vector<std::pair<const char*, std::string>> settings;
    // The container's own settings.
    std::vector<std::pair<const char*, const char*>> containerSettings;
    // Why the container cannot be written into a pipe, or null when it can.
    const char* needsSeekableOutput;
};

// The picture's own RGB, in the byte order of a 32-bit Qt colour.
// Golomb-Rice coding is the fastest of FFV1's coders.
const VideoKind kMatroska{"matroska", "ffv1", AV_PIX_FMT_0RGB32, {{"coder", "rice"}}, {}, nullptr};

const VideoKind kMp4{"mp4",
                     "libx264",
                     AV_PIX_FMT_YUV420P,
                     {{"preset", "fast"}, {"profile", "high"}, {"crf", std::to_string(kH264Crf)}},
                     // The index before the frames, so that playing starts before the whole
                     // file has arrived.
                     {{"movflags", "+faststart"}},
                     // MP4 writes its index where it began, once the frames are known.
                     "MP4 needs a file it can go back into, not a pipe"};

// libvpx's real-time speed 6 codes these flat, low-resolution pictures about
// three times faster than its good-quality speed 4, within a fraction of a
// decibel of its quality; rows of blocks and two columns of tiles (as wide as
// a 640-pixel frame allows) keep the threads busy.
const VideoKind kWebm{"webm",
                      "libvpx-vp9",
                      AV_PIX_FMT_YUV420P,
                      {{"crf", std::to_string(kVp9Crf)},
                       {"deadline", "realtime"},
                       {"cpu-used", "6"},
                       {"row-mt", "1"},
                       {"tile-columns", "1"}},
                      {},
                      nullptr};

// FFmpeg's writes in pieces of this size, as its own file output makes them.
constexpr int kIoBufferBytes = 32768;

// Matroska's elements of the display size.
constexpr unsigned kDisplayWidthId = 0x54B0;
constexpr unsigned kDisplayHeightId = 0x54BA;

// An unsigned Matroska element as FFmpeg's muxer writes it: the two-byte id,
// a one-byte size and the value in as few bytes as it takes.
void AppendElement(std::vector<std::uint8_t>& bytes, unsigned id, std::int64_t value) {
    int length = 1;
    while (length < 8 && (std::uint64_t(value) >> (8 * length)) != 0) ++length;
    bytes.insert(bytes.end(),
                 {std::uint8_t(id >> 8), std::uint8_t(id), std::uint8_t(0x80 | length)});
    for (int i = length - 1; i >= 0; --i)
        bytes.push_back(std::uint8_t(std::uint64_t(value) >> (8 * i)));
}

// WebM states the display size in whole pixels, and FFmpeg's muxer writes
// the coded height with the width rounded: 533 x 400 for a 4:3 picture of
// 400 rows. Written instead is a size of exactly the picture's shape, the
// largest that takes as many bytes (532 x 399). Both empty when the
// muxer's size is exact or it writes none.
struct DisplaySizeFix {
    std::vector<std::uint8_t> rounded;
    std::vector<std::uint8_t> exact;
};

DisplaySizeFix WebmDisplaySizeFix(int width, int height, std::pair<int, int> sampleAspect) {
    const auto [aspectX, aspectY] = sampleAspect;
    const std::int64_t roundedWidth = av_rescale(width, aspectX, aspectY);
    if (roundedWidth == width) return {};
    AVRational shape;
    av_reduce(&shape.num, &shape.den, std::int64_t(width) * aspectX, std::int64_t(height) * aspectY,
              INT_MAX);
    const std::int64_t times = height / shape.den;
    DisplaySizeFix fix;
    AppendElement(fix.rounded, kDisplayWidthId, roundedWidth);
    AppendElement(fix.rounded, kDisplayHeightId, height);
    AppendElement(fix.exact, kDisplayWidthId, times * shape.num);
    AppendElement(fix.exact, kDisplayHeightId, times * shape.den);
    if (times == 0 || fix.rounded.size() != fix.exact.size() || fix.rounded == fix.exact) return {};
    return fix;
}

// Where FFmpeg's writes go: the output file, with the display size fixed
// in the track header on the way.
struct MuxerOutput {
    OutputFile* file;
    DisplaySizeFix displaySize;
};

// FFmpeg writes through the output file: the bytes in order, and in a file
// also back to fill in sizes and the index.
int WriteToOutput(void* opaque, std::uint8_t* bytes, int count) {
    auto* output = static_cast<MuxerOutput*>(opaque);
    const std::vector<std::uint8_t>& rounded = output->displaySize.rounded;
    if (!rounded.empty()) {
        std::uint8_t* const end = bytes + count;
        std::uint8_t* const found = std::search(bytes, end, rounded.begin(), rounded.end());
        if (found != end)
            std::copy(output->displaySize.exact.begin(), output->displaySize.exact.end(), found);
    }
    if (output->file->Write(bytes, std::size_t(count))) return count;
    return AVERROR(errno);
}

std::int64_t SeekInOutput(void* opaque, std::int64_t offset, int whence) {
    OutputFile* output = static_cast<MuxerOutput*>(opaque)->file;
    if (whence & AVSEEK_SIZE) return output->Size();
    const std::int64_t position = output->Seek(offset, whence & ~AVSEEK_FORCE);
    return position >= 0 ? position : AVERROR(errno);
}

// What the container reads back of its output: MP4 moves its index before
// the frames once they are written, through an output of its own opening.
struct OutputReadBack {
    OutputFile* output;
    std::int64_t position = 0;
};

int ReadFromOutput(void* opaque, std::uint8_t* bytes, int count) {
    auto* back = static_cast<OutputReadBack*>(opaque);
    const std::int64_t read = back->output->ReadAt(back->position, bytes, std::size_t(count));
    if (read < 0) return AVERROR(errno);
    if (read == 0) return AVERROR_EOF;
    back->position += read;
    return int(read);
}

std::int64_t SeekInReadBack(void* opaque, std::int64_t offset, int whence) {
    auto* back = static_cast<OutputReadBack*>(opaque);
    const std::int64_t size = back->output->Size();
    if (whence & AVSEEK_SIZE) return size;
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET:
            back->position = offset;
            break;
        case SEEK_CUR:
            back->position += offset;
            break;
        case SEEK_END:
            back->position = size + offset;
            break;
        default:
            return AVERROR(EINVAL);
    }
    return back->position;
}

// The container's request to open a file: only the output, for reading.
int OpenReadBack(AVFormatContext* format, AVIOContext** io, const char*, int flags,
                 AVDictionary**) {
    if (flags & AVIO_FLAG_WRITE) return AVERROR(EPERM);
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
    if (buffer == nullptr) return AVERROR(ENOMEM);
    auto* back = new OutputReadBack{static_cast<OutputFile*>(format->opaque)};
    *io = avio_alloc_context(buffer, kIoBufferBytes, 0, back, ReadFromOutput, nullptr,
                             SeekInReadBack);
    if (*io != nullptr) return 0;
    delete back;
    av_free(buffer);
    return AVERROR(ENOMEM);
}

int CloseReadBack(AVFormatContext*, AVIOContext* io) {
    delete static_cast<OutputReadBack*>(io->opaque);
    av_freep(&io->buffer);
    avio_context_free(&io);
    return 0;
}

void FreeFormat(AVFormatContext** context) {
    if (AVIOContext* io = (*context)->pb) {
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
    avformat_free_context(*context);
}

class VideoFileWriter : public FrameWriter {
public:
    explicit VideoFileWriter(const RenderOptions& options)
        : m_scaleX(options.ScaleX()),
          m_scaleY(options.ScaleY()),
          m_width(kFrameWidth * m_scaleX),
          m_height(kFrameHeight * m_scaleY) {}

    ~VideoFileWriter() override {
        sws_freeContext(m_converter);
        if (m_format) FreeFormat(&m_format);
        avcodec_free_context(&m_encoder);
        av_frame_free(&m_rgb);
        av_frame_free(&m_yuv);
        av_packet_free(&m_packet);
    }

    VideoFileWriter(const VideoFileWriter&) = delete;
    VideoFileWriter& operator=(const VideoFileWriter&) = delete;

    // Sets up the encoder, then creates the file and writes its header.
    bool Open(const RenderOptions& options, const VideoKind& kind, std::string* error) {
        const AVCodec* codec = avcodec_find_encoder_by_name(kind.encoder);
        if (codec == nullptr) {
            *error = std::string("cannot encode ") + options.out + ": FFmpeg has no " +
                     kind.encoder + " encoder";
            return false;
        }
        avformat_alloc_output_context2(&m_format, nullptr, kind.container, nullptr);
        m_encoder = avcodec_alloc_context3(codec);
        m_packet = av_packet_alloc();
        if (m_format == nullptr || m_encoder == nullptr || m_packet == nullptr ||
            !AllocateFrames(kind.pixels) || !OpenEncoder(options, kind, codec)) {
            *error = std::string("cannot encode ") + options.out + " with " + kind.encoder;
            return false;
        }
        if (options.format == FrameFormat::Webm)
            m_muxerOutput.displaySize =
                WebmDisplaySizeFix(m_width, m_height, options.SampleAspect());
        bool opened = m_output.Open(options.out);
        if (opened && !m_output.Seekable() && kind.needsSeekableOutput != nullptr) {
            m_output.SetReason(kind.needsSeekableOutput);
            opened = false;
        }
        AVDictionary* containerSettings = nullptr;
        for (const auto& [name, value] : kind.containerSettings)
            av_dict_set(&containerSettings, name, value, 0);
        const bool started =
            opened && AttachOutput() && Check(avformat_write_header(m_format, &containerSettings));
        av_dict_free(&containerSettings);
        if (!started) {
            *error = "cannot write " + m_output.Error();
            Abandon();
            return false;
        }
        return true;
    }

    bool Write(const CapturedFrame& frame) override {
        if (av_frame_make_writable(m_rgb) < 0) return false;
        const std::array<QRgb, 256> colours = RgbColours(frame);
        EnlargeFrame(frame, colours.data(), m_scaleX, m_scaleY, m_rgb->data[0], m_rgb->linesize[0]);
        AVFrame* picture = m_rgb;
        if (m_converter != nullptr) {
            if (av_frame_make_writable(m_yuv) < 0) return false;
            sws_scale(m_converter, m_rgb->data, m_rgb->linesize, 0, m_height, m_yuv->data,
                      m_yuv->linesize);
            picture = m_yuv;
        }
        picture->pts = m_frames++;
        return Check(avcodec_send_frame(m_encoder, picture)) && WritePackets();
    }

    bool Finish() override {
        if (!Check(avcodec_send_frame(m_encoder, nullptr)) || !WritePackets() ||
            !Check(av_write_trailer(m_format)))
            return false;
        avio_flush(m_format->pb);
        return Check(m_format->pb->error) && m_output.Commit();
    }

    void Abandon() override { m_output.Abandon(); }

    std::string Written() const override { return m_output.Name(); }

    std::string Error() const override { return m_output.Error(); }

private:
    // False for an FFmpeg error, which becomes the reason unless the output
    // has one of its own.
    bool Check(int result) {
        if (result >= 0) return true;
        char reason[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(result, reason, sizeof reason);
        m_output.SetReason(reason);
        return false;
    }

    // The muxer writes into the output file; only a file can be gone back
    // into, which MP4 needs for its index.
    bool AttachOutput() {
        auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
        if (buffer == nullptr) return Check(AVERROR(ENOMEM));
        m_format->pb =
            avio_alloc_context(buffer, kIoBufferBytes, 1, &m_muxerOutput, nullptr, WriteToOutput,
                               m_output.Seekable() ? SeekInOutput : nullptr);
        if (m_format->pb == nullptr) {
            av_free(buffer);
            return Check(AVERROR(ENOMEM));
        }
        m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
        m_format->opaque = &m_output;
        m_format->io_open = OpenReadBack;
        m_format->io_close2 = CloseReadBack;
        return true;
    }

    bool AllocateFrames(AVPixelFormat pixels) {
        m_rgb = av_frame_alloc();
        if (m_rgb == nullptr) return false;
        m_rgb->format = AV_PIX_FMT_0RGB32;
        m_rgb->width = m_width;
        m_rgb->height = m_height;
        if (av_frame_get_buffer(m_rgb, 0) < 0) return false;
        if (pixels == AV_PIX_FMT_0RGB32) return true;
        m_yuv = av_frame_alloc();
        if (m_yuv == nullptr) return false;
        m_yuv->format = pixels;
        m_yuv->width = m_width;
        m_yuv->height = m_height;
        return av_frame_get_buffer(m_yuv, 0) >= 0;
    }

    bool OpenEncoder(const RenderOptions& options, const VideoKind& kind, const AVCodec* codec) {
        const auto [aspectX, aspectY] = options.SampleAspect();
        m_encoder->width = m_width;
        m_encoder->height = m_height;
        m_encoder->pix_fmt = kind.pixels;
        m_encoder->time_base = {int(options.fps.denominator), int(options.fps.numerator)};
        m_encoder->framerate = {int(options.fps.numerator), int(options.fps.denominator)};
        m_encoder->sample_aspect_ratio = {aspectX, aspectY};
        // The encoders' own threads; FFV1 runs one slice on each.
        m_encoder->thread_count = int(std::min(std::thread::hardware_concurrency(), kMaxThreads));
        if (kind.pixels == AV_PIX_FMT_0RGB32) {
            // FFV1 version 3 codes slices of the picture on threads of their own.
            m_encoder->level = 3;
            m_encoder->slices = 16;
            m_encoder->thread_type = FF_THREAD_SLICE;
        } else {
            if (!SetUpConversion()) return false;
            m_encoder->gop_size = std::max(
                1, int(std::lround(double(kKeyFrameSeconds) * double(options.fps.numerator) /
                                   double(options.fps.denominator))));
        }
        if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
            m_encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        for (const auto& [name, value] : kind.settings)
            if (av_opt_set(m_encoder->priv_data, name, value.c_str(), 0) < 0) return false;
        if (avcodec_open2(m_encoder, codec, nullptr) < 0) return false;
        m_stream = avformat_new_stream(m_format, nullptr);
        if (m_stream == nullptr ||
            avcodec_parameters_from_context(m_stream->codecpar, m_encoder) < 0)
            return false;
        m_stream->time_base = m_encoder->time_base;
        m_stream->avg_frame_rate = m_encoder->framerate;
        m_stream->sample_aspect_ratio = m_encoder->sample_aspect_ratio;
        return true;
    }

    // Full-range RGB to studio-range YCbCr with the coefficients the
    // encoder's colour tags name; colour is averaged over 2 x 2 pixels.
    bool SetUpConversion() {
        const bool highDefinition = m_height > kLargestStandardHeight;
        m_encoder->color_primaries = AVCOL_PRI_BT709;
        m_encoder->color_trc = AVCOL_TRC_BT709;
        m_encoder->colorspace = highDefinition ? AVCOL_SPC_BT709 : AVCOL_SPC_SMPTE170M;
        m_encoder->color_range = AVCOL_RANGE_MPEG;
        m_converter = sws_getContext(m_width, m_height, AV_PIX_FMT_0RGB32, m_width, m_height,
                                     m_encoder->pix_fmt, SWS_BILINEAR | SWS_ACCURATE_RND, nullptr,
                                     nullptr, nullptr);
        if (m_converter == nullptr) return false;
        const int* coefficients =
            sws_getCoefficients(highDefinition ? SWS_CS_ITU709 : SWS_CS_ITU601);
        return sws_setColorspaceDetails(m_converter, coefficients, 1, coefficients, 0, 0, 1 << 16,
                                        1 << 16) >= 0;
    }

    // Hands every packet the encoder has ready to the file.
    bool WritePackets() {
        for (;;) {
            const int result = avcodec_receive_packet(m_encoder, m_packet);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
            if (!Check(result)) return false;
            av_packet_rescale_ts(m_packet, m_encoder->time_base, m_stream->time_base);
            m_packet->stream_index = m_stream->index;
            if (!Check(av_interleaved_write_frame(m_format, m_packet))) return false;
        }
    }

    OutputFile m_output;
    MuxerOutput m_muxerOutput{&m_output, {}};
    int m_scaleX;
    int m_scaleY;
    int m_width;
    int m_height;
    std::int64_t m_frames = 0;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_encoder = nullptr;
    AVStream* m_stream = nullptr;
    SwsContext* m_converter = nullptr;
    AVFrame* m_rgb = nullptr;
    AVFrame* m_yuv = nullptr;
    AVPacket* m_packet = nullptr;
};

// The writer of the options' file in the kind's container and encoding.
std::unique_ptr<FrameWriter> OpenVideoFileWriter(const RenderOptions& options,
                                                 const VideoKind& kind, std::string* error) {
    // The encoders' reports of their settings and statistics are no news to
    // the user; errors still show.
    av_log_set_level(AV_LOG_ERROR);
    auto writer = std::make_unique<VideoFileWriter>(options);
    if (!writer->Open(options, kind, error)) return nullptr;
    return writer;
}

}  // namespace

std::unique_ptr<FrameWriter> OpenMatroskaWriter(const RenderOptions& options, std::string* error) {
    return OpenVideoFileWriter(options, kMatroska, error);
}

std::unique_ptr<FrameWriter> OpenMp4Writer(const RenderOptions& options, std::string* error) {
    return OpenVideoFileWriter(options, kMp4, error);
}

std::unique_ptr<FrameWriter> OpenWebmWriter(const RenderOptions& options, std::string* error) {
    return OpenVideoFileWriter(options, kWebm, error);
}
