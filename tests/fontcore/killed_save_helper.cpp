// The program the killed-save test kills: builds one of the test's two large
// fonts, says so with one byte on standard output, then saves it once.
// Usage: qkf_killed_save_helper PATH SIDE VARIANT. Exits 0 when the save succeeded.
#include <unistd.h>

#include <cstdlib>

#include "killed_save_font.h"
#include "qkfont.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    const int side = std::atoi(argv[2]);
    const int variant = std::atoi(argv[3]);
    if (side < 0 || side > kMaxFontSide) {
        return 2;
    }
    qkFont font;
    zero(&font);
    init_font(&font, side, side, 0);
    for (int c = 0; c < kGlyphSlots; ++c) {
        for (int x = 0; x < side; ++x) {
            for (int y = 0; y < side; ++y) {
                font.glyphs[c][x][y] = killed_save_value(c, x, y, variant);
            }
        }
    }
    font.transparent = killed_save_transparent(variant);
    // The test times its kill from this byte, so that building the font, which
    // is not what is being tested, takes none of the kills.
    const char ready = 'r';
    if (write(STDOUT_FILENO, &ready, 1) != 1) {
        return 3;
    }
    const bool saved = write_font(&font, argv[1]);
    free_font(&font);
    return saved ? 0 : 1;
}
