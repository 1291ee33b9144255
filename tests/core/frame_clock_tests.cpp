/*
 * Drives a FrameClock frame by frame at times set by hand and checks the order of the calls it
 * makes. Scenes, display and observers write into one shared log, so a test compares a single list
 * of steps, clears, drawing, presenting and scene switches. The fixture puts its own objects into
 * the global current scene and screen manager, and puts the saved values back afterwards. Times
 * are offsets from kStart, and a tick is 16 ms, so the expected step counts follow from the whole
 * sixteens since the last tick run.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "core/scene.h"
#include "display/screen_manager.h"
#include "platform/win/clock.h"
#include "platform/win/native_window.h"

namespace {

using Log = std::vector<std::string>;

// A scene that writes what the clock asks of it into a shared log.
class LoggingScene : public Scene {
public:
    LoggingScene(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}

    // The base class Init sets m_phase back to 0, so a scene that has ended counts as running when
    // it is started again.
    int Init() override {
        Scene::Init();
        m_log.push_back(m_name + " init");
        return m_initResult;
    }
    void Release() override {}
    int Resize(int pitch, int height) override {
        m_log.push_back(m_name + " resize " + std::to_string(pitch) + "x" + std::to_string(height));
        // The clock leaves a scene alone until m_sized is set, so a scene started by NextScene can
        // run in the next frame. NextScene has to hand the 7 back to its caller.
        m_sized = 1;
        return 7;
    }
    void Step(int catchUp) override {
        m_log.push_back(m_name + " step " + std::to_string(catchUp));
        // The counter rises from 0 and does not meet the default of -1. With 2, the second step
        // lifts m_phase one past m_lastPhase; a phase equal to m_lastPhase still counts as
        // running.
        if (++m_steps == m_endAfterSteps) m_phase = m_lastPhase + 1;
    }
    void Draw() override { m_log.push_back(m_name + " draw"); }
    PALETTEENTRY* GetPalette() override { return m_palette; }
    void SaveScreen() override { m_log.push_back(m_name + " save"); }
    void RestoreScreen() override { m_log.push_back(m_name + " restore"); }
    void DrawNumber(int x, int y, int value, int mode) override {
        m_log.push_back(m_name + " number " + std::to_string(x) + "," + std::to_string(y) + " " +
                        std::to_string(value) + " mode " + std::to_string(mode));
    }

    int m_initResult = 0;
    int m_endAfterSteps = -1;  // the step that raises `m_phase` past `m_lastPhase`
    int m_steps = 0;

private:
    Log& m_log;
    std::string m_name;
    PALETTEENTRY m_palette[256] = {};
};

// A display that logs the operations the clock uses and checks that it
// presents into the clock's window.
class LoggingDisplay : public Display {
public:
    LoggingDisplay(Log& log, HWND window) : m_log(log), m_window(window) {
        m_screenRect = {0, 0, 320, 200};
    }

    HPALETTE GetPaletteHandle() override { return nullptr; }
    RECT* GetScreenRect() override {
        m_log.push_back("display rect");
        return &m_screenRect;
    }
    int IsAvailable() override { return 1; }
    HDC GetDrawDC() override { return nullptr; }
    int ReleaseDrawDC(HDC) override { return 0; }
    int ApplyPalette(HDC dc) override {
        m_log.push_back(dc == nullptr ? "display apply palette" : "display apply palette to dc");
        return 0;
    }
    int PreparePresent(HDC dc) override {
        m_log.push_back(IsClockWindow(dc) ? "display prepare" : "display prepare elsewhere");
        return 0;
    }
    int SetMode(HWND, int, int, int, int) override { return 0; }
    int SetPaletteEntries(const PALETTEENTRY*, int, int) override { return 0; }
    int PresentAll(HDC) override { return 0; }
    int PresentRect(HDC, int, int, int, int, int, int) override { return 0; }
    int PresentRectScaled(HDC, int, int, int, int, int, int, int, int) override { return 0; }
    int Clear() override {
        m_log.push_back("display clear");
        return 0;
    }
    int Present(HDC dc) override {
        m_log.push_back(IsClockWindow(dc) ? "display present" : "display present elsewhere");
        return 0;
    }
    int GetKind(int) override { return 3; }

private:
    // A context of another kind or for another window is logged as "elsewhere", which fails the
    // log comparison.
    bool IsClockWindow(HDC dc) const {
        return dc != nullptr && dc->kind == DeviceContext::Kind::Window && dc->window == m_window;
    }

    Log& m_log;
    HWND m_window;
};

// Counts the EndProgram calls instead of ending anything, so a test can go on after a failed
// start.
class TestClock : public FrameClock {
public:
    TestClock(HWND window, Scene* title, Scene* demo) : m_window(window) { SetScenes(title, demo); }

    HWND ClockWindow() override { return m_window; }
    void EndProgram() override { ++m_endings; }

    int m_endings = 0;

private:
    HWND m_window;
};

constexpr DWORD kStart = 5000;

class FrameClockTest : public ::testing::Test {
protected:
    // The time source has to be in place before the clock is built, because the clock takes its
    // first m_dwLastTick from it. The 320 by 200 set here is the size that started scenes get in
    // Resize.
    void SetUp() override {
        SetTimeSource([this] { return m_now; });
        m_savedScene = theCurrentScene;
        m_savedDisplay = theScreenManager.m_current;
        m_savedFrame = theScreenManager.m_frameBuffer;
        theScreenManager.m_frameBuffer.pitch = 320;
        theScreenManager.m_frameBuffer.height = 200;
        theScreenManager.m_current = &m_display;
        m_clock = std::make_unique<TestClock>(&m_window, &m_title, &m_demo);
        theCurrentScene = &m_title;
    }
    // The clock goes first, while its scenes and the time source still exist. Without the restore,
    // the globals would point at members of a destroyed fixture.
    void TearDown() override {
        m_clock.reset();
        theCurrentScene = m_savedScene;
        theScreenManager.m_current = m_savedDisplay;
        theScreenManager.m_frameBuffer = m_savedFrame;
        SetTimeSource(nullptr);
    }

    // Runs one frame at `kStart` + ms and returns what it logged.
    Log FrameAt(DWORD ms) {
        // The offset counts from kStart, not from the previous frame: FrameAt(50) and then
        // FrameAt(64) are 14 ms apart.
        m_log.clear();
        m_now = kStart + ms;
        EXPECT_EQ(m_clock->DoFrame(), 0);
        return m_log;
    }

    DWORD m_now = kStart;
    Log m_log;
    NativeWindow m_window;
    LoggingDisplay m_display{m_log, &m_window};
    LoggingScene m_title{m_log, "title"};
    LoggingScene m_demo{m_log, "demo"};
    std::unique_ptr<TestClock> m_clock;
    Scene* m_savedScene = nullptr;
    Display* m_savedDisplay = nullptr;
    FrameBuffer m_savedFrame = {};
};

// The steps of one frame with HIGH SPEED && LOW QUALITY on.
Log Steps(int count) {
    // The first step of a frame gets 0 and later ones 1, so Steps(3) is 0, 1, 1. A count of 0 also
    // gives one line, so a frame without a tick is compared with an empty log instead.
    Log steps{"title step 0"};
    for (int i = 1; i < count; ++i) steps.push_back("title step 1");
    return steps;
}

Log Presented(int number) {
    return {"title draw", "title number 0,192 " + std::to_string(number) + " mode 1",
            "display prepare", "display present", "display rect"};
}

Log Concat(Log a, const Log& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST_F(FrameClockTest, StartsAtTheClockWithNothingCounted) {
    EXPECT_EQ(m_clock->m_dwLastTick, kStart);
    EXPECT_EQ(m_clock->m_nTicks, 0);
    EXPECT_EQ(m_clock->m_nPendingClears, 0);
    EXPECT_EQ(m_clock->m_nScene, 0);
    EXPECT_EQ(m_clock->m_bLoop, 0);
    EXPECT_EQ(m_clock->m_bHighSpeed, 0);
}

// Of the elapsed / 16 whole ticks at most ten are stepped. After 1000 ms there are 62: ten steps
// run, the number drawn is 62 and m_dwLastTick moves by 62 * 16 = 992, so the other 52 ticks are
// dropped and not made up in the next frame.
TEST_F(FrameClockTest, RunsWholeTicksAtMostTenPerFrame) {
    struct Case {
        DWORD elapsed;
        int steps;       // 0: the frame does nothing
        int number;      // shown in the bottom line
        DWORD advanced;  // of `m_dwLastTick`
    };
    const Case cases[] = {
        {15, 0, 0, 0},  {16, 1, 1, 16},     {31, 1, 1, 16},
        {50, 3, 3, 48}, {160, 10, 10, 160}, {1000, 10, 62, 992},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("elapsed " + std::to_string(c.elapsed));
        m_clock->m_dwLastTick = kStart;
        m_clock->m_nTicks = 0;
        m_clock->m_bHighSpeed = 1;
        m_title.m_sized = 1;
        const Log log = FrameAt(c.elapsed);
        EXPECT_EQ(m_clock->m_dwLastTick, kStart + c.advanced);
        EXPECT_EQ(m_clock->m_nTicks, c.number);
        EXPECT_EQ(log, c.steps == 0 ? Log{} : Concat(Steps(c.steps), Presented(c.number)));
    }
}

// After 50 ms the last tick stands at 48. At 63 only 15 ms have passed since then; at 64 the tick
// is due. Taking the frame's own time as the last tick would delay it to 66.
TEST_F(FrameClockTest, RemainderBelowATickCarriesOver) {
    m_title.m_sized = 1;
    FrameAt(50);  // three ticks, 2 ms left over
    EXPECT_TRUE(FrameAt(63).empty());
    EXPECT_EQ(FrameAt(64), Concat(Steps(1), Presented(1)));
}

// In 32-bit unsigned arithmetic 10 - 0xFFFFFFFA is 16, exactly one tick, and 0xFFFFFFFA + 16 wraps
// to 10.
TEST_F(FrameClockTest, ClockWrappingPastZeroStillCountsTheTick) {
    m_title.m_sized = 1;
    m_clock->m_dwLastTick = 0xFFFFFFFAu;  // 6 ms before the wrap
    m_now = 10;
    m_log.clear();
    m_clock->DoFrame();
    EXPECT_EQ(m_log, Concat(Steps(1), Presented(1)));
    EXPECT_EQ(m_clock->m_dwLastTick, 10u);
}

// The title was made current without a Resize, so it is unsized. The waiting time is not used up:
// the last tick and the tick count keep their values.
TEST_F(FrameClockTest, UnsizedSceneIsNeverSteppedOrDrawn) {
    m_clock->m_nTicks = 5;
    EXPECT_TRUE(FrameAt(1000).empty());
    EXPECT_EQ(m_clock->m_nTicks, 5);
    EXPECT_EQ(m_clock->m_dwLastTick, kStart);
}

// What the loop waits for between passes: the tick after the last one run,
// nothing while the scene is unsized, and across the clock's wrap.
TEST_F(FrameClockTest, NextTickDueIsOneTickAfterTheLastRun) {
    EXPECT_EQ(m_clock->NextTickDue(), std::nullopt);
    m_title.m_sized = 1;
    EXPECT_EQ(m_clock->NextTickDue(), kStart + 16);
    FrameAt(50);
    EXPECT_EQ(m_clock->NextTickDue(), kStart + 64);
    // Nothing ran at 63: the due time stays.
    FrameAt(63);
    EXPECT_EQ(m_clock->NextTickDue(), kStart + 64);
    // This is 8 ms before the wrap, so the tick 16 ms later is due at 8.
    m_clock->m_dwLastTick = 0xFFFFFFF8u;
    EXPECT_EQ(m_clock->NextTickDue(), 8u);
}

// A frame gap (a screen saver's lower frame rate) spaces the frames out and
// leaves the ticks at 16 ms: a frame runs every tick due since the last.
TEST_F(FrameClockTest, AFrameGapSpacesTheFramesAndKeepsTheTicks) {
    m_title.m_sized = 1;
    m_clock->m_dwFrameGap = 34;
    m_clock->m_bHighSpeed = 1;
    EXPECT_EQ(FrameAt(16), Concat(Steps(1), Presented(1)));
    EXPECT_EQ(m_clock->NextTickDue(), kStart + 50);
    // Two ticks are already due, 33 ms after the frame at 16, but the gap holds the frame back
    // until 16 + 34 = 50.
    EXPECT_TRUE(FrameAt(49).empty());
    EXPECT_EQ(FrameAt(50), Concat(Steps(2), Presented(2)));
    EXPECT_EQ(m_clock->m_dwLastTick, kStart + 48);
    // The gap counts from the frame at 50, not from its last tick at 48, which would give 82.
    EXPECT_EQ(m_clock->NextTickDue(), kStart + 84);
}

TEST_F(FrameClockTest, WithoutADisplayNothingIsPresented) {
    m_title.m_sized = 1;
    theScreenManager.m_current = nullptr;
    EXPECT_EQ(FrameAt(16), Log({"title step 0", "title draw", "title number 0,192 1 mode 1"}));
}

// The clear falls between stepping and drawing, with the scene's save before it and its restore
// after it. A frame that runs takes one off the count, so 2 gives two clearing frames and the
// third is an ordinary one.
TEST_F(FrameClockTest, PendingClearsSaveAndRestoreThePictureAroundTheClear) {
    m_title.m_sized = 1;
    m_clock->m_nPendingClears = 2;
    const Log cleared = {"title step 0", "title save", "display clear", "title restore"};
    const Log expected = Concat(cleared, Presented(1));
    EXPECT_EQ(FrameAt(16), expected);
    EXPECT_EQ(FrameAt(32), expected);
    EXPECT_EQ(FrameAt(48), Concat(Steps(1), Presented(1)));
    EXPECT_EQ(m_clock->m_nPendingClears, 0);
}

// Full screen depends on the screen manager's own DirectDraw display, while the calls still go to
// m_current, the logging display. The palette is applied before the save and the clear.
TEST_F(FrameClockTest, PendingClearsApplyThePaletteOnlyInFullScreen) {
    DirectDrawDisplay& fullScreen = theScreenManager.m_directDrawDisplay;
    ASSERT_TRUE(fullScreen.OpenDirectDraw(&m_window));
    ASSERT_TRUE(theScreenManager.IsFullScreen());
    m_title.m_sized = 1;
    m_clock->m_nPendingClears = 1;
    const Log log = FrameAt(16);
    fullScreen.CloseDirectDraw();
    EXPECT_EQ(log, Concat({"title step 0", "display apply palette", "title save", "display clear",
                           "title restore"},
                          Presented(1)));
}

// Of the three steps due at 48 ms the second ends the scene, yet the third still runs and the
// frame is drawn and presented. Only then does the next scene get Init and Resize.
TEST_F(FrameClockTest, EndedSceneSwitchesAfterItsFrameIsPresented) {
    m_title.m_sized = 1;
    m_clock->m_bHighSpeed = 1;
    m_title.m_endAfterSteps = 2;
    const Log log = FrameAt(48);
    EXPECT_EQ(log, Concat(Concat(Steps(3), Presented(3)), {"demo init", "demo resize 320x200"}));
    EXPECT_EQ(theCurrentScene, &m_demo);
}

// Of the three frames the first is too early to run, the second presents and switches, and the
// third has no display. Only the second reaches the observer.
TEST_F(FrameClockTest, PresentObserverSeesEachPresentBeforeTheSceneSwitch) {
    m_title.m_sized = 1;
    m_title.m_endAfterSteps = 1;
    FrameClock::SetPresentObserver([this](Display& display) {
        m_log.push_back(&display == &m_display ? "observer" : "observer elsewhere");
    });
    const Log nothingDue = FrameAt(15);
    const Log switching = FrameAt(16);
    theScreenManager.m_current = nullptr;
    const Log withoutDisplay = FrameAt(32);
    // The observer is set on the class and captures this fixture, so it has to be removed before
    // the test ends.
    FrameClock::SetPresentObserver({});
    EXPECT_TRUE(nothingDue.empty());
    EXPECT_EQ(switching, Concat(Concat(Steps(1), Presented(1)),
                                {"observer", "demo init", "demo resize 320x200"}));
    EXPECT_EQ(withoutDisplay, Log({"demo step 0", "demo draw", "demo number 0,192 1 mode 1"}));
}

// The observer runs between Init and Resize. When Init returns -1, neither the observer nor Resize
// is reached.
TEST_F(FrameClockTest, SceneStartObserverSeesEachStartedSceneBeforeItsResize) {
    FrameClock::SetSceneStartObserver([this](Scene& scene) {
        m_log.push_back(&scene == &m_demo ? "started demo" : "started title");
    });
    m_clock->NextScene();
    const Log started = m_log;
    m_log.clear();
    m_clock->NextScene();
    const Log ending = m_log;
    m_log.clear();
    m_demo.m_initResult = -1;
    m_clock->NextScene();
    const Log failed = m_log;
    FrameClock::SetSceneStartObserver({});
    EXPECT_EQ(started, Log({"demo init", "started demo", "demo resize 320x200"}));
    EXPECT_EQ(ending, Log({"title init", "started title", "title resize 320x200"}));
    EXPECT_EQ(failed, Log({"demo init"}));
}

// The rows are consecutive switches on one clock, so the scene a row starts from is the one the
// row before it left current.
TEST_F(FrameClockTest, SequencerRunsTitleMainEndingMain) {
    struct Case {
        int loop;
        Scene* next;
        int scene;
    };
    // Title, then the main scene; the main scene gives way to the ending
    // screen, or starts again with LOOP.
    const Case cases[] = {
        {0, &m_demo, 1}, {0, &m_title, 0}, {0, &m_demo, 1},
        {1, &m_demo, 1}, {1, &m_demo, 1},  {0, &m_title, 0},
    };
    int step = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("switch " + std::to_string(step++));
        m_clock->m_bLoop = c.loop;
        m_log.clear();
        EXPECT_EQ(m_clock->NextScene(), 7);
        EXPECT_EQ(theCurrentScene, c.next);
        EXPECT_EQ(m_clock->m_nScene, c.scene);
        const std::string name = c.next == &m_demo ? "demo" : "title";
        EXPECT_EQ(m_log, Log({name + " init", name + " resize 320x200"}));
    }
    EXPECT_EQ(m_clock->m_endings, 0);
}

// A run takes two frames of one tick each; run 1 uses 48 and 64 ms. The first steps and presents,
// the second takes the step that ends the scene, and the demo is started again.
TEST_F(FrameClockTest, MainSceneEndingByItselfRepeatsWithLoop) {
    m_clock->m_bLoop = 1;
    m_clock->NextScene();
    m_demo.m_sized = 1;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        m_demo.m_phase = m_demo.m_lastPhase;  // still running
        m_demo.m_steps = 0;
        m_demo.m_endAfterSteps = -1;
        FrameAt(16 * (2 * run + 1));
        EXPECT_EQ(m_log.back(), "display rect");
        m_demo.m_endAfterSteps = m_demo.m_steps + 1;
        const Log log = FrameAt(16 * (2 * run + 2));
        EXPECT_EQ(log.back(), "demo resize 320x200");
        EXPECT_EQ(theCurrentScene, &m_demo);
        EXPECT_EQ(m_demo.m_phase, 0);
    }
}

// The failed Init skips Resize, so neither scene has been sized and the later frame does nothing.
TEST_F(FrameClockTest, FailingInitEndsTheProgramWithoutRunningTheScene) {
    m_demo.m_initResult = -1;
    m_clock->NextScene();
    EXPECT_EQ(m_log, Log({"demo init"}));
    EXPECT_EQ(m_clock->m_endings, 1);
    EXPECT_EQ(m_demo.m_sized, 0);
    EXPECT_TRUE(FrameAt(1000).empty());
}
