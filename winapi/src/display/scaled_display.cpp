// The display wrapper that shows every window at a whole-number factor: it hands the
// backend window places in the display's pixels and each surface enlarged, pixel by
// pixel, keeping an enlarged copy per window so only what changed is redrawn.
#include "display/scaled_display.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace winapi {
namespace {

// Display coordinates stay well inside int, whatever place a program asks for.
constexpr std::int64_t kCoordinateLimit = INT_MAX / 2;

struct ScaledState {
    const DisplayOps* inner = nullptr;
    int factor = 1;
    DisplayOps ops{};
    // The enlarged picture of each window, as the backend was last given it.
    std::unordered_map<DisplayWindow*, Surface> shown;
};

ScaledState& state() {
    static ScaledState instance;
    return instance;
}

LONG scaled(LONG value) {
    const std::int64_t product = static_cast<std::int64_t>(value) * state().factor;
    return static_cast<LONG>(std::clamp(product, -kCoordinateLimit, kCoordinateLimit));
}

RECT scaled(const RECT& r) {
    return RECT{scaled(r.left), scaled(r.top), scaled(r.right), scaled(r.bottom)};
}

DisplayWindow* create_window(HWND owner, const RECT& outer, bool popup, const char* title) {
    return state().inner->createWindow(owner, scaled(outer), popup, title);
}

void destroy_window(DisplayWindow* window) {
    state().shown.erase(window);
    state().inner->destroyWindow(window);
}

void place_window(DisplayWindow* window, const RECT& outer) {
    state().inner->placeWindow(window, scaled(outer));
}

// A screen in the program's pixels: the part of it whole program pixels cover,
// so a window the program keeps inside never reaches past the real screen.
RECT unscaled_inside(const RECT& device) {
    const int factor = state().factor;
    const auto down = [factor](LONG value) {
        return static_cast<LONG>(value >= 0 ? value / factor : -((-value + factor - 1) / factor));
    };
    const auto up = [&down](LONG value) {
        return static_cast<LONG>(-down(static_cast<LONG>(-value)));
    };
    return RECT{up(device.left), up(device.top), down(device.right), down(device.bottom)};
}

std::vector<DisplayMonitor> monitors() {
    std::vector<DisplayMonitor> screens = state().inner->monitors();
    for (DisplayMonitor& screen : screens) {
        screen.bounds = unscaled_inside(screen.bounds);
        screen.work = unscaled_inside(screen.work);
    }
    return screens;
}

bool begin_move(DisplayWindow* window, POINT screen) {
    return state().inner->beginMove(window, POINT{scaled(screen.x), scaled(screen.y)});
}

// Writes `area` of `surface` into `device` as squares of factor × factor pixels;
// rows and columns beyond the device surface are left out.
void enlarge(const Surface& surface, const RECT& area, int factor, Surface& device) {
    for (int y = area.top; y < area.bottom; ++y) {
        const int firstRow = y * factor;
        if (firstRow >= device.height) {
            break;
        }
        const int left = area.left * factor;
        const int right = std::min(area.right * factor, device.width);
        if (left >= right) {
            break;
        }
        std::uint32_t* row = &device.at(0, firstRow);
        for (int x = left; x < right; ++x) {
            row[x] = surface.at(x / factor, y);
        }
        const int lastRow = std::min(firstRow + factor, device.height);
        for (int copy = firstRow + 1; copy < lastRow; ++copy) {
            std::copy(row + left, row + right, &device.at(left, copy));
        }
    }
}

void present(DisplayWindow* window, const Surface& surface, const RECT& dirty) {
    ScaledState& s = state();
    const int width = std::min(surface.width * s.factor, kMaxSurfaceSide);
    const int height = std::min(surface.height * s.factor, kMaxSurfaceSide);
    Surface& device = s.shown[window];
    RECT area = rect_intersect(dirty, RECT{0, 0, surface.width, surface.height});
    if (device.width != width || device.height != height) {
        // A new size: the enlarged copy is made anew from the whole surface.
        device = Surface(width, height);
        area = RECT{0, 0, surface.width, surface.height};
    }
    if (rect_empty(area)) {
        return;
    }
    enlarge(surface, area, s.factor, device);
    const RECT shownArea = rect_intersect(scaled(area), RECT{0, 0, width, height});
    s.inner->present(window, device, shownArea);
}

}  // namespace

const DisplayOps& scaled_display_ops(const DisplayOps& inner, int factor) {
    ScaledState& s = state();
    s.inner = &inner;
    s.factor = std::clamp(factor, 1, kMaxDisplayScale);
    // Everything that has no place or pixels in it (titles, icons, focus, events,
    // cursor, clipboard) goes to the backend unchanged.
    s.ops = inner;
    s.ops.createWindow = create_window;
    s.ops.destroyWindow = destroy_window;
    s.ops.placeWindow = place_window;
    s.ops.present = present;
    // Screens and the window manager's move speak in the display's pixels.
    s.ops.monitors = inner.monitors != nullptr ? monitors : nullptr;
    s.ops.beginMove = inner.beginMove != nullptr ? begin_move : nullptr;
    return s.ops;
}

}  // namespace winapi
