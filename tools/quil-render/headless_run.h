// Runs the real program without a screen: the application object starts the
// main window as it always does, and this run drives the idle loop pass by
// pass with a virtual clock that gives every frame exactly one 16 ms tick,
// presses Start at the chosen frames and records every present.
#pragma once

#include <functional>
#include <ostream>

#include "platform/win_types.h"
#include "tools/quil-render/captured_frame.h"
#include "tools/quil-render/render_options.h"

class CMainFrame;
class FrameWriter;

// Frames written after the main scene has given way to the ending screen in
// a run of the whole demo: two seconds, so the cursor blinks.
constexpr int kEndingFrames = 125;

class HeadlessRun {
public:
    explicit HeadlessRun(const RenderOptions& options);
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // The whole run: 0 when every frame was written; 1 when the program did
    // not start or ended before the last frame (its message is on err); 2
    // when the writer failed.
    int Render(FrameWriter& writer, std::ostream& err);

    // The steps of a run. StartUp starts the program up to its first frame
    // and seeds the random generator; false with the reason on err, which
    // also receives the text of every message box the program shows later.
    bool StartUp(std::ostream& err);
    enum class FrameResult { Shown, Ended, NoPicture };
    // Advances the clock by one tick and runs the loop until the frame is
    // presented, recording it unless recording is off.
    FrameResult RunFrame();
    // Whether the last frame showed the ending screen.
    bool LastFrameWasEnding() const { return m_presentedEnding; }
    // Off: presents are only noted, not read back (for timing frames).
    void SetRecording(bool on) { m_recording = on; }
    // The F2 command.
    void PressStart();
    // Closes the main window (if the start got that far) and leaves the loop.
    void ShutDown();

private:
    // One pass of the application's idle loop: waiting messages, then the
    // frame clock. False once the quit message came.
    bool Pass();
    // Passes until done() holds; false when the program ended or it never did.
    bool PassUntil(const std::function<bool()>& done);
    // Passes with nothing due, so that what the last step posted is handled.
    bool Settle();

    static CMainFrame* MainFrame();

    RenderOptions m_options;
    DWORD m_now = 0;  // ms, the virtual clock
    BOOL m_idle = TRUE;
    bool m_boxShown = false;
    bool m_recording = true;
    // Set by each present: 1 shown (and recorded), -1 nothing readable shown.
    int m_presented = 0;
    bool m_presentedEnding = false;
    CapturedFrame m_frame;
};
