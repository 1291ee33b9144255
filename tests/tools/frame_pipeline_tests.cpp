// The exporter's pipeline: every frame reaches the writer once and in order,
// also when frames are coded several at once and finish out of order; a frame
// that cannot be written stops the run at that frame; and a slow writer holds
// back the renderer instead of letting frames pile up.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/quil-render/coded_frame_writer.h"
#include "tools/quil-render/frame_pipeline.h"

namespace {

using namespace std::chrono_literals;

CapturedFrame NumberedFrame(int n) {
    CapturedFrame frame{};
    frame.indices[0] = std::uint8_t(n);
    frame.indices[1] = std::uint8_t(n >> 8);
    return frame;
}

int NumberOf(const CapturedFrame& frame) { return frame.indices[0] | frame.indices[1] << 8; }

// Records the numbers of the frames it writes; fails at frame failAt.
class RecordingWriter : public FrameWriter {
public:
    explicit RecordingWriter(int failAt) : m_failAt(failAt) {}
    bool Write(const CapturedFrame& frame) override { return Record(NumberOf(frame)); }
    bool Finish() override { return true; }
    std::string Written() const override { return {}; }
    std::string Error() const override { return {}; }

    bool Record(int n) {
        if (n == m_failAt) return false;
        m_written.push_back(n);
        return true;
    }
    std::vector<int> m_written;

private:
    int m_failAt;
};

// Codes a frame as its number, the even frames slower, so that codings end
// out of order.
class CodingWriter : public CodedFrameWriter {
public:
    explicit CodingWriter(int failAt) : m_recorder(failAt) {}
    struct Number : CodedFrame {
        explicit Number(int number) : n(number) {}
        int n;
    };
    // The number the pipeline gives must be the frame's own.
    std::unique_ptr<CodedFrame> Code(const CapturedFrame& frame, int number) const override {
        const int n = NumberOf(frame);
        if (n % 2 == 0) std::this_thread::sleep_for(1ms);
        return std::make_unique<Number>(n == number ? n : -2);
    }
    bool Put(std::unique_ptr<CodedFrame> coded) override {
        return m_recorder.Record(static_cast<Number&>(*coded).n);
    }
    bool Finish() override { return true; }
    std::string Written() const override { return {}; }
    std::string Error() const override { return {}; }
    RecordingWriter m_recorder;
};

struct Case {
    const char* name;
    bool coded;
    int failAt;  // -1: no frame fails
};

class FramePipelineTest : public testing::TestWithParam<Case> {};

TEST_P(FramePipelineTest, WritesEveryFrameInOrderOrStopsAtTheFailedOne) {
    constexpr int kFrames = 60;
    const Case c = GetParam();
    CodingWriter coding(c.failAt);
    RecordingWriter plain(c.failAt);
    FrameWriter& writer = c.coded ? static_cast<FrameWriter&>(coding) : plain;
    const std::vector<int>& written = c.coded ? coding.m_recorder.m_written : plain.m_written;
    FramePipeline pipeline(writer);
    int pushed = 0;
    while (pushed < kFrames && pipeline.Push(NumberedFrame(pushed))) ++pushed;
    const bool drained = pipeline.Drain();
    std::vector<int> expected;
    for (int n = 0; n < (c.failAt < 0 ? kFrames : c.failAt); ++n) expected.push_back(n);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(drained, c.failAt < 0);
    EXPECT_EQ(pipeline.FailedFrame(), c.failAt);
    if (c.failAt >= 0) {
        EXPECT_GE(pushed, c.failAt + 1);
    } else {
        EXPECT_EQ(pushed, kFrames);
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, FramePipelineTest,
                         testing::Values(Case{"Plain", false, -1}, Case{"PlainFailing", false, 7},
                                         Case{"PlainFailingFirst", false, 0},
                                         Case{"Coded", true, -1}, Case{"CodedFailing", true, 13},
                                         Case{"CodedFailingFirst", true, 0}),
                         [](const testing::TestParamInfo<Case>& test) { return test.param.name; });

// Blocks every write until let go.
class HeldWriter : public RecordingWriter {
public:
    HeldWriter() : RecordingWriter(-1) {}
    bool Write(const CapturedFrame& frame) override {
        std::unique_lock lock(m_mutex);
        m_released.wait(lock, [this] { return m_bLetGo; });
        return Record(NumberOf(frame));
    }
    void LetGo() {
        std::lock_guard lock(m_mutex);
        m_bLetGo = true;
        m_released.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_bLetGo = false;
};

TEST(FramePipeline, ASlowWriterHoldsBackTheFramesInsteadOfQueueingThemAll) {
    constexpr int kFrames = 200;
    HeldWriter writer;
    FramePipeline pipeline(writer);
    std::atomic<int> pushed = 0;
    std::thread renderer([&] {
        for (int n = 0; n < kFrames; ++n) {
            pipeline.Push(NumberedFrame(n));
            ++pushed;
        }
    });
    std::this_thread::sleep_for(200ms);
    EXPECT_LT(pushed.load(), 16);
    writer.LetGo();
    renderer.join();
    EXPECT_TRUE(pipeline.Drain());
    EXPECT_EQ(writer.m_written.size(), std::size_t(kFrames));
}

}  // namespace
