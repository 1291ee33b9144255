#include "tools/quil-render/video_file_writer.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
}

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

#include "tools/quil-render/chunked_encoding.h"
#include "tools/quil-render/output_file.h"
#include "tools/quil-render/video_encoder.h"
#include "tools/quil-render/video_quality.h"

namespace {

// The picture's own RGB, in the byte order of a 32-bit Qt colour.
// Golomb-Rice coding is the fastest of FFV1's coders.
const VideoKind kMatroska{"matroska", "ffv1", AV_PIX_FMT_0RGB32, {{"coder", "rice"}}, {},
                          nullptr,    false};

const VideoKind kMp4{"mp4",
                     "libx264",
                     AV_PIX_FMT_YUV420P,
                     {{"preset", "fast"}, {"profile", "high"}, {"crf", std::to_string(kH264Crf)}},
                     // The index before the frames, so that playing starts before the whole
                     // file has arrived.
                     {{"movflags", "+faststart"}},
                     // MP4 writes its index where it began, once the frames are known.
                     "MP4 needs a file it can go back into, not a pipe",
                     false};

// libvpx's real-time speed 6 codes these flat, low-resolution pictures about
// three times faster than its good-quality speed 4, within a fraction of a
// decibel of its quality; rows of blocks and two columns of tiles (as wide as
// a 640-pixel frame allows) keep two threads busy, and the key-frame
// intervals coded at once the rest.
const VideoKind kWebm{"webm",
                      "libvpx-vp9",
                      AV_PIX_FMT_YUV420P,
                      {{"crf", std::to_string(kVp9Crf)},
                       {"deadline", "realtime"},
                       {"cpu-used", "6"},
                       {"row-mt", "1"},
                       {"tile-columns", "1"}},
                      {},
                      nullptr,
                      true};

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
    VideoFileWriter() = default;
    ~VideoFileWriter() override {
        m_chunks.reset();
        m_encoder.reset();
        if (m_format) FreeFormat(&m_format);
    }

    VideoFileWriter(const VideoFileWriter&) = delete;
    VideoFileWriter& operator=(const VideoFileWriter&) = delete;

    // Sets up the encoder, then creates the file and writes its header.
    bool Open(const RenderOptions& options, const VideoKind& kind, std::string* error) {
        if (avcodec_find_encoder_by_name(kind.encoder) == nullptr) {
            *error = std::string("cannot encode ") + options.out + ": FFmpeg has no " +
                     kind.encoder + " encoder";
            return false;
        }
        avformat_alloc_output_context2(&m_format, nullptr, kind.container, nullptr);
        if (m_format == nullptr || !OpenEncoding(options, kind)) {
            *error = std::string("cannot encode ") + options.out + " with " + kind.encoder;
            return false;
        }
        if (options.format == FrameFormat::Webm)
            m_muxerOutput.displaySize =
                WebmDisplaySizeFix(kFrameWidth * options.ScaleX(), kFrameHeight * options.ScaleY(),
                                   options.SampleAspect());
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
        if (m_chunks) return Check(m_chunks->Add(frame)) && WritePackets(m_chunks->TakeCoded());
        std::vector<Packet> packets;
        return Check(m_encoder->Encode(frame, m_frames++)) &&
               Check(m_encoder->TakePackets(packets)) && WritePackets(std::move(packets));
    }

    bool Finish() override {
        std::vector<Packet> packets;
        if (m_chunks) {
            if (!Check(m_chunks->Finish())) return false;
            packets = m_chunks->TakeCoded();
        } else if (!Check(m_encoder->Flush()) || !Check(m_encoder->TakePackets(packets))) {
            return false;
        }
        if (!WritePackets(std::move(packets)) || !Check(av_write_trailer(m_format))) return false;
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

    // The encoder, or the chunks' encoders, and the stream they fill: a
    // chunked kind's first encoder only describes the stream.
    bool OpenEncoding(const RenderOptions& options, const VideoKind& kind) {
        const bool globalHeader = (m_format->oformat->flags & AVFMT_GLOBALHEADER) != 0;
        const int threads = int(std::min(std::thread::hardware_concurrency(), kMaxEncoderThreads));
        int result = 0;
        m_encoder = VideoEncoder::Open(options, kind, globalHeader, threads, &result);
        if (!m_encoder) return false;
        const AVCodecContext* encoder = m_encoder->Context();
        m_timeBase = encoder->time_base;
        m_stream = avformat_new_stream(m_format, nullptr);
        if (m_stream == nullptr || avcodec_parameters_from_context(m_stream->codecpar, encoder) < 0)
            return false;
        m_stream->time_base = encoder->time_base;
        m_stream->avg_frame_rate = encoder->framerate;
        m_stream->sample_aspect_ratio = encoder->sample_aspect_ratio;
        if (kind.bChunked) {
            m_encoder.reset();
            m_chunks = std::make_unique<ChunkedEncoding>(options, kind, globalHeader);
        }
        return true;
    }

    // Hands the packets, in order, to the file.
    bool WritePackets(std::vector<Packet> packets) {
        for (Packet& packet : packets) {
            av_packet_rescale_ts(packet.get(), m_timeBase, m_stream->time_base);
            packet->stream_index = m_stream->index;
            if (!Check(av_interleaved_write_frame(m_format, packet.get()))) return false;
        }
        return true;
    }

    OutputFile m_output;
    MuxerOutput m_muxerOutput{&m_output, {}};
    std::int64_t m_frames = 0;
    AVFormatContext* m_format = nullptr;
    AVStream* m_stream = nullptr;
    AVRational m_timeBase{};
    std::unique_ptr<VideoEncoder> m_encoder;
    std::unique_ptr<ChunkedEncoding> m_chunks;
};

// The writer of the options' file in the kind's container and encoding.
std::unique_ptr<FrameWriter> OpenVideoFileWriter(const RenderOptions& options,
                                                 const VideoKind& kind, std::string* error) {
    // The encoders' reports of their settings and statistics are no news to
    // the user; errors still show.
    av_log_set_level(AV_LOG_ERROR);
    auto writer = std::make_unique<VideoFileWriter>();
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
