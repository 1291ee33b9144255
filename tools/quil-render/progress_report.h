// What the renderer tells the user on standard error while and after it
// writes: one line that it rewrites as frames go out (only while standard
// error is a terminal), and a closing line naming what was written.
#pragma once

#include <chrono>
#include <ostream>
#include <string>

#include "tools/quil-render/render_options.h"

class ProgressLine {
public:
    // `totalFrames` 0: the length of the run is not known beforehand.
    ProgressLine(std::ostream& err, bool shown, const FrameRate& fps, int totalFrames);

    // Shows frames written, the share done, the speed as a multiple of real
    // time and the time left; redrawn a few times a second at most.
    void Update(int frames);
    // Takes the line away again before anything else is written.
    void Clear();

private:
    std::ostream& m_err;
    bool m_bShown;
    FrameRate m_fps;
    int m_nTotalFrames;
    bool m_bDrawn = false;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastDrawn;
};

// How many frames the run will write: its --frames, or without it the
// whole programme's length where the keys tell it (none, or one start key
// at any time, and nothing that quits): 4553 frames at 62.5 a second after
// Space at 0. 0 when it cannot be known beforehand.
int ExpectedFrames(const RenderOptions& options);

// "quil-render: wrote demo.mkv: 4553 frames, 72.848 s"
std::string ClosingReport(const std::string& written, int frames, const FrameRate& fps);
// "SIGINT" or "SIGTERM", the two signals that stop a recording.
std::string SignalName(int signal);
// "quil-render: stopped by SIGINT; wrote demo.mkv: 120 frames, 1.920 s"
std::string InterruptedReport(int signal, const std::string& written, int frames,
                              const FrameRate& fps);
