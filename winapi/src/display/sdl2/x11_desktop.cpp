// Xlib calls kept apart from the rest of the layer: its headers define names (Window,
// None, Bool) that the platform's headers use for other things.
#include "display/sdl2/x11_desktop.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace winapi {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

struct XTarget {
    Display* display = nullptr;
    ::Window window = 0;
};

bool x_target(SDL_Window* window, XTarget* target) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    target->display = info.info.x11.display;
    target->window = info.info.x11.window;
    return true;
}

Atom atom(Display* display, const char* name) {
    return XInternAtom(display, name, False);
}

void set_atoms(const XTarget& target, const char* property, const Atom* values, int count) {
    const Atom name = atom(target.display, property);
    if (count == 0) {
        XDeleteProperty(target.display, target.window, name);
        return;
    }
    XChangeProperty(target.display, target.window, name, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values), count);
}

// An EWMH window manager names a window of its own on the root window.
bool window_manager_running(Display* display) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(
        display, DefaultRootWindow(display), atom(display, "_NET_SUPPORTING_WM_CHECK"), 0, 1,
        False, XA_WINDOW, &type, &format, &count, &remaining, &data);
    const bool found = status == Success && type == XA_WINDOW && count == 1;
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

}  // namespace

void x11_mark_owner(SDL_Window* window, SDL_Window* owner, bool modal) {
    XTarget target;
    XTarget ownerTarget;
    if (!x_target(window, &target)) {
        return;
    }
    if (owner == nullptr || !x_target(owner, &ownerTarget)) {
        XDeleteProperty(target.display, target.window, XA_WM_TRANSIENT_FOR);
        const Atom normal = atom(target.display, "_NET_WM_WINDOW_TYPE_NORMAL");
        set_atoms(target, "_NET_WM_WINDOW_TYPE", &normal, 1);
        set_atoms(target, "_NET_WM_STATE", nullptr, 0);
        XFlush(target.display);
        return;
    }
    XSetTransientForHint(target.display, target.window, ownerTarget.window);
    const Atom dialog = atom(target.display, "_NET_WM_WINDOW_TYPE_DIALOG");
    set_atoms(target, "_NET_WM_WINDOW_TYPE", &dialog, 1);
    Atom states[3];
    int count = 0;
    if (modal) {
        states[count++] = atom(target.display, "_NET_WM_STATE_MODAL");
    }
    states[count++] = atom(target.display, "_NET_WM_STATE_SKIP_TASKBAR");
    states[count++] = atom(target.display, "_NET_WM_STATE_SKIP_PAGER");
    set_atoms(target, "_NET_WM_STATE", states, count);
    XFlush(target.display);
}

bool x11_begin_move(SDL_Window* window, int x, int y) {
    XTarget target;
    if (!x_target(window, &target) || !window_manager_running(target.display)) {
        return false;
    }
    constexpr long kMoveAction = 8;  // _NET_WM_MOVERESIZE_MOVE
    constexpr long kNormalSource = 1;
    const ::Window root = DefaultRootWindow(target.display);
    // The window manager can only take the pointer once our implicit grab is gone.
    XUngrabPointer(target.display, CurrentTime);
    XEvent move{};
    move.xclient.type = ClientMessage;
    move.xclient.window = target.window;
    move.xclient.message_type = atom(target.display, "_NET_WM_MOVERESIZE");
    move.xclient.format = 32;
    move.xclient.data.l[0] = x;
    move.xclient.data.l[1] = y;
    move.xclient.data.l[2] = kMoveAction;
    move.xclient.data.l[3] = Button1;
    move.xclient.data.l[4] = kNormalSource;
    XSendEvent(target.display, root, False, SubstructureRedirectMask | SubstructureNotifyMask,
               &move);
    // The release of the button goes to the window manager now; SDL, which saw the
    // press, would otherwise drop our next press as a repeat. A release of our own
    // tells it the button is up.
    XEvent release{};
    release.xbutton.type = ButtonRelease;
    release.xbutton.display = target.display;
    release.xbutton.window = target.window;
    release.xbutton.root = root;
    release.xbutton.button = Button1;
    release.xbutton.state = Button1Mask;
    release.xbutton.same_screen = True;
    XSendEvent(target.display, target.window, False, ButtonReleaseMask, &release);
    XFlush(target.display);
    return true;
}

#else

void x11_mark_owner(SDL_Window*, SDL_Window*, bool) {}

bool x11_begin_move(SDL_Window*, int, int) {
    return false;
}

#endif

}  // namespace winapi
