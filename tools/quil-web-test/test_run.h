// The page's test mode: the real program in the page on a virtual clock,
// run as the headless renderer runs it. It drives the application's idle
// loop pass by pass as fast as it can (not tied to animation frames, giving
// the browser its turn now and then), presses the keys asked for through the
// page's own event queue, answers every box and dialog, and hands the bytes
// of every frame the frame clock presents to the page, which keeps their
// digests. Clock, key, option and ending rules are the virtual-clock run's,
// which the renderer runs too.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/headless-run/virtual_clock_run.h"

class TestRun : public VirtualClockRun {
public:
    explicit TestRun(const RunOptions& options);
    ~TestRun() override;

private:
    void PressKey(RenderKey key) override;
    void FrameShown(const CapturedFrame& frame) override;
    // Lets the browser run what waits once a frame's time has gone by.
    void BeforePass() override;

    std::vector<std::uint8_t> m_bytes;  // the frame as the page takes it
    double m_lastTurn = 0;              // ms of the page clock
};
