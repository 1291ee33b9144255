#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/win/afx_win_app.h"
#include "tests/support/message_boxes.h"

namespace {

// An application whose start or loop runs out of memory.
class FailingApp : public CWinApp {
public:
    explicit FailingApp(bool inInit) : m_bInInit(inInit) {}

    BOOL InitInstance() override {
        if (m_bInInit) throw std::bad_alloc();
        return TRUE;
    }
    int Run() override { throw std::bad_alloc(); }

private:
    bool m_bInInit;
};

TEST(AfxWinMainTest, RunningOutOfMemoryShowsTheBoxAndEndsWithOne) {
    for (const bool inInit : {true, false}) {
        MessageBoxes boxes;
        FailingApp app(inInit);
        EXPECT_EQ(AfxWinMain(app), 1) << "in InitInstance: " << inInit;
        EXPECT_EQ(boxes.texts, std::vector<std::string>{"Out of memory. Quil has to close."})
            << "in InitInstance: " << inInit;
    }
}

}  // namespace
