#include "platform/display.h"

#include <SDL.h>

#include "platform/frame_pacer.h"

// Textures belong to one renderer and die with it. Each display gets a serial number; a texture
// made for a display that is gone is not destroyed again (its renderer already freed it).
namespace {
std::uint64_t liveDisplaySerial = 0;
std::uint64_t nextDisplaySerial = 1;
}  // namespace

struct PictureTexture {
    SDL_Texture* texture;
    std::uint64_t displaySerial;
};

void PictureTextureDeleter::operator()(PictureTexture* texture) const {
    if (texture->displaySerial == liveDisplaySerial) SDL_DestroyTexture(texture->texture);
    delete texture;
}

namespace {

class SdlDisplay final : public Display {
   public:
    SdlDisplay(SDL_Window* window, SDL_Surface* surface, SDL_Renderer* renderer)
        : window_(window), surface_(surface), renderer_(renderer), pacer_(Clock::system()) {
        liveDisplaySerial = serial_;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }

    ~SdlDisplay() override {
        liveDisplaySerial = 0;
        SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        if (window_) {
            SDL_DestroyWindow(window_);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    void clear() override {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
        SDL_RenderClear(renderer_);
    }

    void draw(const Picture& picture, const DrawRect& target, double angle, float centreX,
              float centreY, DrawTint tint) override {
        SDL_Texture* texture = textureFor(picture, tint);
        if (!texture) return;
        const SDL_FRect dst{target.x, target.y, target.w, target.h};
        if (angle == 0) {
            SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
        } else {
            const SDL_FPoint centre{centreX, centreY};
            SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, angle, &centre, SDL_FLIP_NONE);
        }
    }

    void drawCell(const Picture& picture, int cellX, int cellY, int cellW, int cellH, int x, int y,
                  DrawTint tint) override {
        SDL_Texture* texture = textureFor(picture, tint);
        if (!texture) return;
        const SDL_Rect src{cellX, cellY, cellW, cellH};
        const SDL_Rect dst{x, y, cellW, cellH};
        SDL_RenderCopy(renderer_, texture, &src, &dst);
    }

    void present() override {
        if (window_ && !shown_) {
            SDL_ShowWindow(window_);
            SDL_RaiseWindow(window_);
            shown_ = true;
        }
        if (window_) pacer_.pace();
        SDL_RenderPresent(renderer_);
    }

    void pumpEvents(Keyboard& keyboard, bool& closeRequested) override {
        if (!window_) return;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_QUIT:  // also raised by SIGINT and SIGTERM
                    closeRequested = true;
                    break;
                case SDL_WINDOWEVENT:
                    handleWindowEvent(event.window, keyboard, closeRequested);
                    break;
                case SDL_KEYDOWN:
                    keyboard.keyPressed(event.key.keysym.sym, event.key.repeat != 0);
                    break;
                case SDL_KEYUP:
                    keyboard.keyReleased(event.key.keysym.sym);
                    break;
                default:
                    break;
            }
        }
    }

    void setIcon(const Picture& icon) override {
        if (!window_ || icon.width() == 0) return;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint32_t*>(icon.pixels().data()), icon.width(), icon.height(), 32,
            icon.width() * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return;
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
    }

    std::uint32_t pixel(int x, int y) override {
        if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
        SDL_RenderFlush(renderer_);
        const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    }

   private:
    static void handleWindowEvent(const SDL_WindowEvent& event, Keyboard& keyboard,
                                  bool& closeRequested) {
        switch (event.event) {
            case SDL_WINDOWEVENT_CLOSE:
                closeRequested = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                keyboard.focusChanged(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                keyboard.focusChanged(false);
                break;
            default:
                break;
        }
    }

    // The picture's texture for this renderer, made or refreshed as needed, tinted.
    SDL_Texture* textureFor(const Picture& picture, DrawTint tint) {
        if (picture.width() == 0 || picture.height() == 0) return nullptr;
        PictureTexture* cached = picture.texture();
        if (!cached || cached->displaySerial != serial_) {
            SDL_Texture* texture =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                  picture.width(), picture.height());
            if (!texture) return nullptr;
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture,
                                    picture.smooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            cached = new PictureTexture{texture, serial_};
            picture.setTexture(cached);
        }
        if (picture.textureStale()) {
            SDL_UpdateTexture(cached->texture, nullptr, picture.pixels().data(),
                              picture.width() * static_cast<int>(sizeof(std::uint32_t)));
            picture.markTextureFresh();
        }
        SDL_SetTextureColorMod(cached->texture, tint.red, tint.green, tint.blue);
        SDL_SetTextureAlphaMod(cached->texture, tint.alpha);
        return cached->texture;
    }

    SDL_Window* window_;
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    FramePacer pacer_;
    std::uint64_t serial_ = nextDisplaySerial++;
    bool shown_ = false;
};

class NullDisplay final : public Display {
   public:
    void clear() override {}
    void draw(const Picture&, const DrawRect&, double, float, float, DrawTint) override {}
    void drawCell(const Picture&, int, int, int, int, int, int, DrawTint) override {}
    void present() override {}
    void pumpEvents(Keyboard&, bool&) override {}
    void setIcon(const Picture&) override {}
    std::uint32_t pixel(int, int) override { return 0; }
};

std::string sdlFailure(const std::string& what) { return what + ": " + SDL_GetError(); }

}  // namespace

std::unique_ptr<Display> Display::openWindow(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw DisplayError(sdlFailure("cannot open a window (no display?)"));
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_HIDDEN);
    if (!window) {
        const std::string reason = sdlFailure("cannot open a window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayError(reason);
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        const std::string reason = sdlFailure("cannot draw in the window");
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayError(reason);
    }
    return std::make_unique<SdlDisplay>(window, nullptr, renderer);
}

std::unique_ptr<Display> Display::offscreen(int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) throw DisplayError(sdlFailure("cannot make an offscreen surface"));
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        const std::string reason = sdlFailure("cannot draw offscreen");
        SDL_FreeSurface(surface);
        throw DisplayError(reason);
    }
    return std::make_unique<SdlDisplay>(nullptr, surface, renderer);
}

std::unique_ptr<Display> Display::none() { return std::make_unique<NullDisplay>(); }

void Display::showError(const std::string& title, const std::string& message) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}
