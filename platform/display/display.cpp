/*
 * Keeps the one open display and the target that decides its kind. Opening closes the old display,
 * builds one for the target and registers it as the current picture preparer. Target NONE yields
 * an object whose methods do nothing, so a headless run needs no null checks while it is open.
 */
#include "platform/display/display.h"

#include <SDL.h>

#include "platform/display/sdl_display.h"
#include "platform/display/window.h"

namespace {

struct Displays {
    Display::Target target = Display::Target::WINDOW;
    std::unique_ptr<Display> open;
};

Displays& displays() {
    static Displays state;
    return state;
}

class NullDisplay final : public Display {
   public:
    void clear() override {}
    void draw(const Picture&, const DrawRect&, double, float, float, DrawTint) override {}
    void drawCell(const Picture&, int, int, int, int, int, int, DrawTint) override {}
    void present() override {}
    void prepare(const Picture&) override {}
    void pumpEvents(Keyboard&, bool&) override {}
    void setIcon(const Picture&) override {}
    std::uint32_t pixel(int, int) override { return 0; }
};

}  // namespace

void Display::useTarget(Target target) {
    // Takes effect at the next open(); a display already open stays as it is.
    displays().target = target;
}

void Display::open(const std::string& title, int width, int height) {
    // Closing comes first, so if building the new display throws, current() is null and no
    // preparer is set.
    close();  // one display at a time
    Displays& d = displays();
    switch (d.target) {
        case Target::WINDOW:
            d.open = openWindow(title, width, height);
            break;
        case Target::OFFSCREEN:
            d.open = SdlDisplay::onSurface(width, height, SDL_PIXELFORMAT_ARGB8888);
            break;
        case Target::OPENGL_OFFSCREEN:
            d.open = openGlOffscreen(width, height);
            break;
        case Target::NONE:
            d.open = std::make_unique<NullDisplay>();
            break;
    }
    PicturePreparer::setCurrent(d.open.get());
}

void Display::close() {
    // Unregistered before the display is destroyed, so that the preparer pointer never dangles.
    PicturePreparer::setCurrent(nullptr);
    displays().open.reset();
}

Display* Display::current() {
    return displays().open.get();
}
