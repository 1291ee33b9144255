#include "tools/quil-render/frame_pipeline.h"

#include <algorithm>
#include <system_error>

namespace {

// Coding threads beyond this gain little: the renderer's one thread makes
// frames only so fast. A PNG frame's coding waits mostly for the disk, so
// as many as the machine has cores keep it busy.
constexpr unsigned kMaxCoders = 16;

// Frames that may wait besides those being coded: enough to ride out a slow
// write without holding much memory (a frame is 65 kB).
constexpr std::size_t kWaitingFrames = 4;

unsigned CoderCount() { return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxCoders); }

}  // namespace

FramePipeline::FramePipeline(FrameWriter& writer)
    : m_writer(writer),
      m_coded(dynamic_cast<CodedFrameWriter*>(&writer)),
      m_capacity(kWaitingFrames + (m_coded != nullptr ? 2 * CoderCount() : 0)) {
    try {
        if (m_coded != nullptr)
            for (unsigned i = 0; i < CoderCount(); ++i)
                m_threads.emplace_back([this] { CodeFrames(); });
        m_threads.emplace_back([this] { WriteFrames(); });
    } catch (const std::system_error&) {
        // Short of threads (a process limit): the threads made so far end.
        Drain();
        m_bDraining = false;
        m_bSerial = true;
    }
}

FramePipeline::~FramePipeline() { Drain(); }

bool FramePipeline::Push(const CapturedFrame& frame) {
    if (m_bSerial) return WriteNow(frame);
    auto job = std::make_unique<Job>();
    job->frame = frame;
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_failed >= 0 || m_jobs.size() < m_capacity; });
    if (m_failed >= 0) return false;
    m_jobs.push_back(std::move(job));
    m_changed.notify_all();
    return true;
}

bool FramePipeline::Drain() {
    {
        std::lock_guard lock(m_mutex);
        m_bDraining = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads) thread.join();
    m_threads.clear();
    return FailedFrame() < 0;
}

int FramePipeline::FailedFrame() const {
    std::lock_guard lock(m_mutex);
    return m_failed;
}

void FramePipeline::CodeFrames() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        const auto waiting = [this] { return m_nextToCode < m_firstJob + int(m_jobs.size()); };
        m_changed.wait(lock, [&] { return m_failed >= 0 || m_bDraining || waiting(); });
        if (m_failed >= 0 || !waiting()) return;
        Job& job = *m_jobs[std::size_t(m_nextToCode - m_firstJob)];
        const int number = m_nextToCode++;
        // The job stays queued until it is written, which waits for its coding.
        lock.unlock();
        std::unique_ptr<CodedFrame> coded = m_coded->Code(job.frame, number);
        lock.lock();
        job.coded = std::move(coded);
        job.bCoded = true;
        m_changed.notify_all();
    }
}

void FramePipeline::WriteFrames() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        const auto ready = [this] {
            return !m_jobs.empty() && (m_coded == nullptr || m_jobs.front()->bCoded);
        };
        m_changed.wait(lock, [&] { return ready() || (m_bDraining && m_jobs.empty()); });
        if (!ready()) return;
        Job& job = *m_jobs.front();
        lock.unlock();
        const bool written =
            m_coded != nullptr ? m_coded->Put(std::move(job.coded)) : m_writer.Write(job.frame);
        lock.lock();
        if (!written) {
            m_failed = m_firstJob;
            m_changed.notify_all();
            return;
        }
        m_jobs.pop_front();
        ++m_firstJob;
        m_changed.notify_all();
    }
}

bool FramePipeline::WriteNow(const CapturedFrame& frame) {
    if (m_failed >= 0) return false;
    const bool written =
        m_coded != nullptr ? m_coded->Put(m_coded->Code(frame, m_firstJob)) : m_writer.Write(frame);
    std::lock_guard lock(m_mutex);
    if (!written) {
        m_failed = m_firstJob;
        return false;
    }
    ++m_firstJob;
    return true;
}
