// The qkfont_test demo: a picture and two texts printed with a qkFont, redrawn
// every frame until the window is closed.
#include "qkfont_test.h"

#include "printtext.h"

qkHwnd demoWindow;
qkFont demoFont;
qkSprite demoLogo;
int demoValue = 255;

namespace {

char kCaption[] = "qkFont_Test";
constexpr const char* kFontFile = "arial.qkf";
constexpr const char* kLogoFile = "logo1.bmp";

}  // namespace

void render(int) {
    demoLogo.display(0, 0);
    SDL_printtextf(&demoFont, &demoWindow, 0, 0,
                   "Hello from qkFont!\nThis is printed using qkFont ;]");
    SDL_printtextf(&demoFont, &demoWindow, 100, 100,
                   "TEST of SDL_printtextf\na integer value is %d in hex %x in octal %o", demoValue,
                   demoValue, demoValue);
    SDL_UpdateRect(demoWindow.screen, 0, 0, kDemoWidth, kDemoHeight);
}

extern "C" int SDL_main(int, char*[]) {
    const int status = demoWindow.init(kCaption, kDemoWidth, kDemoHeight, kDemoBitsPerPixel, false);
    if (status != 0) {
        return status;
    }
    read_font(&demoFont, kFontFile);
    demoLogo.load(&demoWindow, kLogoFile);
    demoWindow.initLoop(render);
    free_font(&demoFont);
    return 0;
}
