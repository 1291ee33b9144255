// The Qt host's keys: Qt names a key by what the viewer's layout gives
// (its key()), and the host reports that, whatever key of the keyboard
// gave it.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "platform/qt/qt_keys.h"
#include "tests/support/host_key_table.h"

namespace {

TEST(QtKeys, KeysWithoutACharacterHaveTheVirtualKeysOfTheTable) {
    for (const HostKeyRow& row : kHostKeyTable)
        EXPECT_EQ(VirtualKeyFromQtKey(row.qtKey), row.virtualKey) << row.pageCode;
}

// A key event as the X server's keyboard gives it: the key at the place
// of scanCode on the keyboard, giving qtKey and text in the layout.
struct LayoutKey {
    const char* what;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode;
    const char* text;
    unsigned virtualKey;
    unsigned hostModifiers;
};

void PrintTo(const LayoutKey& key, std::ostream* out) { *out << key.what; }

class QtLayoutKeyTest : public ::testing::TestWithParam<LayoutKey> {};

TEST_P(QtLayoutKeyTest, IsReportedByWhatTheLayoutGives) {
    const LayoutKey& k = GetParam();
    const QKeyEvent event(QEvent::KeyPress, k.qtKey, k.modifiers, k.scanCode, 0, 0,
                          QString::fromUtf8(k.text));
    const HostKeyEvent key = HostKeyFromQt(event);
    EXPECT_EQ(key.virtualKey, k.virtualKey);
    EXPECT_EQ(key.modifiers, k.hostModifiers);
}

// X key codes of a pc105 keyboard: 27 is where QWERTY has R, 29 Y, 33 P,
// 24 Q, 10 the digit row's 1, 104 the keypad's Enter, 80 its 8.
INSTANTIATE_TEST_SUITE_P(
    Layouts, QtLayoutKeyTest,
    ::testing::Values(
        LayoutKey{"Dvorak P, on QWERTY's R", Qt::Key_P, Qt::NoModifier, 27, "p", 'P', 0},
        LayoutKey{"Dvorak Alt+F, on QWERTY's Y", Qt::Key_F, Qt::AltModifier, 29, "", 'F', kHostAlt},
        LayoutKey{"Dvorak L, on QWERTY's P", Qt::Key_L, Qt::NoModifier, 33, "l", 'L', 0},
        LayoutKey{"AZERTY A, on QWERTY's Q", Qt::Key_A, Qt::NoModifier, 24, "a", 'A', 0},
        LayoutKey{"Shift+P", Qt::Key_P, Qt::ShiftModifier, 33, "P", 'P', kHostShift},
        LayoutKey{"AZERTY &, on the digit row's 1", Qt::Key_Ampersand, Qt::NoModifier, 10, "&", 0,
                  0},
        LayoutKey{"a letter of no virtual key", Qt::Key_Eacute, Qt::NoModifier, 11, "\xc3\xa9", 0,
                  0},
        LayoutKey{"the keypad's Enter", Qt::Key_Enter, Qt::KeypadModifier, 104, "\r", VK_RETURN, 0},
        LayoutKey{"the keypad's 8 with Num Lock", Qt::Key_8, Qt::KeypadModifier, 80, "8", '8', 0},
        LayoutKey{"the keypad's 8 without Num Lock", Qt::Key_Up, Qt::KeypadModifier, 80, "", VK_UP,
                  0},
        LayoutKey{"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, 23, "", VK_TAB, kHostShift}));

}  // namespace
