#include "tools/quil-render/video_file_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "tools/quil-render/enlarged_rows.h"
#include "tools/quil-render/video_quality.h"

namespace {

// Frames taller than standard definition are converted with BT.709's
// coefficients, smaller ones with BT.601's, as players assume for untagged
// video of those sizes.
constexpr int kLargestStandardHeight = 576;

// More encoder threads than this gain little on frames of this size.
constexpr unsigned kMaxThreads = 8;

// The container, the encoder and how the encoder is asked to work.
struct VideoKind {
    const char* container;
    const char* encoder;
    AVPixelFormat pixels;
    std::vector<std::pair<const char*, std::string>> settings;
};

VideoKind KindOf(FrameFormat format) {
    switch (format) {
        case FrameFormat::Mp4:
            return {"mp4",
                    "libx264",
                    AV_PIX_FMT_YUV420P,
                    {{"preset", "fast"}, {"profile", "high"}, {"crf", std::to_string(kH264Crf)}}};
        case FrameFormat::Webm:
            // libvpx's real-time speed 6 codes these flat, low-resolution
            // pictures about three times faster than its good-quality speed
            // 4, within a fraction of a decibel of its quality; rows of
            // blocks and two columns of tiles (as wide as a 640-pixel frame
            // allows) keep the threads busy.
            return {"webm",
                    "libvpx-vp9",
                    AV_PIX_FMT_YUV420P,
                    {{"crf", std::to_string(kVp9Crf)},
                     {"deadline", "realtime"},
                     {"cpu-used", "6"},
                     {"row-mt", "1"},
                     {"tile-columns", "1"}}};
        default:
            // The picture's own RGB, in the byte order of a 32-bit Qt colour.
            // Golomb-Rice coding is the fastest of FFV1's coders.
            return {"matroska", "ffv1", AV_PIX_FMT_0RGB32, {{"coder", "rice"}}};
    }
}

void FreeFormat(AVFormatContext** context) {
    if ((*context)->pb != nullptr) avio_closep(&(*context)->pb);
    avformat_free_context(*context);
}

class VideoFileWriter : public FrameWriter {
public:
    explicit VideoFileWriter(const RenderOptions& options)
        : m_path(options.out),
          m_scaleX(options.ScaleX()),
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
    bool Open(const RenderOptions& options, std::string* error) {
        const VideoKind kind = KindOf(options.format);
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
        // The name is always a file here, never another of FFmpeg's protocols.
        if (avio_open(&m_format->pb, ("file:" + m_path).c_str(), AVIO_FLAG_WRITE) < 0) {
            *error = "cannot write " + options.out;
            return false;
        }
        m_created = true;
        if (avformat_write_header(m_format, nullptr) < 0) {
            Abandon();
            *error = "cannot write " + options.out;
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
        return avcodec_send_frame(m_encoder, picture) >= 0 && WritePackets();
    }

    bool Finish() override {
        return avcodec_send_frame(m_encoder, nullptr) >= 0 && WritePackets() &&
               av_write_trailer(m_format) >= 0 && avio_closep(&m_format->pb) >= 0;
    }

    void Abandon() override {
        if (!m_created) return;
        avio_closep(&m_format->pb);
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
        m_created = false;
    }

    std::string Written() const override { return m_path; }

private:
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
        } else if (!SetUpConversion()) {
            return false;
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
        m_encoder->color_primaries = highDefinition ? AVCOL_PRI_BT709 : AVCOL_PRI_SMPTE170M;
        m_encoder->color_trc = highDefinition ? AVCOL_TRC_BT709 : AVCOL_TRC_SMPTE170M;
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
            if (result < 0) return false;
            av_packet_rescale_ts(m_packet, m_encoder->time_base, m_stream->time_base);
            m_packet->stream_index = m_stream->index;
            if (av_interleaved_write_frame(m_format, m_packet) < 0) return false;
        }
    }

    std::string m_path;
    int m_scaleX;
    int m_scaleY;
    int m_width;
    int m_height;
    bool m_created = false;  // the file exists and is ours to remove
    std::int64_t m_frames = 0;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_encoder = nullptr;
    AVStream* m_stream = nullptr;
    SwsContext* m_converter = nullptr;
    AVFrame* m_rgb = nullptr;
    AVFrame* m_yuv = nullptr;
    AVPacket* m_packet = nullptr;
};

}  // namespace

std::unique_ptr<FrameWriter> OpenVideoFileWriter(const RenderOptions& options, std::string* error) {
    // The encoders' reports of their settings and statistics are no news to
    // the user; errors still show.
    av_log_set_level(AV_LOG_ERROR);
    auto writer = std::make_unique<VideoFileWriter>(options);
    if (!writer->Open(options, error)) return nullptr;
    return writer;
}
