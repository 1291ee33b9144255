// Runs the real program on a virtual clock: the application object starts
// the main window as it always does, and this run drives the application's
// idle loop pass by pass, moves the clock one frame's time just before each
// `DoFrame`, presses the keys asked for when their time is due, answers every
// message box, and reads back every frame the frame clock presents, noting
// its ticks and the scenes. What a host does its own way (pressing a key,
// giving its event loop a turn, where a frame goes) the tool's run supplies
// by overriding the hooks; a tool also answers the program's dialogs,
// ticking the Options boxes asked for and closing every dialog with OK.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/headless-run/captured_frame.h"
#include "tools/headless-run/run_options.h"

class CMainFrame;
class Scene;

// Without a frame count a run ends once the programme has played through:
// this long after the title or ending screen came up, or after the main
// scene ended by itself, with every key pressed.
constexpr std::int64_t kPlayedThroughMs = 2000;

class VirtualClockRun {
public:
    // Puts the virtual clock, the present and scene observers and the
    // message box answerer in place until the run is destroyed.
    explicit VirtualClockRun(const RunOptions& options);
    virtual ~VirtualClockRun();
    VirtualClockRun(const VirtualClockRun&) = delete;
    VirtualClockRun& operator=(const VirtualClockRun&) = delete;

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
    // Whether a run that has shown `frames` frames is done: it has shown as
    // many as were asked for or, without a count, has played through.
    bool Done(int frames) const;
    // Whether the program has reported a file that failed to load.
    bool LoadErrorShown() const { return m_loadError; }
    // Ticks the frame clock ran in the frames presented so far.
    std::int64_t Ticks() const { return m_ticks; }
    // The scenes the program ran, in order: title, main, ending, main, ...
    const std::string& Scenes() const { return m_scenes; }
    // Milliseconds the frames took in `DoFrame`, reading them back excluded.
    double FrameMs() const { return m_frameMs; }
    // The run's one-line summary after `frames` frames: "frames N ticks T
    // scenes S", which the tools print and their tests compare.
    std::string Summary(int frames) const;

    // Closes the main window (if the start got that far) and leaves the loop.
    void ShutDown();

protected:
    const RunOptions& Options() const { return m_options; }
    static CMainFrame* MainFrame();

    // Where a start stopped before the picture fitted.
    enum class StartFailure { NotStarted, NeverFitted };

private:
    // Sends `key` to the program as the host's own keyboard would, to arrive
    // in the coming pass.
    virtual void PressKey(RenderKey key) = 0;
    // Each frame recorded, right after its present.
    virtual void FrameShown(const CapturedFrame& /*frame*/) {}
    // Runs just before every pass, after the keys due.
    virtual void BeforePass() {}
    // Each line of every message box the program shows, in order.
    virtual void MessageLine(const std::string& /*line*/) {}
    // A start that stopped before the picture fitted and without reporting
    // a file that failed to load.
    virtual void StartFailed(StartFailure /*failure*/) {}

    // One pass of the application's idle loop (`CDemoApp::RunPass`) and,
    // when `frame` is set, the keys due before it and the clock's next step
    // just before its `DoFrame`; without it the pass skips `DoFrame`. False
    // once the quit message came.
    bool Pass(bool frame);
    // Passes without frames until `done()` holds; false when the program
    // ended or it never did.
    template <typename Condition>
    bool SettleUntil(Condition done);
    bool Settle();
    void NoteMessageBox(const std::string& text);
    void NoteSceneStart(Scene& scene);

    // The virtual clock at the start of `DoFrame` number `n` (from 1).
    std::int64_t ClockAt(std::int64_t n) const;

    RunOptions m_options;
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
    double m_frameMs = 0;
    double m_presentMs = 0;  // of the frame's presents, inside `DoFrame`
};
