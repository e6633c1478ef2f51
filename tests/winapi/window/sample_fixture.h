// The sample program's main window, shown and painted before each test and destroyed
// after it with its objects and any messages left, for the tests that drive it.
#pragma once

#include <gtest/gtest.h>

#include "sample_app.h"
#include "winapi_testing.h"

namespace sample {

class SampleWindowFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        winapi_testing::use_headless_display();
        winapi_testing::clear_idle_step();
        register_classes(GetModuleHandleA(nullptr));
        window_ = create_main_window(GetModuleHandleA(nullptr));
        ASSERT_NE(nullptr, window_);
        ShowWindow(window_, SW_SHOW);
        UpdateWindow(window_);
        winapi_testing::run_until_idle();
    }
    void TearDown() override {
        DestroyWindow(window_);
        winapi_testing::run_until_idle();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        release_objects();
    }

    HWND window_ = nullptr;
};

}  // namespace sample
