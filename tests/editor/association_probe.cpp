// A stand-in for the editor program in the association test: it starts the editor's
// windows on the headless display and presses Associate in the Options window, so the
// registration names this very program file wherever it has been copied to. Started
// with a document path instead, as the desktop would start the registered program,
// it writes that path to the file named by QKF_PROBE_RECORD.
#include <cstdio>
#include <cstdlib>

#include "editor_app.h"
#include "editor_globals.h"
#include "winapi_testing.h"

namespace wt = winapi_testing;

namespace {

constexpr int kAssociateId = 1;

int record_document(const char* document) {
    const char* record = std::getenv("QKF_PROBE_RECORD");
    if (record == nullptr) {
        return 1;
    }
    FILE* out = std::fopen(record, "w");
    if (out == nullptr) {
        return 1;
    }
    std::fputs(document, out);
    return std::fclose(out) == 0 ? 0 : 1;
}

// Prints the message box's text and presses its OK button.
void answer_box() {
    HWND box = GetActiveWindow();
    char text[512] = "";
    GetWindowTextA(GetDlgItem(box, 0), text, sizeof text);
    std::printf("%s", text);
    HWND ok = GetDlgItem(box, IDOK);
    wt::mouse_down(ok, 5, 5);
    wt::mouse_up(ok, 5, 5);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2) {
        return record_document(argv[1]);
    }
    wt::use_headless_display();
    prepare_document("");
    create_windows(GetModuleHandleA(nullptr));
    wt::run_until_idle();
    wt::set_idle_step(answer_box);
    SendMessageA(optionsWindow, WM_COMMAND, kAssociateId, 0);
    wt::clear_idle_step();
    for (HWND window : {convertWindow, optionsWindow, newFontWindow, aboutWindow, mainWindow}) {
        DestroyWindow(window);
    }
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    release_resources();
    return 0;
}
