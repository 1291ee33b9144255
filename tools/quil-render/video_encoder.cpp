#include "tools/quil-render/video_encoder.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>

#include "tools/quil-render/captured_frame.h"
#include "tools/quil-render/enlarged_rows.h"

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

}  // namespace

int KeyFrameInterval(const RenderOptions& options) {
    return std::max(1, int(std::lround(double(kKeyFrameSeconds) * double(options.fps.numerator) /
                                       double(options.fps.denominator))));
}

VideoEncoder::VideoEncoder(const RenderOptions& options)
    : m_scaleX(options.ScaleX()),
      m_scaleY(options.ScaleY()),
      m_width(kFrameWidth * m_scaleX),
      m_height(kFrameHeight * m_scaleY) {}

VideoEncoder::~VideoEncoder() {
    sws_freeContext(m_converter);
    avcodec_free_context(&m_encoder);
    av_frame_free(&m_rgb);
    av_frame_free(&m_yuv);
}

std::unique_ptr<VideoEncoder> VideoEncoder::Open(const RenderOptions& options,
                                                 const VideoKind& kind, bool globalHeader,
                                                 int threads, int* result) {
    std::unique_ptr<VideoEncoder> encoder(new VideoEncoder(options));
    *result = encoder->Set(options, kind, globalHeader, threads);
    if (*result < 0) return nullptr;
    return encoder;
}

int VideoEncoder::Set(const RenderOptions& options, const VideoKind& kind, bool globalHeader,
                      int threads) {
    const AVCodec* codec = avcodec_find_encoder_by_name(kind.encoder);
    if (codec == nullptr) return AVERROR_ENCODER_NOT_FOUND;
    m_encoder = avcodec_alloc_context3(codec);
    if (m_encoder == nullptr || !AllocateFrames(kind.pixels)) return AVERROR(ENOMEM);
    const auto [aspectX, aspectY] = options.SampleAspect();
    m_encoder->width = m_width;
    m_encoder->height = m_height;
    m_encoder->pix_fmt = kind.pixels;
    m_encoder->time_base = {int(options.fps.denominator), int(options.fps.numerator)};
    m_encoder->framerate = {int(options.fps.numerator), int(options.fps.denominator)};
    m_encoder->sample_aspect_ratio = {aspectX, aspectY};
    m_encoder->thread_count = threads;
    if (kind.pixels == AV_PIX_FMT_0RGB32) {
        // FFV1 version 3 codes slices of the picture on threads of their own.
        m_encoder->level = 3;
        m_encoder->slices = 16;
        m_encoder->thread_type = FF_THREAD_SLICE;
    } else {
        if (!SetUpConversion()) return AVERROR(EINVAL);
        m_encoder->gop_size = KeyFrameInterval(options);
    }
    if (globalHeader) m_encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    for (const auto& [name, value] : kind.settings) {
        const int set = av_opt_set(m_encoder->priv_data, name, value.c_str(), 0);
        if (set < 0) return set;
    }
    return avcodec_open2(m_encoder, codec, nullptr);
}

bool VideoEncoder::AllocateFrames(AVPixelFormat pixels) {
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

// Full-range RGB to studio-range YCbCr with the coefficients the
// encoder's colour tags name; colour is averaged over 2 x 2 pixels.
bool VideoEncoder::SetUpConversion() {
    const bool highDefinition = m_height > kLargestStandardHeight;
    m_encoder->color_primaries = AVCOL_PRI_BT709;
    m_encoder->color_trc = AVCOL_TRC_BT709;
    m_encoder->colorspace = highDefinition ? AVCOL_SPC_BT709 : AVCOL_SPC_SMPTE170M;
    m_encoder->color_range = AVCOL_RANGE_MPEG;
    m_converter =
        sws_getContext(m_width, m_height, AV_PIX_FMT_0RGB32, m_width, m_height, m_encoder->pix_fmt,
                       SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (m_converter == nullptr) return false;
    const int* coefficients = sws_getCoefficients(highDefinition ? SWS_CS_ITU709 : SWS_CS_ITU601);
    return sws_setColorspaceDetails(m_converter, coefficients, 1, coefficients, 0, 0, 1 << 16,
                                    1 << 16) >= 0;
}

int VideoEncoder::Encode(const CapturedFrame& frame, std::int64_t pts) {
    int result = av_frame_make_writable(m_rgb);
    if (result < 0) return result;
    const std::array<QRgb, 256> colours = RgbColours(frame);
    EnlargeFrame(frame, colours.data(), m_scaleX, m_scaleY, m_rgb->data[0], m_rgb->linesize[0]);
    AVFrame* picture = m_rgb;
    if (m_converter != nullptr) {
        result = av_frame_make_writable(m_yuv);
        if (result < 0) return result;
        sws_scale(m_converter, m_rgb->data, m_rgb->linesize, 0, m_height, m_yuv->data,
                  m_yuv->linesize);
        picture = m_yuv;
    }
    picture->pts = pts;
    return avcodec_send_frame(m_encoder, picture);
}

int VideoEncoder::Flush() { return avcodec_send_frame(m_encoder, nullptr); }

int VideoEncoder::TakePackets(std::vector<Packet>& packets) {
    for (;;) {
        Packet packet(av_packet_alloc());
        if (!packet) return AVERROR(ENOMEM);
        const int result = avcodec_receive_packet(m_encoder, packet.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return 0;
        if (result < 0) return result;
        packets.push_back(std::move(packet));
    }
}
