// The maker's web address, one build setting (QKF_WEB_ADDRESS) shown by the main
// window and opened from the About window.
#pragma once

#ifndef QKF_WEB_ADDRESS
#error "QKF_WEB_ADDRESS must be defined by the build"
#endif

constexpr char kWebAddress[] = QKF_WEB_ADDRESS;
