// One resource of the X server's resource database (the RESOURCE_MANAGER property
// that xrdb loads), kept apart because Xlib's names clash with the layer's.
#pragma once

#include <string>

namespace winapi {

// The string value of resource `name` (class `className`) on the X display named by
// DISPLAY; empty when there is no such display or resource.
std::string x_resource(const char* name, const char* className);

}  // namespace winapi
