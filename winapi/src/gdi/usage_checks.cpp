// Debug checks of how a program uses window device contexts and drawing objects.
// Misuse of this kind works for a while and then shows up far from its cause (a DC
// that leaks every paint, an object that can never be deleted), so it is caught at a
// boundary: the message loop coming round again is the end of every handler that ran.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gdi/gdi_internal.h"
#include "gdi/gdi_objects.h"

namespace winapi {
namespace {

using gdi::DeviceContext;

bool reports_enabled() {
    const char* setting = std::getenv("QKWIN_GDI_CHECKS");
    if (setting != nullptr && *setting != '\0') {
        return std::strcmp(setting, "0") != 0;
    }
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

// The window a report is about, by handle and class, as a program's author knows it.
std::string describe_window(HWND window) {
    char handle[32];
    std::snprintf(handle, sizeof handle, "%p", static_cast<void*>(window));
    char className[64] = "";
    if (window == nullptr || GetClassNameA(window, className, sizeof className) == 0) {
        return std::string("window ") + handle + " (destroyed)";
    }
    return std::string("window ") + handle + " of class \"" + className + "\"";
}

[[gnu::format(printf, 1, 2)]] void report(const char* format, ...) {
    if (!reports_enabled()) {
        return;
    }
    std::fputs("qkwin: debug check: ", stderr);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
}

const char* function_of(DcSource source) {
    return source == DcSource::BeginPaint ? "BeginPaint" : "GetDC";
}

const char* give_back_function_of(DcSource source) {
    return source == DcSource::BeginPaint ? "EndPaint" : "ReleaseDC";
}

}  // namespace

void gdi_note_dc_handed_out(HDC dc, DcSource source) {
    DeviceContext* context = gdi::find_dc(dc);
    if (context == nullptr || context->kind != gdi::DcKind::Surface ||
        context->source != DcSource::Layer) {
        return;
    }
    context->source = source;
    context->dispatchDepth = gdi::state().dispatchDepth;
    ++gdi::state().windowDcsOut;
}

BOOL gdi_give_back_dc(HDC dc, DcSource way, HWND window) {
    if (dc == nullptr) {
        return FALSE;  // what a failed GetDC or BeginPaint handed out
    }
    DeviceContext* context = gdi::find_dc(dc);
    if (context == nullptr || context->kind != gdi::DcKind::Surface) {
        report(
            "%s of a device context that is not out (%s): given back twice, or never "
            "obtained from %s",
            give_back_function_of(way), describe_window(window).c_str(), function_of(way));
        return FALSE;
    }
    if (context->source != DcSource::Layer && context->source != way) {
        report("%s of the device context %s gave (%s): it goes back with %s",
               give_back_function_of(way), function_of(context->source),
               describe_window(context->window).c_str(), give_back_function_of(context->source));
    }
    return gdi_delete_surface_dc(dc);
}

void gdi_report_delete_of_selected(const char* kind) {
    report(
        "DeleteObject of a %s still selected into a device context: select the "
        "previous object back first (the %s is not deleted)",
        kind, kind);
}

void gdi_check_loop_boundary() {
    gdi::GdiState& s = gdi::state();
    if (s.windowDcsOut == 0) {
        return;
    }
    // At the outermost loop nothing may be out; in a loop a handler runs, what the
    // handlers around it hold is still in use.
    const int depth = s.dispatchDepth;
    s.deviceContexts.forEach([depth](std::uintptr_t, DeviceContext& dc) {
        if (dc.source == DcSource::Layer || dc.reported ||
            (depth > 0 && dc.dispatchDepth <= depth)) {
            return;
        }
        dc.reported = true;
        if (dc.source == DcSource::BeginPaint) {
            report("BeginPaint for %s had no EndPaint before the message loop went on",
                   describe_window(dc.window).c_str());
        } else {
            report(
                "a device context from GetDC for %s was not given back with ReleaseDC "
                "before the message loop went on",
                describe_window(dc.window).c_str());
        }
    });
}

GdiDispatchFrame::GdiDispatchFrame() {
    ++gdi::state().dispatchDepth;
}

GdiDispatchFrame::~GdiDispatchFrame() {
    --gdi::state().dispatchDepth;
}

namespace gdi {

const char* object_kind_name(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Brush:
            return "brush";
        case ObjectKind::Pen:
            return "pen";
        case ObjectKind::Bitmap:
            return "bitmap";
        case ObjectKind::Font:
            return "font";
    }
    return "drawing object";
}

}  // namespace gdi
}  // namespace winapi
