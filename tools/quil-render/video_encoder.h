// One FFmpeg encoder of the captured frames: each frame enlarged into RGB,
// converted to the encoder's pixels where they differ, and coded as the
// kind of video file says; the packets it gives wait to be taken.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tools/quil-render/captured_frame.h"
#include "tools/quil-render/render_options.h"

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
    // Each interval between key frames is coded by an encoder of its own, so
    // that several are coded at once (see `ChunkedEncoding`).
    bool bChunked;
};

// More threads than this for one encoder gain little on frames of this size.
constexpr unsigned kMaxEncoderThreads = 8;

// The frames from one key frame to the next.
int KeyFrameInterval(const RenderOptions& options);

struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using Packet = std::unique_ptr<AVPacket, PacketFree>;

class VideoEncoder {
public:
    // The encoder of the options' frames on `threads` threads of its own, or
    // null with FFmpeg's reason in `result`; `globalHeader` for a container
    // that keeps the codec's headers itself.
    static std::unique_ptr<VideoEncoder> Open(const RenderOptions& options, const VideoKind& kind,
                                              bool globalHeader, int threads, int* result);
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    const AVCodecContext* Context() const { return m_encoder; }
    // Codes the frame as frame number `pts`; FFmpeg's result, negative for an error.
    int Encode(const CapturedFrame& frame, std::int64_t pts);
    // Codes what the encoder holds back; no frame comes after it.
    int Flush();
    // Moves the packets coded so far onto the end of `packets`, in order.
    int TakePackets(std::vector<Packet>& packets);

private:
    explicit VideoEncoder(const RenderOptions& options);
    int Set(const RenderOptions& options, const VideoKind& kind, bool globalHeader, int threads);
    bool AllocateFrames(AVPixelFormat pixels);
    bool SetUpConversion();

    int m_scaleX;
    int m_scaleY;
    int m_width;
    int m_height;
    AVCodecContext* m_encoder = nullptr;
    SwsContext* m_converter = nullptr;
    AVFrame* m_rgb = nullptr;
    AVFrame* m_yuv = nullptr;
};
