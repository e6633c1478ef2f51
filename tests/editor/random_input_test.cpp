// The editor under a long seeded stream of random user input: clicks, drags, keys,
// typed text, the menu bar, New with random sizes, Open and Save As in a scratch
// folder, font conversion and bitmap import, Exit and closing the main window (with
// the question about unsaved changes), with every modal loop answered by the same
// random source. After each step the program must still run, its font must be
// whole, and its windows and GDI objects must not pile up.
//
// QKF_RANDOM_SEED chooses the stream and QKF_RANDOM_EVENTS its length; a failure
// prints both, and QKF_RANDOM_TRACE=1 prints every event as it is sent.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bmp_fixtures.h"
#include "dialog_control_ids.h"
#include "editor_test_support.h"
#include "qkfont.h"
#include "resource.h"
#include "scratch_folder.h"

namespace editor_testing {
namespace {

#ifdef QKF_RANDOM_FULL_RUN
// The full-run build sends 100000 events; QKF_RANDOM_EVENTS overrides either default.
constexpr unsigned long kDefaultEvents = 100000;
#else
constexpr unsigned long kDefaultEvents = 20000;
#endif
constexpr unsigned long kDefaultSeed = 20261217;
// Counts measured after this many steps are the steady state the rest must keep.
constexpr unsigned long kWarmUpSteps = 3000;
// Idle waits on one popup before the answer is forced, and before the run gives up.
constexpr int kPatientWaits = 12;
// Waits 1 to 12 on one popup get normal answers, 13 to 16 get Escape, 17 to 40 get its close box,
// and the 41st stops the run.
constexpr int kStuckWaits = 40;
// How many recent events the failure report lists.
constexpr std::size_t kRecentEvents = 24;

// An unset or empty variable gives the fallback. Any other text goes through strtoul in base 10,
// so "abc" gives 0.
unsigned long env_number(const char* name, unsigned long fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && text[0] != '\0' ? std::strtoul(text, nullptr, 10) : fallback;
}

// A font of any size a file may hold (write_test_font needs at least 2 x 3).
void write_font_of_size(const std::string& path, int width, int height) {
    qkFont font;
    zero(&font);
    // The font's transparent value is set to the same 0x00336699 passed to init_font.
    init_font(&font, width, height, 0x00336699);
    font.transparent = 0x00336699;
    ASSERT_TRUE(write_font(&font, path.c_str()));
    free_font(&font);
}

// The editor's five top-level windows. Any other active window is treated as a popup of a modal
// loop.
bool is_editor_window(HWND window) {
    return window == mainWindow || window == aboutWindow || window == newFontWindow ||
           window == optionsWindow || window == convertWindow;
}

// The buffer holds 63 characters; GetClassNameA cuts longer names to fit.
std::string class_of(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Drives the editor with a seeded stream of events from run(). Each modal loop the events open is
// answered from answer_waiting_loop, which runs as the idle step.
class RandomInputTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        seed_ = env_number("QKF_RANDOM_SEED", kDefaultSeed);
        events_ = env_number("QKF_RANDOM_EVENTS", kDefaultEvents);
        // Any value of QKF_RANDOM_TRACE turns tracing on.
        trace_ = std::getenv("QKF_RANDOM_TRACE") != nullptr;
        // The seed is cast to the generator's result type, so the same number always gives the
        // same stream.
        random_.seed(static_cast<std::mt19937::result_type>(seed_));
        std::fprintf(stderr, "random input: seed %lu, %lu events\n", seed_, events_);
        make_scratch_folder();
        keep_everything_in_scratch_folder();
        make_scratch_files();
    }
    // Restores the environment before the base fixture's teardown. The memory folder goes last,
    // after everything that might still write into it.
    void TearDown() override {
        restore_environment();
        EditorTest::TearDown();
        memoryScratch_.reset();
    }

    // Saves wait for the disk (the font file is synced before it replaces the old
    // one); in memory the thousands of saves of a run cost nothing.
    void make_scratch_folder() {
        memoryScratch_ = std::make_unique<testsupport::ScratchFolder>("qkf_random_", "/dev/shm");
        // When the folder in /dev/shm cannot be made, the run uses the base fixture's folder
        // instead.
        scratch_ = memoryScratch_->made() ? memoryScratch_->path() : folder();
    }
    std::string scratch(const std::string& name) const { return scratch_ + "/" + name; }

