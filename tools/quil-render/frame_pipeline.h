// Hands the frames to their writer on threads of their own, so that the
// next frame renders while the earlier ones are converted, coded and
// written: the writer's Write runs on one writing thread, in frame order;
// a CodedFrameWriter's frames are first coded several at once on coding
// threads. At most a few frames wait at a time, so memory stays bounded.
// Where the system cannot make the threads, each frame is written as it is
// pushed.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/quil-render/coded_frame_writer.h"

class FramePipeline {
public:
    // The writer outlives the pipeline; between construction and Drain only
    // the pipeline's threads call its Write (or Code and Put).
    explicit FramePipeline(FrameWriter& writer);
    // Drains.
    ~FramePipeline();
    FramePipeline(const FramePipeline&) = delete;
    FramePipeline& operator=(const FramePipeline&) = delete;

    // Queues a copy of the next frame, waiting while the queue is full.
    // False once a frame could not be written (FailedFrame says which); no
    // frame after it is written.
    bool Push(const CapturedFrame& frame);
    // Waits until every queued frame is written, or one failed, and ends the
    // threads. False when a frame failed.
    bool Drain();
    // The number (from 0) of the frame that could not be written, or -1.
    int FailedFrame() const;

private:
    struct Job {
        CapturedFrame frame;
        std::unique_ptr<CodedFrame> coded;
        bool bCoded = false;
    };

    void CodeFrames();
    void WriteFrames();
    // Codes and writes frame on the calling thread.
    bool WriteNow(const CapturedFrame& frame);

    FrameWriter& m_writer;
    CodedFrameWriter* m_coded;  // the writer when it codes frames on their own, else null
    std::size_t m_capacity;     // frames waiting at most
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::unique_ptr<Job>> m_jobs;  // the frames not written yet, in order
    int m_firstJob = 0;                       // the number of m_jobs.front()
    int m_nextToCode = 0;                     // the number of the next frame to code
    int m_failed = -1;
    bool m_bDraining = false;
    bool m_bSerial = false;  // no threads: Push writes each frame itself
    std::vector<std::thread> m_threads;
};
