/*
 * Keeps what a screen saver has asked of the host in one shared state and answers the host's
 * questions from it. EndOnInput arms the end, and EndsScreenSaver then looks at each message it is
 * given, swallowing small pointer moves and calling the end at the first real input.
 * MakeWindowsInside stores the parent window and the call for its loss, which WindowPlace and
 * PlaceGone hand on. WriteUserSetting stands apart and writes one registry value.
 */
#include "platform/win32/saver_support.h"

#include <cstdlib>
#include <utility>

#include "platform/win32/win32_access.h"
#include "platform/win32/win32_text.h"

namespace {

// Pixels the pointer may move before the saver ends: Windows sends a move
// when a window appears under the pointer, and a desk shakes a little.
constexpr int kPointerSlack = 4;

struct SaverState {
    std::function<void()> end;
    bool pointerKnown = false;
    POINT pointer{};
    HWND place = nullptr;
    std::function<void()> gone;
};

SaverState& State() {
    static SaverState state;
    return state;
}

}  // namespace

void EndOnInput(std::function<void()> end) {
    State().end = std::move(end);
    // Forgets the old pointer position, so that the next move sets a new reference instead of
    // being measured from an earlier one.
    State().pointerKnown = false;
}

bool EndsScreenSaver(UINT message, LPARAM /*lParam*/) {
    SaverState& state = State();
    // With nothing armed, messages go on to the windows untouched.
    if (!state.end) return false;
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_XBUTTONDOWN:
            break;
        case WM_MOUSEMOVE: {
            // In screen pixels: the window itself may move meanwhile.
            POINT pointer;
            GetCursorPos(&pointer);
            // The first move only sets the reference point. It returns true, so the window does
            // not see it.
            if (!state.pointerKnown) {
                state.pointerKnown = true;
                state.pointer = pointer;
                return true;
            }
            // Measured from the reference and not from the last move, so a slow drift adds up:
            // from x 100, a move to 104 is swallowed and one to 105 ends the saver.
            if (std::abs(pointer.x - state.pointer.x) <= kPointerSlack &&
                std::abs(pointer.y - state.pointer.y) <= kPointerSlack)
                return true;
            break;
        }
        default:
            return false;
    }
    // Told once.
    const std::function<void()> end = std::exchange(state.end, nullptr);
    // Called from a local copy with the state already empty, so input that arrives while it runs
    // does not call it again, and it may itself arm a new end.
    end();
    return true;
}

void MakeWindowsInside(std::uintptr_t window, std::function<void()> gone) {
    State().place = reinterpret_cast<HWND>(window);
    State().gone = std::move(gone);
}

HWND WindowPlace() { return State().place; }

void PlaceGone() {
    if (State().gone) State().gone();
}

bool WriteUserSetting(const std::string& organisation, const std::string& application,
                      const std::string& key, unsigned value) {
    const std::wstring subKey = WideFromUtf8("Software\\" + organisation + "\\" + application);
    const DWORD data = value;
    return RegSetKeyValueW(HKEY_CURRENT_USER, subKey.c_str(), WideFromUtf8(key).c_str(), REG_DWORD,
                           &data, sizeof data) == ERROR_SUCCESS;
}
