// preview-stand-in.exe SECONDS: what the Screen Saver Settings are to a
// screen saver's preview, for its test: a window of another process with a
// black 152 x 112 child, whose handle it prints in decimal on a line of
// its own; after SECONDS it destroys the child (as the settings do when
// they close), then ends a second later.
#include <cstdio>
#include <cstdlib>

#include "platform/win32/windows_api.h"

namespace {

constexpr UINT_PTR kDestroy = 1;
constexpr UINT_PTR kEnd = 2;
HWND thePreview = nullptr;

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kDestroy) {
        KillTimer(window, kDestroy);
        DestroyWindow(thePreview);
        SetTimer(window, kEnd, 1000, nullptr);
        return 0;
    }
    if (message == WM_TIMER && wParam == kEnd) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const int seconds = std::atoi(argv[1]);
    WNDCLASSEXW windowClass{sizeof windowClass};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = L"QuilPreviewStandIn";
    RegisterClassExW(&windowClass);
    const HWND frame = CreateWindowExW(0, L"QuilPreviewStandIn", L"Preview",
                                       WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 200, 160,
                                       nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    thePreview =
        CreateWindowExW(0, L"QuilPreviewStandIn", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 24,
                        24, 152, 112, frame, nullptr, GetModuleHandleW(nullptr), nullptr);
    std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(thePreview)));
    std::fflush(stdout);
    SetTimer(frame, kDestroy, UINT(seconds * 1000), nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
