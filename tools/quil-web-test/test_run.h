// The page's test mode: the real program in the page on a virtual clock,
// run as the headless renderer runs it. It drives the application's idle
// loop pass by pass as fast as it can (not tied to animation frames, giving
// the browser its turn now and then), presses the keys asked for through the
// page's own event queue, answers every box and dialog, and hands the bytes
// of every frame the frame clock presents to the page, which keeps their
// digests. Clock, key, option and ending rules are the renderer's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/quil-web-test/test_run_options.h"

class CMainFrame;
class Scene;

// Without a frame count a run ends once the programme has played through:
// this long after the title or ending screen came up, or after the main
// scene ended by itself, with every key pressed.
constexpr std::int64_t kPlayedThroughMs = 2000;

class TestRun {
public:
    explicit TestRun(const TestRunOptions& options);
    ~TestRun();
    TestRun(const TestRun&) = delete;
    TestRun& operator=(const TestRun&) = delete;

    // Starts the program as usual, ticks the Options boxes asked for through
    // the dialog and seeds the random generator; false when the program did
    // not get so far.
    bool StartUp();

    enum class FrameResult { Shown, Ended, NoPicture };
    // Passes of the idle loop until the frame clock presents the next frame
    // (handed to the page) or the program ends.
    FrameResult NextFrame();

    // Whether every key has been pressed and the programme has played through.
    bool PlayedThrough() const;
    bool LoadErrorShown() const { return m_loadError; }
    std::int64_t Ticks() const { return m_ticks; }
    const std::string& Scenes() const { return m_scenes; }
    // Milliseconds the frames took in DoFrame, reading them back excluded.
    double FrameMs() const { return m_frameMs; }

    // Closes the main window (if the start got that far) and leaves the loop.
    void ShutDown();

private:
    bool Pass(bool frame);
    template <typename Done>
    bool SettleUntil(Done done);
    bool Settle();
    void NoteSceneStart(Scene& scene);
    // Lets the browser run what waits once a frame's time has gone by.
    void GiveBrowserItsTurn();

    // The virtual clock at the start of DoFrame number n (from 1).
    std::int64_t ClockAt(std::int64_t n) const;
    static CMainFrame* MainFrame();

    TestRunOptions m_options;
    std::int64_t m_now = 0;  // ms, the virtual clock
    std::int64_t m_doFrames = 0;
    std::size_t m_nextKey = 0;
    bool m_inDoFrame = false;
    bool m_loadError = false;
    // Set by each present: 1 shown, -1 nothing readable shown.
    int m_presented = 0;
    std::int64_t m_ticks = 0;
    std::string m_scenes;
    // Since when the programme has stood at a screen that waits for Start,
    // or run on after the main scene ended by itself.
    std::optional<std::int64_t> m_standingSince;
    std::vector<std::uint8_t> m_bytes;
    double m_frameMs = 0;
    double m_readingMs = 0;  // of the present being read back, inside DoFrame
    double m_lastTurn = 0;   // ms of the page clock
};
