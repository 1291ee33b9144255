// The button a message box answers with when Enter is pressed.
#include <gtest/gtest.h>

#include "platform/win/message_box.h"

namespace {

TEST(MessageBoxTest, DefaultButtonIsOkUnlessTheSecondOfOkCancelIsTheDefault) {
    struct Case {
        UINT type;
        int button;
    };
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_ICONEXCLAMATION, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONEXCLAMATION, IDCANCEL},
    };
    for (const Case& c : cases) EXPECT_EQ(DefaultButton(c.type), c.button) << "type " << c.type;
}

}  // namespace