    // --- The random source ------------------------------------------------------------
    int uniform(int low, int high) {
        // Both ends are included: uniform(1, 8) can give 1 and 8.
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    // The roll runs from 0 to 99, so chance(15) is true for 15 of the 100 values.
    bool chance(int percent) { return uniform(0, 99) < percent; }
    template <typename T>
    const T& pick(const std::vector<T>& from) {
        // `from` must not be empty, since uniform(0, -1) has no valid range.
        return from[static_cast<std::size_t>(uniform(0, static_cast<int>(from.size()) - 1))];
    }

    // --- Where the run may write --------------------------------------------------------
    void keep_everything_in_scratch_folder() {
        const std::string home = scratch("home");
        const std::string bin = scratch("bin");
        // The return values are not checked, so a folder that already exists is simply used.
        mkdir(home.c_str(), 0700);
        mkdir(bin.c_str(), 0700);
        // The About window's link starts the desktop's opener: a stand-in that does
        // nothing, so a random click on it opens no browser.
        {
            std::ofstream opener(bin + "/xdg-open");
            opener << "#!/bin/sh\nexit 0\n";
        }
        chmod((bin + "/xdg-open").c_str(), 0700);
        // Remembers each variable and whether it was set at all, so restore_environment can unset
        // those that were absent.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "QKWIN_REGISTRY_FILE",
                                 "QKWIN_DATA_HOME", "PATH"}) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value != nullptr, value != nullptr ? value : ""});
        }
        // PATH is the last name in the list, so saved_.back() holds it. When PATH is unset,
        // /usr/bin:/bin is used.
        const std::string path = saved_.back().present ? saved_.back().value : "/usr/bin:/bin";
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
        setenv("QKWIN_REGISTRY_FILE", (home + "/registry").c_str(), 1);
        setenv("QKWIN_DATA_HOME", (home + "/.local/share").c_str(), 1);
        // The scratch bin comes first, so its xdg-open is found before any other.
        setenv("PATH", (bin + ":" + path).c_str(), 1);
    }
    void restore_environment() {
        for (const Saved& s : saved_) {
            if (s.present) {
                setenv(s.name.c_str(), s.value.c_str(), 1);
            } else {
                unsetenv(s.name.c_str());
            }
        }
        saved_.clear();
    }

    // Fonts of awkward sizes, pictures, files that are neither, and names that do
    // not exist: what the file dialogs are answered with.
    void make_scratch_files() {
        // The sizes include the extremes a file may hold: 0 x 0, 1 x 1, 250 wide and 250 tall.
        const std::pair<const char*, std::pair<int, int>> fonts[] = {
            {"plain.qkf", {20, 25}}, {"tiny.qkf", {1, 1}},   {"empty.qkf", {0, 0}},
            {"wide.qkf", {250, 2}},  {"tall.qkf", {3, 250}}, {"square.qkf", {64, 64}},
        };
        for (const auto& f : fonts) {
            write_font_of_size(scratch(f.first), f.second.first, f.second.second);
            names_.push_back(scratch(f.first));
        }
        // Kept out of names_ so that random_path can make it rare.
        write_font_of_size(scratch("largest.qkf"), 250, 250);
        largest_ = scratch("largest.qkf");

        std::vector<unsigned char> cut = file_bytes(scratch("plain.qkf"));
        // The first half of plain.qkf's bytes.
        cut.resize(cut.size() / 2);
        write_bytes(scratch("cut.qkf"), cut);
        write_bytes(scratch("notes.txt"), {'q', 'k', 'f', '\n', 0, 1, 2, 250, 251, 255});
        write_bytes(scratch("nothing.qkf"), {});
        const auto stripes = [](int x, int y) { return RGB(x * 20, y * 9, (x + y) % 2 * 255); };
        write_bytes(scratch("glyph.bmp"), bmp_24bit(20, 25, stripes));
        write_bytes(scratch("small.bmp"), bmp_24bit(5, 3, stripes, true));
        write_bytes(scratch("large.bmp"), bmp_24bit(70, 45, stripes));
        std::vector<unsigned char> broken = bmp_24bit(30, 30, stripes);
        // A bitmap cut off after 70 bytes.
        broken.resize(70);
        write_bytes(scratch("broken.bmp"), broken);
        mkdir(scratch("folder").c_str(), 0700);
        // Besides these files, the list holds a folder, names that do not exist, a name in a
        // folder that does not exist, and a name with a blank.
        for (const char* name :
             {"cut.qkf", "notes.txt", "nothing.qkf", "glyph.bmp", "small.bmp", "large.bmp",
              "broken.bmp", "folder", "missing.qkf", "folder/saved.qkf", "saved one.qkf",
              "saved2.qkf", "missing/x.qkf"}) {
            names_.push_back(scratch(name));
        }
        // A file name 300 characters long before its extension.
        names_.push_back(scratch(std::string(300, 'n') + ".qkf"));
    }
    // One roll in 200 gives the largest font; the rest pick evenly from names_.
    std::string random_path() {
        // The largest font costs a good deal per paint; it comes now and then.
        return uniform(0, 199) == 0 ? largest_ : pick(names_);
    }

    // --- Answers to modal loops ---------------------------------------------------------
    // Called whenever a modal loop waits: answers what is in front, sometimes after a
    // little random input into it. Never runs the loop itself.
    void answer_waiting_loop() {
        HWND popup = GetActiveWindow();
        // Waits are counted per window in front; a different window starts the count again.
        if (popup != waitingOn_) {
            waitingOn_ = popup;
            waits_ = 0;
        }
        ++waits_;
        if (waits_ > kStuckWaits) {
            fail_and_stop("a modal loop kept waiting with \"" + window_text(popup) + "\" in front");
        }
        // Menu mode is handled first, because its keys go to the menu whatever window is active.
        if (wt::menu_mode().owner != nullptr) {
            if (waits_ > kPatientWaits) {
                wt::press_key(VK_ESCAPE);
            } else {
                navigate_menu();
            }
            return;
        }
        if (popup == nullptr || is_editor_window(popup)) {
            // Nothing modal in front: keys go where the loop that waits may listen.
            wt::press_key(VK_ESCAPE);
            return;
        }
        if (waits_ > kPatientWaits) {
            if (waits_ > kPatientWaits + 4) {
                wt::close_box(popup);
            } else {
                wt::press_key(VK_ESCAPE);
            }
            return;
        }
        // The kind of popup is told by its class or by which dialog control IDs it holds.
        if (class_of(popup) == "qkMessageBox") {
            answer_message_box(popup);
        } else if (GetDlgItem(popup, dialog_ids::kFileNameId) != nullptr) {
            answer_file_dialog_randomly();
        } else if (GetDlgItem(popup, dialog_ids::kFontNameId) != nullptr) {
            answer_font_dialog(popup);
        } else if (GetDlgItem(popup, dialog_ids::kRedFieldId) != nullptr) {
            answer_colour_dialog(popup);
        } else {
            noise_in(popup);
        }
    }

    // 15% of the time sends noise. Otherwise it collects whichever of the four standard buttons
    // exist; with none, or 10% of the time, it presses Return or Escape instead of a button.
    void answer_message_box(HWND box) {
        if (chance(15)) {
            noise_in(box);
            return;
        }
        std::vector<int> buttons;
        for (int id : {IDOK, IDCANCEL, IDYES, IDNO}) {
            if (GetDlgItem(box, id) != nullptr) {
                buttons.push_back(id);
            }
        }
        if (buttons.empty() || chance(10)) {
            wt::press_key(chance(50) ? VK_RETURN : VK_ESCAPE);
            return;
        }
        press_button(box, pick(buttons));
    }

    void answer_file_dialog_randomly() {
        if (chance(12)) {
            wt::press_key(VK_ESCAPE);
            return;
        }
        // Always a full path: what the run writes stays in its scratch folder.
        const std::string path = random_path();
        // Every path from random_path starts with the scratch folder, so only the part after it is
        // noted.
        note("file dialog answered with " + path.substr(scratch_.size()));
        answer_file_dialog(path);
    }

    void answer_font_dialog(HWND dialog) {
        if (chance(25)) {
            noise_in(dialog);
            return;
        }
        if (chance(15)) {
            wt::press_key(VK_ESCAPE);
            return;
        }
        // The list includes a face name that does not exist and an empty name.
        static const std::vector<std::string> families = {"DejaVu Sans", "DejaVu Serif",
                                                          "Liberation Mono", "No Such Face", ""};
        HWND name = GetDlgItem(dialog, dialog_ids::kFontNameId);
        SetFocus(name);
        SendMessageA(name, EM_SETSEL, 0, -1);
        wt::type_text(pick(families));
        if (chance(50)) {
            // The size field takes the next typed text after a focus change of its own.
            wt::press_key(VK_TAB);
            wt::press_key(VK_TAB);
            // Sizes run from -2 to 80, so some are negative.
            wt::type_text(std::to_string(uniform(-2, 80)));
        }
        wt::press_key(VK_RETURN);
    }

    void answer_colour_dialog(HWND dialog) {
        if (chance(30)) {
            noise_in(dialog);
            return;
        }
        if (chance(20)) {
            wt::press_key(VK_ESCAPE);
            return;
        }
        // Each field is rewritten with a 50% chance, using values from -5 to 300 that can fall
        // outside 0 to 255.
        for (int id : {dialog_ids::kRedFieldId, dialog_ids::kGreenFieldId, dialog_ids::kBlueFieldId}) {
            if (chance(50)) {
                HWND field = GetDlgItem(dialog, id);
                SetFocus(field);
                SendMessageA(field, EM_SETSEL, 0, -1);
                wt::type_text(std::to_string(uniform(-5, 300)));
            }
        }
        wt::press_key(VK_RETURN);
    }

    // A click or a key into a dialog that is not a file dialog (whose list could
    // lead out of the scratch folder).
    void noise_in(HWND popup) {
        RECT client{};
        GetClientRect(popup, &client);
        // The max keeps the range valid when the client area is empty: the point becomes 0 rather
        // than an empty range.
        const int x = uniform(0, std::max(0, static_cast<int>(client.right) - 1));
        const int y = uniform(0, std::max(0, static_cast<int>(client.bottom) - 1));
        if (chance(70)) {
            wt::mouse_move(popup, x, y);
            wt::mouse_down(popup, x, y);
            wt::mouse_up(popup, x, y);
        } else {
            static const std::vector<UINT> keys = {VK_TAB,  VK_SPACE, VK_DOWN, VK_UP,
                                                   VK_LEFT, VK_RIGHT, 'A',     '7'};
            wt::press_key(pick(keys));
        }
    }

    // In menu mode: moves, opens, leaves, or chooses an entry; never Exit or Close,
    // which end the program (the stream would stop there).
    void navigate_menu() {
        const wt::MenuModeState menu = wt::menu_mode();
        // 0 to 19 leaves with Escape, 20 to 54 moves, and the remaining 45 choose an entry when a
        // popup is open, or press Down to open one.
        const int roll = uniform(0, 99);
        if (roll < 20) {
            wt::press_key(VK_ESCAPE);
        } else if (roll < 55) {
            static const std::vector<UINT> moves = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
            wt::press_key(pick(moves));
        } else if (menu.popupOpen && !menu.entries.empty()) {
            const int index = uniform(0, static_cast<int>(menu.entries.size()) - 1);
            const UINT id = menu.entries[static_cast<std::size_t>(index)].id;
            POINT at{};
            // An entry whose centre cannot be found is also left with Escape instead of being
            // clicked.
            if (id == ID_FILE_EXIT || id == SC_CLOSE || !wt::menu_popup_item_center(index, &at)) {
                wt::press_key(VK_ESCAPE);
                return;
            }
            note("menu entry " + menu.entries[static_cast<std::size_t>(index)].text + " of title " +
                 std::to_string(menu.title) + " at " + std::to_string(at.x) + "," +
                 std::to_string(at.y));
            wt::mouse_move_screen(at);
            wt::mouse_down_screen(at);
            wt::mouse_up_screen(at);
        } else {
            wt::press_key(VK_DOWN);
        }
    }

    // --- Checks ---------------------------------------------------------------------------
    std::string replay_hint() const {
        std::ostringstream text;
        // Replaying step_ + 1 events stops the stream right after the step that failed.
        text << "seed " << seed_ << ", step " << step_ << " of " << events_
             << "; replay with QKF_RANDOM_SEED=" << seed_ << " QKF_RANDOM_EVENTS=" << step_ + 1
             << " (QKF_RANDOM_TRACE=1 prints every event)\nlast events:";
        for (const std::string& e : recent_) {
            text << "\n  " << e;
        }
        return text.str();
    }
    // Ends the process at once from wherever it is called, including from inside a modal loop's
    // idle step.
    [[noreturn]] void fail_and_stop(const std::string& why) {
        std::fprintf(stderr, "random input failed: %s\n%s\n", why.c_str(), replay_hint().c_str());
        std::fflush(stderr);
        std::abort();
    }
    // Keeps the last kRecentEvents events, dropping the oldest first.
    void note(const std::string& event) {
        if (trace_) {
            std::fprintf(stderr, "%lu: %s\n", step_, event.c_str());
        }
        recent_.push_back(std::to_string(step_) + ": " + event);
        if (recent_.size() > kRecentEvents) {
            recent_.pop_front();
        }
    }

    // The document's font: allocated, each size within what a file may hold, every
    // glyph and (when the font changed) every column there.
    bool font_whole(std::string* why) {
        const qkFont& font = editorState.font;
        // The sizes must lie in 0 to 250, the range a file may hold.
        if (font.width < 0 || font.width > 250 || font.height < 0 || font.height > 250) {
            *why = "font size " + std::to_string(font.width) + " x " + std::to_string(font.height);
            return false;
        }
        for (int c = 0; c < kGlyphSlots; ++c) {
            if (font.glyphs[c] == nullptr) {
                *why = "glyph " + std::to_string(c) + " missing";
                return false;
            }
        }
        // The columns are walked again only when the glyph array or the width changed since the
        // last full walk. A font of height 0 may have null columns.
        if (font.glyphs[0] != checkedGlyphs_ || font.width != checkedWidth_) {
            for (int c = 0; c < kGlyphSlots; ++c) {
                for (int x = 0; x < font.width; ++x) {
                    if (font.height > 0 && font.glyphs[c][x] == nullptr) {
                        *why = "column " + std::to_string(x) + " of glyph " + std::to_string(c) +
                               " missing";
                        return false;
                    }
                }
            }
            checkedGlyphs_ = font.glyphs[0];
            checkedWidth_ = font.width;
        }
        // The current glyph must index a real slot.
        if (editorState.currentGlyph < 0 || editorState.currentGlyph >= kGlyphSlots) {
            *why = "current glyph " + std::to_string(editorState.currentGlyph);
            return false;
        }
        return true;
    }

    void check_after_step() {
        int code = 0;
        // Exit or Close must end with code 0. The editor is then started again, and the checks
        // below run on the new instance.
        if (wt::quit_requested(&code)) {
            // The user ended the program (Close, Exit): it must end cleanly, and the
            // user starts it again.
            if (code != 0) {
                fail_and_stop("the program ended with code " + std::to_string(code));
            }
            start_again();
        }
        if (!IsWindow(mainWindow)) {
            fail_and_stop("the main window is gone");
        }
        std::string why;
        if (!font_whole(&why)) {
            fail_and_stop("the document's font is broken: " + why);
        }
        const std::size_t windows = wt::live_window_count();
        const std::size_t objects = wt::live_gdi_object_count();
        // During the first kWarmUpSteps steps, the bounds rise to the largest counts seen. After
        // that, any count above them stops the run.
        if (step_ < warmUp_) {
            windowBound_ = std::max(windowBound_, windows);
            objectBound_ = std::max(objectBound_, objects);
            return;
        }
        if (windows > windowBound_ || objects > objectBound_) {
            fail_and_stop("windows " + std::to_string(windows) + " (steady " +
                          std::to_string(windowBound_) + "), GDI objects " +
                          std::to_string(objects) + " (steady " + std::to_string(objectBound_) +
                          ")");
        }
    }

    // What the program does when its loop ends and the process exits, then a fresh
    // start with no document named.
    void start_again() {
        note("the program ended; started again");
        ++restarts_;
        end_program();
        start();
    }

    // --- The user's events ---------------------------------------------------------------
    RECT client_of(HWND window) {
        RECT client{};
        GetClientRect(window, &client);
        return client;
    }
    // The margin lets points fall just outside the client area. For example, with client.right 340
    // and margin 4, x runs from -4 to 344.
    POINT point_in(HWND window, int margin) {
        const RECT client = client_of(window);
        return POINT{uniform(-margin, static_cast<int>(client.right) + margin),
                     uniform(-margin, static_cast<int>(client.bottom) + margin)};
    }
    // Mostly on the grid, where most of the program's work is.
    POINT point_in_main() {
        // 60% of points land within the grid or up to 3 pixels around it.
        if (chance(60)) {
            const Rect grid = editorState.gridArea();
            return POINT{uniform(grid.left - 3, grid.right + 3),
                         uniform(grid.top - 3, grid.bottom + 3)};
        }
        return point_in(mainWindow, 4);
    }
    HWND random_shown_window() {
        // The main window is always in the list, so pick never gets an empty vector.
        std::vector<HWND> shown{mainWindow};
        for (HWND w : {aboutWindow, newFontWindow, optionsWindow, convertWindow}) {
            if (IsWindowVisible(w)) {
                shown.push_back(w);
            }
        }
        return pick(shown);
    }

    void click_event() {
        HWND window = chance(75) ? mainWindow : random_shown_window();
        const POINT at = window == mainWindow ? point_in_main() : point_in(window, 2);
        // Button 0 is used 85% of the time; otherwise 1 or 2, evenly.
        const int button = chance(85) ? 0 : uniform(1, 2);
        note("click " + std::to_string(button) + " at " + std::to_string(at.x) + "," +
             std::to_string(at.y) + " in " + window_text(window));
        wt::mouse_move(window, at.x, at.y);
        wt::mouse_down(window, at.x, at.y, button);
        wt::mouse_up(window, at.x, at.y, button);
    }
    void drag_event() {
        POINT at = point_in_main();
        note("drag from " + std::to_string(at.x) + "," + std::to_string(at.y));
        wt::mouse_move(mainWindow, at.x, at.y);
        wt::mouse_down(mainWindow, at.x, at.y);
        // One to eight moves, each shifting the pointer up to 25 pixels on each axis.
        const int moves = uniform(1, 8);
        for (int i = 0; i < moves; ++i) {
            at.x += uniform(-25, 25);
            at.y += uniform(-25, 25);
            wt::mouse_move(mainWindow, at.x, at.y);
            if (chance(30)) {
                wt::run_until_idle();  // paints between moves, as a slow hand would see
            }
        }
        wt::mouse_up(mainWindow, at.x, at.y);
    }
    void wheel_or_move_event() {
        HWND window = random_shown_window();
        const POINT at = point_in(window, 3);
        note("wheel or move at " + std::to_string(at.x) + "," + std::to_string(at.y));
        wt::mouse_move(window, at.x, at.y);
        if (chance(50)) {
            // Half of the moves add one wheel notch of ±120.
            wt::mouse_wheel(window, at.x, at.y, chance(50) ? 120 : -120);
        }
    }
    void key_event() {
        // While a menu is open, keys go to menu navigation instead.
        if (wt::menu_mode().owner != nullptr) {
            note("menu key");
            navigate_menu();
            return;
        }
        static const std::vector<UINT> keys = {VK_LEFT,   VK_RIGHT, VK_UP,   VK_DOWN,   VK_HOME,
                                               VK_END,    VK_PRIOR, VK_NEXT, VK_TAB,    VK_RETURN,
                                               VK_ESCAPE, VK_SPACE, VK_BACK, VK_DELETE, VK_F10,
                                               VK_MENU,   'A',      'Z',     '0',       '9'};
        const UINT key = pick(keys);
        note("key " + std::to_string(key));
        // One key in ten is pressed with Shift held.
        if (chance(10)) {
            wt::key_down(VK_SHIFT);
            wt::press_key(key);
            wt::key_up(VK_SHIFT);
        } else {
            wt::press_key(key);
        }
    }
    void typing_event() {
        if (wt::menu_mode().owner != nullptr) {
            navigate_menu();
            return;
        }
        std::string text;
        const int length = uniform(1, 12);
        for (int i = 0; i < length; ++i) {
            // 60% digits; otherwise any printable ASCII character from space to '~'.
            text += chance(60) ? static_cast<char>(uniform('0', '9'))
                               : static_cast<char>(uniform(0x20, 0x7E));
        }
        note("typed \"" + text + "\"");
        wt::type_text(text);
    }
    void focus_event() {
        const MainWindowControls& c = mainControls;
        const std::vector<HWND> targets = {c.redField, c.greenField, c.blueField, c.characterList,
                                           mainWindow};
        if (chance(60)) {
            HWND target = pick(targets);
            note("focus on " + window_text(target));
            // Brings the main window forward first, so that focusing one of its controls takes
            // effect.
            SetForegroundWindow(mainWindow);
            SetFocus(target);
        } else {
            HWND window = random_shown_window();
            note("bring forward " + window_text(window));
            if (IsIconic(window)) {
                ShowWindow(window, SW_RESTORE);
            }
            SetForegroundWindow(window);
        }
    }
    // Commands come from a user who has left any open menu: the program's commands
    // arrive through its message loop, not in the middle of menu mode.
    void leave_menu() {
        // At most four Escapes, one per open menu level, each handled before the next.
        for (int i = 0; i < 4 && wt::menu_mode().owner != nullptr; ++i) {
            wt::press_key(VK_ESCAPE);
            wt::run_until_idle();
        }
    }
    void command_event() {
        leave_menu();
        static const std::vector<int> commands = {ID_HELP_ABOUT,
                                                  ID_FILE_NEW,
                                                  ID_FILE_OPEN,
                                                  ID_FILE_SAVE,
                                                  ID_FILE_SAVE_AS,
                                                  ID_EDIT_OPTIONS,
                                                  ID_EDIT_SET_TRANSPARENT,
                                                  ID_EDIT_INSERT_BITMAP,
                                                  ID_EDIT_CONVERT_FONT};
        const int id = pick(commands);
        note("command " + std::to_string(id));
        // Sent straight to the window procedure. Any modal loop the command opens is answered by
        // the idle step until the loop returns.
        SendMessageA(mainWindow, WM_COMMAND, static_cast<WPARAM>(id), 0);
    }
    void menu_bar_event() {
        POINT at{};
        const int index = uniform(0, 2);
        // 20% of the time the system menu icon, otherwise one of the three menu bar titles. If no
        // point is found, the event sends nothing.
        if (chance(20) ? !wt::system_menu_icon_center(mainWindow, &at)
                       : !wt::menu_bar_item_center(mainWindow, index, &at)) {
            return;
        }
        note("menu bar " + std::to_string(index));
        wt::mouse_move_screen(at);
        wt::mouse_down_screen(at);
        wt::mouse_up_screen(at);
    }
    std::string random_size_text() {
        // 70% of sizes come from 20 to 40, 20% from -5 to 260, and 10% are odd texts.
        const int roll = uniform(0, 99);
        if (roll < 70) {
            return std::to_string(uniform(20, 40));
        }
        if (roll < 90) {
            return std::to_string(uniform(-5, 260));
        }
        static const std::vector<std::string> odd = {"",   "abc", " +25px", "99999999999",
                                                     "-0", "3e1", "40.9"};
        return pick(odd);
    }
    void new_font_event() {
        leave_menu();
        note("New");
        SendMessageA(mainWindow, WM_COMMAND, ID_FILE_NEW, 0);
        wt::run_until_idle();
        // If the confirmation was answered No by the idle step, the window stays hidden and there
        // is nothing to fill in.
        if (!IsWindowVisible(newFontWindow)) {
            return;
        }
        const std::string width = random_size_text();
        const std::string height = random_size_text();
        note("New font " + width + " x " + height);
        SetForegroundWindow(newFontWindow);
        // The fields are found at the same points that NewFontTest uses.
        type_over(child_at(newFontWindow, 20, 50), width);
        wt::run_until_idle();
        type_over(child_at(newFontWindow, 20, 105), height);
        wt::run_until_idle();
        // 15% of the time the window is left open with the typed sizes, for later events to meet.
        if (chance(85)) {
            HWND create = GetDlgItem(newFontWindow, 6);
            wt::mouse_move(create, 10, 10);
            wt::mouse_down(create, 10, 10);
            wt::mouse_up(create, 10, 10);
        }
    }
    void convert_event() {
        leave_menu();
        note("Convert Font");
        SendMessageA(mainWindow, WM_COMMAND, ID_EDIT_CONVERT_FONT, 0);
        wt::run_until_idle();
        if (IsWindowVisible(convertWindow) && chance(70)) {
            note("Create");
            SetForegroundWindow(convertWindow);
            wt::run_until_idle();
            // The Convert window's Create button has ID 1.
            HWND create = GetDlgItem(convertWindow, 1);
            wt::mouse_move(create, 10, 10);
            wt::mouse_down(create, 10, 10);
            wt::mouse_up(create, 10, 10);
        }
    }
    // Exit or the main window's close box: the program ends (and is started again)
    // unless a changed font is kept by Cancel or by a save that failed.
    void end_event() {
        leave_menu();
        if (chance(50)) {
            // Notes whether the font had unsaved changes, which decides whether a question about
            // them can come up.
            note(editorState.changed ? "Exit with changes" : "Exit");
            SendMessageA(mainWindow, WM_COMMAND, ID_FILE_EXIT, 0);
        } else {
            note(editorState.changed ? "close the main window with changes"
                                     : "close the main window");
            wt::close_box(mainWindow);
        }
    }
    // Closes one shown auxiliary window at random; with none shown, the event does nothing.
    void close_event() {
        std::vector<HWND> shown;
        for (HWND w : {aboutWindow, newFontWindow, optionsWindow, convertWindow}) {
            if (IsWindowVisible(w)) {
                shown.push_back(w);
            }
        }
        if (shown.empty()) {
            return;
        }
        HWND window = pick(shown);
        note("close " + window_text(window));
        wt::close_box(window);
    }

    // A kind of event: its name for the summary, its weight in the draw and the member function
    // that sends it.
    struct Kind {
        const char* name;
        int weight;
        void (RandomInputTest::*send)();
    };
    // The weights add up to 91, so a click comes about 34 times in 91.
    static constexpr Kind kKinds[] = {
        {"click", 34, &RandomInputTest::click_event},
        {"drag", 12, &RandomInputTest::drag_event},
        {"wheel or move", 6, &RandomInputTest::wheel_or_move_event},
        {"key", 10, &RandomInputTest::key_event},
        {"typing", 8, &RandomInputTest::typing_event},
        {"focus", 5, &RandomInputTest::focus_event},
        {"command", 5, &RandomInputTest::command_event},
        {"menu bar", 4, &RandomInputTest::menu_bar_event},
        {"New", 3, &RandomInputTest::new_font_event},
        {"Convert Font", 1, &RandomInputTest::convert_event},
        {"close", 2, &RandomInputTest::close_event},
        {"Exit or close", 1, &RandomInputTest::end_event},
    };
    static constexpr std::size_t kKindCount = sizeof kKinds / sizeof kKinds[0];

    void one_event() {
        int total = 0;
        for (const Kind& k : kKinds) {
            total += k.weight;
        }
        // Walks the kinds, subtracting weights until the roll fits. For example, roll 40 passes
        // click (40 − 34 = 6) and lands on drag, since 6 < 12.
        int roll = uniform(0, total - 1);
        std::size_t kind = 0;
        while (roll >= kKinds[kind].weight) {
            roll -= kKinds[kind].weight;
            ++kind;
        }
        // The time measured includes draining the queue, and with it any modal loops the event
        // opened.
        const auto begin = std::chrono::steady_clock::now();
        (this->*kKinds[kind].send)();
        wt::run_until_idle();
        ++kindCounts_[kind];
        kindTimes_[kind] += std::chrono::steady_clock::now() - begin;
    }
    // What the run sent and where its time went, for keeping the run's length in
    // bounds as the program changes.
    void print_summary() const {
        // Written to stderr for every run, including runs that pass.
        std::fprintf(stderr,
                     "random input: %lu events, %d restarts after the user ended the program, "
                     "steady %zu windows, %zu GDI objects\n",
                     events_, restarts_, windowBound_, objectBound_);
        for (std::size_t k = 0; k < kKindCount; ++k) {
            std::fprintf(stderr, "  %-14s %7lu events %8.0f ms\n", kKinds[k].name, kindCounts_[k],
                         std::chrono::duration<double, std::milli>(kindTimes_[k]).count());
        }
    }

    // One environment variable as it was before the run, including whether it was set at all.
    struct Saved {
        std::string name;
        bool present;
        std::string value;
    };
    std::vector<Saved> saved_;
    std::vector<std::string> names_;
    std::string largest_;
    std::unique_ptr<testsupport::ScratchFolder> memoryScratch_;
    std::string scratch_;
    std::mt19937 random_;
    unsigned long seed_ = 0;
    unsigned long events_ = 0;
    unsigned long step_ = 0;
    unsigned long warmUp_ = 0;
    bool trace_ = false;
    std::deque<std::string> recent_;
    HWND waitingOn_ = nullptr;
    int waits_ = 0;
    int restarts_ = 0;
    unsigned long kindCounts_[kKindCount] = {};
    std::chrono::steady_clock::duration kindTimes_[kKindCount] = {};
    // The glyph array and width at the last full column walk. Width -1 forces a walk on the first
    // check.
    int** checkedGlyphs_ = nullptr;
    int checkedWidth_ = -1;
    // The largest window and GDI object counts seen during warm-up.
    std::size_t windowBound_ = 0;
    std::size_t objectBound_ = 0;

  public:
    // Starts the editor, then installs answer_waiting_loop as the idle step so modal loops are
    // answered from inside.
    void run() {
        start();
        wt::set_idle_step([this] { answer_waiting_loop(); });
        warmUp_ = kWarmUpSteps;
        for (step_ = 0; step_ < events_; ++step_) {
            // Forgets the last popup, so the first wait of each step starts a fresh count unless
            // no window is active.
            waitingOn_ = nullptr;
            one_event();
            check_after_step();
        }
        wt::clear_idle_step();
        print_summary();
    }
};

// Either the stream ends with the main window still there, or fail_and_stop aborts with the seed
// and step.
TEST_F(RandomInputTest, TheEditorSurvivesALongRandomStreamWhole) {
    run();
    EXPECT_TRUE(IsWindow(mainWindow)) << replay_hint();
}

}  // namespace
}  // namespace editor_testing
