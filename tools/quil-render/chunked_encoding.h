// Codes a video's frames on several encoders at once. Each interval from one
// key frame to the next (a chunk) is coded by an encoder of its own, which
// starts it with a key frame as one encoder would, on one of a few lanes
// (threads); the chunks' packets come out in frame order. An encoder whose
// threads share out little of one small frame (libvpx's VP9, two columns of
// tiles at 640 pixels) so keeps the machine's cores busy. Where the system
// cannot make the threads, each chunk is coded as it fills.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/quil-render/video_encoder.h"

class ChunkedEncoding {
public:
    ChunkedEncoding(const RenderOptions& options, const VideoKind& kind, bool globalHeader);
    // Stops the lanes; chunks not coded yet are dropped.
    ~ChunkedEncoding();
    ChunkedEncoding(const ChunkedEncoding&) = delete;
    ChunkedEncoding& operator=(const ChunkedEncoding&) = delete;

    // Adds the next frame; a full chunk goes to a lane, waiting while every
    // lane is busy. FFmpeg's result of the chunks coded so far: negative
    // once one failed.
    int Add(const CapturedFrame& frame);
    // Hands on the last chunk and waits until every chunk is coded.
    int Finish();
    // The packets of the coded chunks, in order, that no earlier call took:
    // those of every chunk up to the first one still being coded.
    std::vector<Packet> TakeCoded();

private:
    struct Chunk {
        std::int64_t first = 0;  // the number of its first frame
        std::vector<CapturedFrame> frames;
        std::vector<Packet> packets;
        bool bCoded = false;
    };

    void HandOn();
    void Code(Chunk& chunk);
    void CodeChunks();

    const RenderOptions m_options;
    const VideoKind& m_kind;
    bool m_bGlobalHeader;
    std::size_t m_chunkFrames;
    std::size_t m_lanes;
    int m_encoderThreads;
    std::unique_ptr<Chunk> m_filling;
    std::int64_t m_frames = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::unique_ptr<Chunk>> m_chunks;  // handed on, not taken, in order
    std::size_t m_started = 0;                    // of `m_chunks`, those a lane has taken
    std::size_t m_uncoded = 0;                    // of `m_chunks`, those not coded yet
    int m_result = 0;
    bool m_bStopping = false;
    std::vector<std::thread> m_threads;
};
