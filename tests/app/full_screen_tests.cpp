// Entering full screen when DirectDraw is missing, cannot be opened, or has
// no mode for the picture: message 61401, and the window stays as it was with
// the cursor.
#include <QDialog>

#include "platform/win/emulated_system.h"
#include "platform/win/user.h"
#include "scenes/demo_scene.h"
#include "tests/app/app_fixture.h"
#include "tools/qt-host-access/qt_host_access.h"

namespace {

const char kFullScreenFailed[] =
    "Failed to set full screen mode.\nInstall DirectX correctly.\nAnd delete fake ddraw.dll";

}  // namespace

class FullScreenTest : public AppTest {
protected:
    void TearDown() override {
        theScreenManager.m_directDrawDisplay.m_available = m_available;
        ResetEmulatedSystem();
        AppTest::TearDown();
    }
    int m_available = theScreenManager.m_directDrawDisplay.m_available;
};

TEST_F(FullScreenTest, AFailedEntryStaysInTheWindowWithTheCursorAndMessage61401) {
    struct Case {
        const char* name;
        std::function<void()> breakDirectDraw;
    };
    const Case cases[] = {
        {"DirectDraw not available", [] { theScreenManager.m_directDrawDisplay.m_available = 0; }},
        {"DirectDraw fails to open",
         [] {
             EmulatedSystem system;
             system.hasDirectDraw = false;
             SetEmulatedSystem(system);
         }},
        {"no 8-bit mode for the picture",
         [] {
             EmulatedSystem system;
             system.displayModes = {{640, 480, 16}};
             SetEmulatedSystem(system);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakDirectDraw();
        m_boxes.clear();
        m_fullScreenAtBox.clear();
        // The first fit tries full screen at once.
        ASSERT_TRUE(Start());
        EXPECT_EQ(m_boxes, std::vector<std::string>{kFullScreenFailed});
        EXPECT_EQ(m_fullScreenAtBox, std::vector<bool>{false});
        EXPECT_FALSE(theScreenManager.IsFullScreen());
        EXPECT_FALSE(theScreenManager.m_directDrawDisplay.IsDirectDrawOpen());
        EXPECT_FALSE(Frame()->InDisplayMode());
        EXPECT_EQ(theScreenManager.m_current, theScreenManager.m_windowed);
        EXPECT_NE(GetCursor(), nullptr);
        EXPECT_EQ(GetCapture(), nullptr);
        // The frame clock presents in the window again.
        EXPECT_EQ(theScreenManager.m_frameBuffer.pixels, theScreenManager.m_windowed->m_pixels);
        EXPECT_EQ(theTitleScene.m_sized, 1);

        // F4 tries again, with the same outcome.
        Key(Qt::Key_F4);
        EXPECT_EQ(m_boxes.size(), 2u);
        EXPECT_FALSE(theScreenManager.IsFullScreen());

        QtWindowOf(Frame()).close();
        Settle();
        theApp.PumpMessage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        thePackArchive.Close();
        theScreenManager.m_directDrawDisplay.m_available = m_available;
        ResetEmulatedSystem();
    }
}

// Without a windowed display the window has no picture of its own: the
// program goes full screen at the first fit and stays there, with the keys
// of full screen, or ends with message 61401 when full screen fails too.
class NoWindowedDisplayTest : public FullScreenTest {
protected:
    void SetUp() override {
        FullScreenTest::SetUp();
        m_windowed = theScreenManager.m_windowed;
        theScreenManager.m_windowed = nullptr;
        theScreenManager.m_current = nullptr;
    }
    void TearDown() override {
        FullScreenTest::TearDown();
        theScreenManager.m_windowed = m_windowed;
        theScreenManager.m_current = m_windowed;
    }
    Display* m_windowed = nullptr;
};

TEST_F(NoWindowedDisplayTest, StartsFullScreenAndKeepsItsKeysThere) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(theScreenManager.IsFullScreen());
    EXPECT_TRUE(m_boxes.empty());
    // P and F4 have no window to go back to: the capture stays.
    Key(Qt::Key_P);
    Key(Qt::Key_F4);
    EXPECT_TRUE(theScreenManager.IsFullScreen());
    EXPECT_NE(GetCapture(), nullptr);
    EXPECT_EQ(GetCursor(), nullptr);
    // So F9 opens nothing, and one Space runs Start once.
    int dialogs = 0;
    SetDialogAnswerer([&dialogs](QDialog& dialog) {
        ++dialogs;
        dialog.reject();
    });
    Key(Qt::Key_F9);
    EXPECT_EQ(dialogs, 0);
    Key(Qt::Key_Space);
    EXPECT_EQ(Frame()->m_nScene, 1);
    EXPECT_EQ(theCurrentScene, &theDemoScene);
}

TEST_F(NoWindowedDisplayTest, WithoutFullScreenEitherShowsMessage61401AndEndsWithStatusOne) {
    theScreenManager.m_directDrawDisplay.m_available = 0;
    // The window fits, and tries full screen, once the loop runs.
    ASSERT_TRUE(theApp.InitInstance());
    EXPECT_EQ(theApp.Run(), 1);
    EXPECT_EQ(m_boxes, std::vector<std::string>{kFullScreenFailed});
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
}
