// Output of the Windows probes: one observation a line, "area: what was seen", so
// the run on the layer and the run under Wine compare line by line. Both builds of
// a probe are the same source, so nothing here may depend on which one it is.
#ifndef QKF_WINDOWS_PROBES_PROBE_OUTPUT_H
#define QKF_WINDOWS_PROBES_PROBE_OUTPUT_H

#include <windows.h>

#include <cstdarg>
#include <cstdio>

namespace probe {

// Prints one line; the format is printf's.
inline void line(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::putchar('\n');
    std::fflush(stdout);
}

inline void rect(const char* what, const RECT& r) {
    line("%s: %ld %ld %ld %ld", what, static_cast<long>(r.left), static_cast<long>(r.top),
         static_cast<long>(r.right), static_cast<long>(r.bottom));
}

inline void colour(const char* what, COLORREF value) {
    line("%s: %02x %02x %02x", what, GetRValue(value), GetGValue(value), GetBValue(value));
}

// A hidden window whose DC the drawing probes make their memory DCs and bitmaps
// compatible with, as the editor does (the layer has no screen DC).
class HiddenWindow {
  public:
    HiddenWindow() {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "ProbeHiddenWindow";
        RegisterClassExA(&windowClass);
        window_ = CreateWindowExA(0, "ProbeHiddenWindow", "probe", WS_OVERLAPPEDWINDOW, 0, 0,
                                  200, 200, nullptr, nullptr, GetModuleHandleA(nullptr),
                                  nullptr);
    }
    ~HiddenWindow() { DestroyWindow(window_); }
    HiddenWindow(const HiddenWindow&) = delete;
    HiddenWindow& operator=(const HiddenWindow&) = delete;

    HWND handle() const { return window_; }

    // A bitmap compatible with the window, of the given size.
    HBITMAP compatible_bitmap(int width, int height) const {
        HDC dc = GetDC(window_);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
        ReleaseDC(window_, dc);
        return bitmap;
    }

    HDC compatible_dc() const {
        HDC dc = GetDC(window_);
        HDC memory = CreateCompatibleDC(dc);
        ReleaseDC(window_, dc);
        return memory;
    }

  private:
    HWND window_;
};

}  // namespace probe

#endif
