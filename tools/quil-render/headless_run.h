// Runs the real program without a screen: the application object starts the
// main window as it always does, and this run drives the application's idle
// loop pass by pass on a virtual clock, presses the keys asked for, answers
// every box and dialog, and records every frame the frame clock presents.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "platform/win_types.h"
#include "tools/quil-render/captured_frame.h"
#include "tools/quil-render/render_options.h"

class CMainFrame;
class Scene;

// Without a frame count a run ends once the programme has played through:
// this long after the title or ending screen came up, or after the main
// scene ended by itself, with every key pressed.
constexpr std::int64_t kPlayedThroughMs = 2000;

class HeadlessRun {
public:
    // The lines of every message box the program shows go to err.
    HeadlessRun(const RenderOptions& options, std::ostream& err);
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // Starts the program as usual (pack, fonts, title scene, fit, full
    // screen), ticks the Options boxes asked for through the dialog, and
    // seeds the random generator. False when the program did not get so far.
    bool StartUp();

    enum class FrameResult { Shown, Ended, NoPicture };
    // Passes of the idle loop until the frame clock presents the next frame
    // (recorded unless recording is off) or the program ends.
    FrameResult NextFrame();
    const CapturedFrame& Frame() const { return m_frame; }
    // Off: presents are counted, not read back (for timing frames).
    void SetRecording(bool on) { m_recording = on; }

    // Whether every key has been pressed and the programme has played through.
    bool PlayedThrough() const;
    // Whether the program has reported a file that failed to load.
    bool LoadErrorShown() const { return m_loadError; }
    // Ticks the frame clock ran in the frames presented so far.
    std::int64_t Ticks() const { return m_ticks; }
    // The scenes the program ran, in order: title, main, ending, main, ...
    const std::string& Scenes() const { return m_scenes; }

    // Closes the main window (if the start got that far) and leaves the loop.
    void ShutDown();

private:
    // One pass of the application's idle loop (CDemoApp::RunPass) and, when
    // frame is set, the keys due before it and the clock's next step just
    // before its DoFrame; without frame the pass skips DoFrame. False once
    // the quit message came.
    bool Pass(bool frame);
    // Passes without frames until done() holds; false when the program
    // ended or it never did.
    template <typename Done>
    bool SettleUntil(Done done);
    bool Settle();
    void PressKey(RenderKey key);
    void NoteSceneStart(Scene& scene);

    // The virtual clock at the start of DoFrame number n (from 1).
    std::int64_t ClockAt(std::int64_t n) const;
    static CMainFrame* MainFrame();

    RenderOptions m_options;
    std::ostream& m_err;
    std::int64_t m_now = 0;  // ms, the virtual clock
    std::int64_t m_doFrames = 0;
    std::size_t m_nextKey = 0;
    bool m_inDoFrame = false;
    bool m_recording = true;
    bool m_loadError = false;
    // Set by each present: 1 shown (and recorded), -1 nothing readable shown.
    int m_presented = 0;
    std::int64_t m_ticks = 0;
    std::string m_scenes;
    // Since when the programme has stood at a screen that waits for Start,
    // or run on after the main scene ended by itself.
    std::optional<std::int64_t> m_standingSince;
    CapturedFrame m_frame;
};
