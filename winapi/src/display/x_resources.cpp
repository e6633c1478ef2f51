// Reads the X resource database over a short connection of its own, before any
// window of ours exists.
#include "display/x_resources.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstring>

namespace winapi {

std::string x_resource(const char* name, const char* className) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return std::string();
    }
    std::string found;
    const char* resources = XResourceManagerString(display);
    if (resources != nullptr) {
        XrmInitialize();
        XrmDatabase database = XrmGetStringDatabase(resources);
        char* type = nullptr;
        XrmValue value{};
        if (database != nullptr && XrmGetResource(database, name, className, &type, &value) != 0 &&
            value.addr != nullptr && type != nullptr && std::strcmp(type, "String") == 0) {
            found.assign(value.addr, strnlen(value.addr, value.size));
        }
        if (database != nullptr) {
            XrmDestroyDatabase(database);
        }
    }
    XCloseDisplay(display);
    return found;
}

}  // namespace winapi
