// The work area and the monitors. The layer shows one screen with nothing docked
// on it, so there is one monitor, the primary, and its work area is all of it.
#include "window/window_internal.h"

namespace {

// The one monitor's handle: any non-null value serves, as callers only pass it back.
HMONITOR primary_monitor() {
    static int identity = 0;
    return reinterpret_cast<HMONITOR>(&identity);
}

RECT screen_rect() {
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace

BOOL WINAPI SystemParametersInfoA(UINT uiAction, UINT, PVOID pvParam, UINT) {
    if (uiAction != SPI_GETWORKAREA || pvParam == nullptr) {
        return FALSE;
    }
    *static_cast<RECT*>(pvParam) = screen_rect();
    return TRUE;
}

HMONITOR WINAPI MonitorFromWindow(HWND hwnd, DWORD dwFlags) {
    if (dwFlags == MONITOR_DEFAULTTONULL && winapi::find_window(hwnd) == nullptr) {
        return nullptr;
    }
    return primary_monitor();
}

BOOL WINAPI GetMonitorInfoA(HMONITOR hMonitor, LPMONITORINFO lpmi) {
    if (hMonitor != primary_monitor() || lpmi == nullptr || lpmi->cbSize < sizeof(MONITORINFO)) {
        return FALSE;
    }
    lpmi->rcMonitor = screen_rect();
    lpmi->rcWork = screen_rect();
    lpmi->dwFlags = MONITORINFOF_PRIMARY;
    return TRUE;
}
