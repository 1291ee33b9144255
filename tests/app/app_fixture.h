// A fixture that runs the real application on the offscreen platform: data
// from the build's quil.dat (or a folder made by the test), message boxes and
// dialogs answered by the test, and a clock the test turns.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/demo_app.h"
#include "app/main_frame.h"
#include "app/start_options.h"
#include "data/pack_archive.h"
#include "display/screen_manager.h"
#include "platform/win/afx_dialog.h"
#include "platform/win/clock.h"
#include "platform/win/message_box.h"
#include "scenes/title_scene.h"
#include "tests/support/keyboard.h"
#include "tools/qt-host-access/qt_host_access.h"

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldDirectory = std::filesystem::current_path();
        const char* binaryDir = std::getenv("QUIL_BINARY_DIR");
        ASSERT_NE(binaryDir, nullptr);
        m_binaryDir = binaryDir;
        std::filesystem::current_path(m_binaryDir);
        SetMessageBoxAnswerer([this](const std::string& text, UINT) {
            m_boxes.push_back(text);
            m_fullScreenAtBox.push_back(theScreenManager.IsFullScreen());
            return IDOK;
        });
        SetTimeSource([this] {
            ++m_clockReads;
            if (m_onClock) m_onClock();
            return m_now;
        });
    }

    void TearDown() override {
        SetDialogAnswerer({});
        m_onClock = {};
        if (CMainFrame* frame = Frame()) QtWindowOf(frame).close();
        Settle();
        // Takes the quit message the closing posted.
        theApp.PumpMessage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        thePackArchive.Close();
        theScreenManager.SetBrighten(0, 0);
        theScreenManager.m_directDrawDisplay.m_waitVSync = 0;
        theStartOptions = {};
        SetMessageBoxAnswerer({});
        SetTimeSource({});
        std::filesystem::current_path(m_oldDirectory);
        if (!m_dataRoot.empty()) std::filesystem::remove_all(m_dataRoot);
    }

    static CMainFrame* Frame() { return static_cast<CMainFrame*>(theApp.m_pMainWnd); }

    // Handles every waiting event, as the loop does between two frames.
    static void Settle() {
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    }

    static void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&QtWindowOf(Frame()), &press);
        Settle();
    }

    // A key pressed and released on the keyboard: the window system gives it to
    // the window with the focus, and Qt to its focus widget or open menu.
    static void Type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        TypeKey(&QtWindowOf(Frame()), key, modifiers);
        Settle();
    }

    // A key press that waits in the queue for the loop.
    static void PostKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QCoreApplication::postEvent(&QtWindowOf(Frame()),
                                    new QKeyEvent(QEvent::KeyPress, key, modifiers));
    }

    // Starts the program as the framework does, up to the loop.
    bool Start() {
        const bool started = theApp.InitInstance() != 0;
        Settle();
        return started;
    }

    // Runs one frame of 16 ms.
    void Frame16() {
        m_now += 16;
        Frame()->DoFrame();
    }

    // A folder with a quil.dat that is no pack (it opens with no entries) and
    // the named data files taken out of the build's pack into DAT.
    void UseDataFolder(const std::vector<std::string>& files) {
        MakeDataFolder();
        std::filesystem::create_directories(m_dataDir / "DAT");
        std::ofstream(m_dataDir / "quil.dat") << "no pack here";
        PackArchive pack;
        ASSERT_TRUE(pack.Open((m_binaryDir / "quil.dat").c_str(), CFile::modeRead));
        for (const std::string& file : files) {
            const std::string entryName = "DAT\\" + file;
            const int entry = pack.OpenEntry(entryName.c_str());
            ASSERT_GE(entry, 0) << file;
            CFileStatus status;
            ASSERT_TRUE(pack.GetEntryStatus(entry, status));
            std::vector<char> bytes(std::size_t(status.m_size));
            ASSERT_EQ(pack.ReadEntry(entry, bytes.data(), UINT(bytes.size())), UINT(bytes.size()));
            pack.CloseEntry(entry);
            std::ofstream(m_dataDir / "DAT" / file, std::ios::binary)
                .write(bytes.data(), std::streamsize(bytes.size()));
        }
        std::filesystem::current_path(m_dataDir);
    }

    // A folder without quil.dat, in a parent without one either.
    void UseEmptyFolder() {
        MakeDataFolder();
        std::filesystem::current_path(m_dataDir);
    }

    void MakeDataFolder() {
        m_dataRoot = std::filesystem::temp_directory_path() /
                     ("quil-app-test-" + std::to_string(::getpid()));
        m_dataDir = m_dataRoot / "run";
        std::filesystem::create_directories(m_dataDir);
    }

    std::vector<std::string> m_boxes;
    std::vector<bool> m_fullScreenAtBox;
    DWORD m_now = 1000;
    int m_clockReads = 0;
    std::function<void()> m_onClock;
    std::filesystem::path m_binaryDir;
    std::filesystem::path m_oldDirectory;
    std::filesystem::path m_dataRoot;
    std::filesystem::path m_dataDir;
};
