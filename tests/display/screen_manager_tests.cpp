#include <gtest/gtest.h>

#include "display/screen_manager.h"

TEST(ScreenManager, ChoosesTheDibDisplayWhenBothWindowedDisplaysExist) {
    ScreenManager manager;
    EXPECT_EQ(manager.m_windowed, &manager.m_dibDisplay);
}
