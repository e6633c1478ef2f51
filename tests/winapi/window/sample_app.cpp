// The sample program's window procedures: painting in the editor's manner, a cell
// painted per click, commands recorded, and every message logged for order checks.
#include "sample_app.h"

namespace sample {
namespace {

constexpr const char* kMainClass = "qkSample";
constexpr const char* kChildClass = "qkSampleChild";
constexpr int kMenuId = 101;

// Creates a brush and a 2-pixel pen for each call, selects both, draws, and puts the DC's previous
// objects back before deleting the new ones, because a GDI object still selected into a DC should
// not be deleted. Nothing made here outlives the call, which the repaint leak test counts on.
void draw_solid_rect(HDC dc, const RECT& r, COLORREF fill, COLORREF outline) {
    HBRUSH brush = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, 2, outline);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

// A picture of `width` x `height` with the given pixels, through a memory DC.
HBITMAP make_picture(HDC reference, int width, int height, const COLORREF* pixels) {
    HBITMAP bitmap = CreateCompatibleBitmap(reference, width, height);
    HDC dc = CreateCompatibleDC(reference);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            SetPixel(dc, x, y, pixels[y * width + x]);
        }
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

// Runs once, from WM_CREATE. The off-screen DC keeps its grid-sized bitmap selected until
// release_objects, so paint_main draws into it on every paint without selecting it again.
void create_objects(HWND window) {
    State& s = state();
    HDC windowDc = GetDC(window);
    s.offscreen = CreateCompatibleDC(windowDc);
    s.offscreenBitmap = CreateCompatibleBitmap(windowDc, kGridRight, kGridBottom);
    SelectObject(s.offscreen, s.offscreenBitmap);
    // Four 2 x 2 quarters: red at top left, blue at top right, green at bottom left, black at
    // bottom right.
    const COLORREF quarters[16] = {RGB(255, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 0, 255),
                                   RGB(255, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 0, 255),
                                   RGB(0, 255, 0), RGB(0, 255, 0), RGB(0, 0, 0),   RGB(0, 0, 0),
                                   RGB(0, 255, 0), RGB(0, 255, 0), RGB(0, 0, 0),   RGB(0, 0, 0)};
    s.enlargeSource = make_picture(windowDc, 4, 4, quarters);
    // Shrinking 8 x 2 to 4 x 1 ANDs each pair of columns and both rows.
    const COLORREF pairs[16] = {
        RGB(255, 255, 0),   RGB(0, 255, 255),   RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 0, 0),     RGB(0, 0, 255),     RGB(12, 34, 56),    RGB(12, 34, 56),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(0xF0, 0xFF, 0x0F)};
    s.shrinkSource = make_picture(windowDc, 8, 2, pairs);
    ReleaseDC(window, windowDc);
}

// Grid and margins are composed off-screen and reach the window in the final BitBlt; the swatch
// and pictures, right of x 210, go straight to the paint DC. BeginPaint clips to the invalid
// region, so after a one-cell invalidation only that area changes on screen.
void paint_main(HWND window) {
    State& s = state();
    ++s.mainPaints;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    const RECT block{0, 0, kGridRight, kGridBottom};
    // A system colour index plus one stands in for a brush handle; this turns the 10-pixel left
    // and 20-pixel top margins face grey before the cells cover the rest.
    FillRect(s.offscreen, &block,
             reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    // Column by column, so where neighbouring cells' 2-pixel pens meet, the later column wins.
    for (int x = 0; x < kGridColumns; ++x) {
        for (int y = 0; y < kGridRows; ++y) {
            draw_solid_rect(s.offscreen, cell_rect(x, y), s.cells[x][y], s.cells[x][y]);
        }
    }
    draw_solid_rect(dc, RECT{kSwatchLeft, 181, kSwatchLeft + 100, 191}, kSwatchColour,
                    kSwatchColour);
    HDC pictures = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(pictures, s.enlargeSource);
    // Each source pixel becomes a 4 x 4 block, so each quarter covers 8 x 8 pixels.
    StretchBlt(dc, kEnlargedLeft, kPictureTop, 16, 16, pictures, 0, 0, 4, 4, SRCCOPY);
    SelectObject(pictures, s.shrinkSource);
    // Column 0 becomes yellow AND cyan AND white AND white, giving RGB(0, 255, 0).
    StretchBlt(dc, kShrunkLeft, kPictureTop, 4, 1, pictures, 0, 0, 8, 2, SRCCOPY);
    SelectObject(pictures, old);
    DeleteDC(pictures);
    BitBlt(dc, 0, 0, kGridRight, kGridBottom, s.offscreen, 0, 0, SRCCOPY);
    EndPaint(window, &paint);
}

// The cell under a click, as the editor's hit test finds it.
bool hit_cell(int px, int py, int* column, int* row) {
    if (px < 10 || px > kGridRight || py < 20 || py > kGridBottom) {
        return false;
    }
    *column = px <= 20 ? 0 : (px - 11) / 10;
    *row = py <= 30 ? 0 : (py - 21) / 10;
    return *column < kGridColumns && *row < kGridRows;
}

// Every message is logged before it is handled, even those passed on to DefWindowProcA, so tests
// can check order across both windows.
LRESULT CALLBACK main_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    State& s = state();
    s.log.push_back(LoggedMessage{window, message, wParam});
    switch (message) {
        case WM_CREATE: {
            // Created inside the main window's WM_CREATE, so the child's NCCREATE, CREATE and SIZE
            // come before the main window's own WM_SIZE. The id passed as the menu handle is what
            // GetDlgItem finds.
            s.child = CreateWindowExA(0, kChildClass, "child", WS_CHILD | WS_VISIBLE | WS_BORDER,
                                      kChildLeft, kChildTop, kChildWidth, kChildHeight, window,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kChildId)),
                                      GetModuleHandleA(nullptr), nullptr);
            create_objects(window);
            return 0;
        }
        case WM_PAINT:
            paint_main(window);
            return 0;
        case WM_LBUTTONDOWN: {
            int column = 0;
            int row = 0;
            // LOWORD and HIWORD are unsigned 16-bit, so a negative coordinate becomes large and
            // fails the range check.
            if (hit_cell(LOWORD(lParam), HIWORD(lParam), &column, &row)) {
                s.cells[column][row] = s.paintColour;
                const RECT cell = cell_rect(column, row);
                // One pixel beyond the cell to cover the 2-pixel pen: cell (3, 4) is (40, 60)-(50,
                // 70), so the repaint is (39, 59)-(51, 71).
                const RECT repaint{cell.left - 1, cell.top - 1, cell.left + 11, cell.top + 11};
                InvalidateRect(window, &repaint, TRUE);
            }
            return 0;
        }
        case WM_COMMAND:
            s.commands.push_back(static_cast<UINT>(wParam));
            if (wParam == 40001) {
                PostQuitMessage(0);
            }
            return 0;
        // Posted, not sent, so the close comes from the queue after this message returns.
        // DefWindowProcA turns WM_CLOSE into destruction, and WM_DESTROY then ends the loop.
        case WM_APP:
            if (s.closeWhenStarted) {
                PostMessageA(window, WM_CLOSE, 0, 0);
            }
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Logs into the same list as the main window. Its class has no background brush, so this fill is
// its only painting; the count lets the click test see the child was not repainted.
LRESULT CALLBACK child_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    State& s = state();
    s.log.push_back(LoggedMessage{window, message, wParam});
    if (message == WM_PAINT) {
        ++s.childPaints;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HBRUSH brush = CreateSolidBrush(kChildColour);
        RECT client;
        GetClientRect(window, &client);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// A function-local static: one State per process, shared by both procedures, the program and the
// tests.
State& state() {
    static State instance;
    return instance;
}

// Red is x * 12 (228 at column 19) and green is y * 10 (240 at row 24). Blue is 255 where x + y is
// a multiple of 3 and 64 elsewhere, so cell (0, 0) is RGB(0, 0, 255).
COLORREF initial_cell_colour(int x, int y) {
    return RGB(x * 12, y * 10, (x + y) % 3 == 0 ? 255 : 64);
}

// A 10 x 10 square after a 10-pixel left and a 20-pixel top margin: (3, 4) gives (40, 60)-(50,
// 70).
RECT cell_rect(int x, int y) {
    return RECT{10 + 10 * x, 20 + 10 * y, 20 + 10 * x, 30 + 10 * y};
}

// One WNDCLASSEXA serves both registrations. Size, style and instance carry over; the child
// changes only procedure, cursor, background, menu and name.
void register_classes(HINSTANCE instance) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = main_proc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszMenuName = MAKEINTRESOURCEA(kMenuId);
    windowClass.lpszClassName = kMainClass;
    RegisterClassExA(&windowClass);
    windowClass.lpfnWndProc = child_proc;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_HAND);
    windowClass.hbrBackground = nullptr;
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = kChildClass;
    RegisterClassExA(&windowClass);
}

