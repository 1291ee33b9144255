// The fixture of the Windows-named layer's tests on the recording host: the
// application's resources, and a frame window with its toolbar and status
// line as the main window makes them.
#pragma once

#include <gtest/gtest.h>

#include "app/resources/resource_ids.h"
#include "app/resources/resource_tables.h"
#include "platform/win/afx_control_bar.h"
#include "platform/win/afx_frame_wnd.h"
#include "platform/win/afx_resources.h"
#include "platform/win/afx_win_app.h"
#include "tests/support/recording_host/recording_host.h"

class RecordedFrame : public CFrameWnd {
public:
    CToolBar toolBar;
    CStatusBar statusBar;
};

class RecordedTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterResources(QuilResources());
        TheRecordingHost() = RecordingHost();
    }
    // A frame window with its bars, shown; null after a failure.
    RecordedFrame* MakeFrame() {
        auto* frame = new RecordedFrame;
        if (!frame->LoadFrame(IDR_MAINFRAME)) return nullptr;
        const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS};
        if (!frame->toolBar.Create(frame) || !frame->toolBar.LoadToolBar(IDR_MAINFRAME) ||
            !frame->statusBar.Create(frame) || !frame->statusBar.SetIndicators(indicators, 2))
            return nullptr;
        frame->ShowWindow(SW_SHOWNORMAL);
        m_frame = frame;
        return frame;
    }
    RecordingWindow& Window() { return *TheRecordingHost().windows.front(); }
    void TearDown() override {
        if (m_frame != nullptr) m_frame->DestroyWindow();
        TheRecordingHost().DeleteScheduledObjects();
        TheRecordingHost() = RecordingHost();
    }

private:
    RecordedFrame* m_frame = nullptr;
};
