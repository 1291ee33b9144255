/*
 * Cuts the incoming frames into chunks one key-frame interval long, codes each with an encoder of
 * its own and gives the packets back in frame order. The caller's thread fills a chunk without the
 * lock, then queues it in `m_chunks`, where the lanes claim chunks by the index `m_started`.
 * `m_mutex` guards the queue, its counts and the first error. The last, perhaps short, chunk is
 * queued only by `Finish`, so a final `TakeCoded` belongs after it.
 */
#include "tools/quil-render/chunked_encoding.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace {

// Lanes beyond this gain little against the memory their encoders take.
constexpr unsigned kMaxLanes = 4;

}  // namespace

ChunkedEncoding::ChunkedEncoding(const RenderOptions& options, const VideoKind& kind,
                                 bool globalHeader)
    : m_options(options),
      m_kind(kind),
      m_bGlobalHeader(globalHeader),
      m_chunkFrames(std::size_t(KeyFrameInterval(options))) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // Half the cores, within 1 and `kMaxLanes`: 1 core gives 0, raised to 1; 6 give 3; 16 give 8,
    // cut to 4.
    m_lanes = std::clamp(cores / 2, 1u, kMaxLanes);
    m_encoderThreads = int(std::max(1u, std::min(cores, kMaxEncoderThreads) / unsigned(m_lanes)));
    try {
        for (std::size_t lane = 0; lane < m_lanes; ++lane)
            m_threads.emplace_back(&ChunkedEncoding::CodeChunks, this);
    } catch (const std::system_error&) {
        {
            const std::lock_guard lock(m_mutex);
            m_bStopping = true;
        }
        // The lanes already made must end before `m_threads` is cleared; the empty list then makes
        // `HandOn` code on the caller's thread.
        m_changed.notify_all();
        for (std::thread& thread : m_threads) thread.join();
        m_threads.clear();
        m_bStopping = false;
    }
}

ChunkedEncoding::~ChunkedEncoding() {
    {
        const std::lock_guard lock(m_mutex);
        m_bStopping = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads) thread.join();
}

int ChunkedEncoding::Add(const CapturedFrame& frame) {
    if (!m_filling) {
        m_filling = std::make_unique<Chunk>();
        m_filling->first = m_frames;
        m_filling->frames.reserve(m_chunkFrames);
    }
    m_filling->frames.push_back(frame);
    ++m_frames;
    if (m_filling->frames.size() == m_chunkFrames) HandOn();
    const std::lock_guard lock(m_mutex);
    return m_result;
}

int ChunkedEncoding::Finish() {
    if (m_filling) HandOn();
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_uncoded == 0; });
    return m_result;
}

std::vector<Packet> ChunkedEncoding::TakeCoded() {
    std::vector<Packet> packets;
    const std::lock_guard lock(m_mutex);
    while (!m_chunks.empty() && m_chunks.front()->bCoded) {
        std::vector<Packet>& coded = m_chunks.front()->packets;
        std::move(coded.begin(), coded.end(), std::back_inserter(packets));
        m_chunks.pop_front();
        // `m_started` is an index into `m_chunks`, so it moves down with each removal at the
        // front: with 3 claimed and 1 removed, the next unclaimed chunk is at 2.
        --m_started;
    }
    return packets;
}

void ChunkedEncoding::HandOn() {
    if (m_threads.empty()) {
        Chunk& chunk = *m_filling;
        {
            const std::lock_guard lock(m_mutex);
            m_chunks.push_back(std::move(m_filling));
            ++m_started;
            ++m_uncoded;
        }
        Code(chunk);
        return;
    }
    // With 4 lanes a fifth uncoded chunk is let in, and a sixth waits until one is coded.
    std::unique_lock lock(m_mutex);
    // Every lane busy and a chunk waiting: the renderer waits too.
    m_changed.wait(lock, [this] { return m_uncoded <= m_lanes; });
    m_chunks.push_back(std::move(m_filling));
    ++m_uncoded;
    lock.unlock();
    m_changed.notify_all();
}

void ChunkedEncoding::Code(Chunk& chunk) {
    int result = 0;
    const std::unique_ptr<VideoEncoder> encoder =
        VideoEncoder::Open(m_options, m_kind, m_bGlobalHeader, m_encoderThreads, &result);
    // Frame numbers run on across chunks: in chunks of 100, frame 5 of the second is coded as 105.
    for (std::size_t n = 0; encoder && result >= 0 && n < chunk.frames.size(); ++n) {
        result = encoder->Encode(chunk.frames[n], chunk.first + std::int64_t(n));
        if (result >= 0) result = encoder->TakePackets(chunk.packets);
    }
    if (encoder && result >= 0) result = encoder->Flush();
    if (encoder && result >= 0) result = encoder->TakePackets(chunk.packets);
    chunk.frames = {};
    {
        const std::lock_guard lock(m_mutex);
        // The first failure stays. A failed chunk still counts as coded, or `Finish` would wait
        // forever.
        if (result < 0 && m_result >= 0) m_result = result;
        chunk.bCoded = true;
        --m_uncoded;
    }
    m_changed.notify_all();
}

void ChunkedEncoding::CodeChunks() {
    for (;;) {
        Chunk* chunk = nullptr;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_bStopping || m_started < m_chunks.size(); });
            if (m_bStopping) return;
            // Claimed under the lock, so no two lanes share a chunk. The pointer outlasts changes
            // to the deque, since `TakeCoded` removes only coded chunks.
            chunk = m_chunks[m_started++].get();
        }
        Code(*chunk);
    }
}