HWND create_main_window(HINSTANCE instance) {
    State& s = state();
    // Reset before creation because WM_CREATE, run inside CreateWindowExA, fills in the child, the
    // objects and the log. Old handles are dropped without being deleted, so release_objects comes
    // first, as in the fixture's teardown.
    s = State{};
    for (int x = 0; x < kGridColumns; ++x) {
        for (int y = 0; y < kGridRows; ++y) {
            s.cells[x][y] = initial_cell_colour(x, y);
        }
    }
    // Without WS_VISIBLE the window stays hidden until shown; 350 x 350 is its outer size.
    s.main = CreateWindowExA(0, kMainClass, "Qk Sample", WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
                             CW_USEDEFAULT, kMainWidth, kMainHeight, nullptr, nullptr, instance,
                             nullptr);
    return s.main;
}

void release_objects() {
    State& s = state();
    DeleteObject(s.enlargeSource);
    DeleteObject(s.shrinkSource);
    // The DC goes before its selected bitmap, so the bitmap is no longer selected when
    // DeleteObject runs.
    DeleteDC(s.offscreen);
    DeleteObject(s.offscreenBitmap);
    s.enlargeSource = s.shrinkSource = nullptr;
    s.offscreen = nullptr;
    s.offscreenBitmap = nullptr;
}

// Counts entries matching both window and message, over the whole log since the last reset.
std::size_t count_messages(HWND window, UINT message) {
    std::size_t count = 0;
    for (const LoggedMessage& entry : state().log) {
        if (entry.window == window && entry.message == message) {
            ++count;
        }
    }
    return count;
}

}  // namespace sample
