#include "tools/quil-render/progress_report.h"

#include <QString>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <limits>
#include <optional>

#include "tools/headless-run/virtual_clock_run.h"

namespace {

// Redrawing more often than this only costs time.
constexpr std::chrono::milliseconds kRedrawInterval{250};

// The main scene ends by itself after its phases: 4428 ticks of 16 ms.
constexpr std::int64_t kMainSceneMs = 4428 * 16;

// m:ss
QString MinutesAndSeconds(double seconds) {
    // Rounds to whole seconds before splitting, so 59.6 becomes 60 and shows as 1:00, not 0:60.
    const int whole = int(seconds + 0.5);
    return QString("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QChar('0'));
}

// Seconds of video that frames last at the rate.
double VideoSeconds(int frames, const FrameRate& fps) {
    // The rate is a fraction: at 125/2, 120 frames last 120 * 2 / 125 = 1.92 s.
    return double(frames) * double(fps.denominator) / double(fps.numerator);
}

}  // namespace

// Setting the last drawing one interval back lets the first Update draw at once. It is computed
// from m_start, which must therefore stay declared before m_lastDrawn.
ProgressLine::ProgressLine(std::ostream& err, bool shown, const FrameRate& fps, int totalFrames)
    : m_err(err),
      m_bShown(shown),
      m_fps(fps),
      m_nTotalFrames(totalFrames),
      m_start(std::chrono::steady_clock::now()),
      m_lastDrawn(m_start - kRedrawInterval) {}

void ProgressLine::Update(int frames) {
    if (!m_bShown) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastDrawn < kRedrawInterval) return;
    m_lastDrawn = now;
    const double elapsed = std::chrono::duration<double>(now - m_start).count();
    const double speed = VideoSeconds(frames, m_fps) / elapsed;
    QString line = QString("quil-render: frame %1").arg(frames);
    if (m_nTotalFrames > 0) {
        // A length foreseen from the keys may be off by a frame.
        const int done = std::min(frames, m_nTotalFrames);
        const double left = elapsed * double(m_nTotalFrames - done) / double(frames);
        line += QString(" of %1 (%2 %), %3x real time, %4 left")
                    .arg(m_nTotalFrames)
                    .arg(100 * done / m_nTotalFrames)
                    .arg(speed, 0, 'f', 1)
                    .arg(MinutesAndSeconds(left));
    } else {
        line += QString(" (%1 s of video), %2x real time")
                    .arg(VideoSeconds(frames, m_fps), 0, 'f', 1)
                    .arg(speed, 0, 'f', 1);
    }
    // Back to the start of the line, the new text, the rest of the old erased.
    m_err << '\r' << line.toStdString() << "\x1b[K" << std::flush;
    m_bDrawn = true;
}

void ProgressLine::Clear() {
    if (!m_bDrawn) return;
    m_err << "\r\x1b[K" << std::flush;
    m_bDrawn = false;
}

int ExpectedFrames(const RenderOptions& options) {
    if (options.frames != 0) return options.frames;
    std::optional<std::int64_t> startMs;
    for (const KeyPress& press : options.keys) {
        switch (press.key) {
            case RenderKey::Esc:
            case RenderKey::AltF4:
                return 0;
            case RenderKey::Space:
            case RenderKey::F2:
                if (startMs) return 0;
                startMs = press.ms;
                break;
            default:
                break;
        }
    }
    // Frame n is shown at n frame times: the title until the frame before
    // the one a start key is pressed for (the first at its time or later),
    // the main scene, then the screen that stands at the end (the title, or
    // the ending) for the last stretch.
    const std::int64_t num = options.fps.numerator;
    const std::int64_t den = options.fps.denominator;
    const auto framesUntil = [&](std::int64_t ms) {
        return (ms * num + 1000 * den - 1) / (1000 * den);
    };
    std::int64_t frames = framesUntil(kPlayedThroughMs);
    if (startMs)
        frames += std::max<std::int64_t>(framesUntil(*startMs) - 1, 0) + framesUntil(kMainSceneMs);
    return int(std::min<std::int64_t>(frames, std::numeric_limits<int>::max()));
}

std::string ClosingReport(const std::string& written, int frames, const FrameRate& fps) {
    return QString("quil-render: wrote %1: %2 frames, %3 s")
        .arg(QString::fromStdString(written))
        .arg(frames)
        .arg(VideoSeconds(frames, fps), 0, 'f', 3)
        .toStdString();
}

std::string SignalName(int signal) { return std::string("SIG") + sigabbrev_np(signal); }

std::string InterruptedReport(int signal, const std::string& written, int frames,
                              const FrameRate& fps) {
    const std::string report = ClosingReport(written, frames, fps);
    const std::string prefix = "quil-render: ";
    return prefix + "stopped by " + SignalName(signal) + "; " + report.substr(prefix.size());
}
