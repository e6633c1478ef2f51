// The sample as a real program: WinMain shows the window, paints it, then closes it
// through its own message queue and reports which display it ran on.
#include <cstdio>

#include "sample_app.h"
#include "winapi_testing.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    sample::register_classes(instance);
    HWND window = sample::create_main_window(instance);
    if (window == nullptr) {
        std::fprintf(stderr, "sample: no main window\n");
        return 2;
    }
    sample::state().closeWhenStarted = true;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    PostMessageA(window, WM_APP, 0, 0);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    sample::release_objects();
    std::printf("sample: display %s, %d paints, window %s\n", winapi_testing::display_name(),
                sample::state().mainPaints, IsWindow(window) ? "open" : "closed");
    return static_cast<int>(msg.wParam);
}
