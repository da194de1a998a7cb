#include "platform/display.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/frame_log.h"
#include "platform/frame_pacer.h"
#include "platform/held_keys.h"
#include "platform/modulation.h"
#include "platform/renderer_choice.h"
#include "platform/turner.h"

// Textures belong to one renderer and die with it. Each display gets a serial number; a texture
// made for a display that is gone is not destroyed again (its renderer already freed it).
namespace {
std::uint64_t liveDisplaySerial = 0;
std::uint64_t nextDisplaySerial = 1;
}  // namespace

struct PictureTexture {
    std::uint64_t displaySerial;
    SDL_Texture* textures[MODULATION_KINDS] = {};
    // The picture stretched over the whole output on black, exactly as a clear followed by
    // drawing it there leaves the frame: made once, then copied in place of both every frame.
    SDL_Texture* backdrop = nullptr;
};

void PictureTextureDeleter::operator()(PictureTexture* texture) const {
    if (texture->displaySerial == liveDisplaySerial) {
        for (SDL_Texture* kind : texture->textures) {
            if (kind) SDL_DestroyTexture(kind);
        }
        if (texture->backdrop) SDL_DestroyTexture(texture->backdrop);
    }
    delete texture;
}

namespace {

// A texture with the picture's pixels, filtered and blended as the picture asks.
SDL_Texture* createPictureTexture(SDL_Renderer* renderer, const Picture& picture) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                          picture.width(), picture.height());
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, picture.smooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_UpdateTexture(texture, nullptr, picture.pixels().data(),
                      picture.width() * static_cast<int>(sizeof(std::uint32_t)));
    return texture;
}

class SdlDisplay final : public Display {
   public:
    SdlDisplay(SDL_Window* window, SDL_Surface* surface, SDL_Renderer* renderer)
        : window_(window), surface_(surface), renderer_(renderer), pacer_(Clock::system()) {
        liveDisplaySerial = serial_;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
        SDL_RendererInfo info;
        software_ =
            SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        backdropFormat_ = outputFormat();
        if (window_) frameLog_ = std::make_unique<FrameLog>();
    }

    ~SdlDisplay() override {
        liveDisplaySerial = 0;
        frameLog_.reset();
        SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        if (window_) {
            SDL_DestroyWindow(window_);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    // The clear waits for the next drawing: when that covers the whole output with a prepared
    // backdrop, the clear is never done at all.
    void clear() override { clearPending_ = true; }

    void draw(const Picture& picture, const DrawRect& target, double angle, float centreX,
              float centreY, DrawTint tint) override {
        if (clearPending_ && angle == 0 && coversOutput(target) && modulationOf(tint) == 0) {
            if (SDL_Texture* backdrop = backdropFor(picture)) {
                SDL_RenderCopy(renderer_, backdrop, nullptr, nullptr);
                clearPending_ = false;
                return;
            }
        }
        flushClear();
        if (angle != 0 && software_) {
            if (SDL_Surface* output = outputSurface()) {
                if (picture.width() == 0 || picture.height() == 0) return;
                SDL_RenderFlush(renderer_);  // what was drawn before goes under this picture
                turner_.draw(output, picture, target, angle, centreX, centreY, tint);
                return;
            }
        }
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
        flushClear();
        SDL_Texture* texture = textureFor(picture, tint);
        if (!texture) return;
        const SDL_Rect src{cellX, cellY, cellW, cellH};
        const SDL_Rect dst{x, y, cellW, cellH};
        SDL_RenderCopy(renderer_, texture, &src, &dst);
    }

    void present() override {
        flushClear();
        if (window_ && !shown_) {
            SDL_ShowWindow(window_);
            SDL_RaiseWindow(window_);
            shown_ = true;
        }
        if (window_) pacer_.pace();
        SDL_RenderPresent(renderer_);
        if (frameLog_) frameLog_->framePresented();
    }

    void prepare(const Picture& picture) override { textureFor(picture, PLAIN_TINT); }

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
        if (keyboard.waitingForRelease()) keyboard.keysStillHeld(keysHeldDown(window_));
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
        flushClear();
        SDL_RenderFlush(renderer_);
        const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    }

   private:
    void handleWindowEvent(const SDL_WindowEvent& event, Keyboard& keyboard,
                           bool& closeRequested) const {
        switch (event.event) {
            case SDL_WINDOWEVENT_CLOSE:
                closeRequested = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                keyboard.focusChanged(true);
                for (const int code : keysHeldDown(window_)) keyboard.heldOnArrival(code);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                keyboard.focusChanged(false);
                break;
            default:
                break;
        }
    }

    void flushClear() {
        if (!clearPending_) return;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
        SDL_RenderClear(renderer_);
        clearPending_ = false;
    }

    bool coversOutput(const DrawRect& target) const {
        return target.x == 0 && target.y == 0 && target.w == static_cast<float>(outputWidth_) &&
               target.h == static_cast<float>(outputHeight_);
    }

    // What a software renderer draws on: the offscreen surface or the window's framebuffer.
    SDL_Surface* outputSurface() const {
        if (!software_) return nullptr;
        return surface_ ? surface_ : SDL_GetWindowSurface(window_);
    }

    // A software renderer draws in its output surface's format; a backdrop in that format is
    // copied row by row with no conversion. Other renderers take the picture format.
    std::uint32_t outputFormat() const {
        const SDL_Surface* output = outputSurface();
        if (!output) return SDL_PIXELFORMAT_ARGB8888;
        return output->format->format;
    }

    // The picture's drawable form for this renderer, refreshed when its pixels changed.
    PictureTexture* cacheFor(const Picture& picture) {
        if (picture.width() == 0 || picture.height() == 0) return nullptr;
        PictureTexture* cached = picture.texture();
        if (!cached || cached->displaySerial != serial_) {
            cached = new PictureTexture{serial_};
            picture.setTexture(cached);
        }
        if (picture.textureStale()) {
            for (SDL_Texture* kind : cached->textures) {
                if (!kind) continue;
                SDL_UpdateTexture(kind, nullptr, picture.pixels().data(),
                                  picture.width() * static_cast<int>(sizeof(std::uint32_t)));
            }
            if (cached->backdrop) {
                SDL_DestroyTexture(cached->backdrop);
                cached->backdrop = nullptr;
            }
            picture.markTextureFresh();
        }
        return cached;
    }

    // The picture's texture for this renderer, made or refreshed as needed, tinted.
    SDL_Texture* textureFor(const Picture& picture, DrawTint tint) {
        PictureTexture* cached = cacheFor(picture);
        if (!cached) return nullptr;
        SDL_Texture*& texture = cached->textures[modulationOf(tint)];
        if (!texture) texture = createPictureTexture(renderer_, picture);
        if (!texture) return nullptr;
        SDL_SetTextureColorMod(texture, tint.red, tint.green, tint.blue);
        SDL_SetTextureAlphaMod(texture, tint.alpha);
        return texture;
    }

    SDL_Texture* backdropFor(const Picture& picture) {
        PictureTexture* cached = cacheFor(picture);
        if (!cached) return nullptr;
        if (!cached->backdrop) cached->backdrop = makeBackdrop(picture);
        return cached->backdrop;
    }

    // Clears and draws once with SDL's software renderer, straight into the backdrop's pixels
    // in the output's size and format: for a software output these are the very pixels the frame
    // would get.
    SDL_Texture* makeBackdrop(const Picture& picture) {
        SDL_Texture* backdrop = SDL_CreateTexture(
            renderer_, backdropFormat_, SDL_TEXTUREACCESS_STREAMING, outputWidth_, outputHeight_);
        void* pixels = nullptr;
        int pitch = 0;
        if (!backdrop || SDL_LockTexture(backdrop, nullptr, &pixels, &pitch) != 0) {
            if (backdrop) SDL_DestroyTexture(backdrop);
            return nullptr;
        }
        bool painted = false;
        SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormatFrom(
            pixels, outputWidth_, outputHeight_, 32, pitch, backdropFormat_);
        SDL_Renderer* painter = canvas ? SDL_CreateSoftwareRenderer(canvas) : nullptr;
        if (SDL_Texture* source = painter ? createPictureTexture(painter, picture) : nullptr) {
            SDL_SetRenderDrawBlendMode(painter, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(painter, 0, 0, 0, SDL_ALPHA_OPAQUE);
            SDL_RenderClear(painter);
            const SDL_FRect whole{0, 0, static_cast<float>(outputWidth_),
                                  static_cast<float>(outputHeight_)};
            painted = SDL_RenderCopyF(painter, source, nullptr, &whole) == 0 &&
                      SDL_RenderFlush(painter) == 0;
            SDL_DestroyTexture(source);
        }
        if (painter) SDL_DestroyRenderer(painter);
        if (canvas) SDL_FreeSurface(canvas);
        SDL_UnlockTexture(backdrop);
        if (!painted) {
            SDL_DestroyTexture(backdrop);
            return nullptr;
        }
        SDL_SetTextureBlendMode(backdrop, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(backdrop, SDL_ScaleModeNearest);
        return backdrop;
    }

    SDL_Window* window_;
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    FramePacer pacer_;
    std::uint64_t serial_ = nextDisplaySerial++;
    bool shown_ = false;
    bool clearPending_ = false;
    bool software_ = false;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    std::uint32_t backdropFormat_ = SDL_PIXELFORMAT_ARGB8888;
    std::unique_ptr<FrameLog> frameLog_;
    Turner turner_;
};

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

std::string sdlFailure(const std::string& what) { return what + ": " + SDL_GetError(); }

// Without a display SDL falls back to drivers that draw nowhere; the game would then play a whole
// round nobody can see. Someone who asks for such a driver by name gets it.
bool hasNoScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::getenv("SDL_VIDEODRIVER")) return false;
    const std::string name = driver;
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

}  // namespace

std::unique_ptr<Display> Display::openWindow(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw DisplayError(sdlFailure("cannot open a window (no display?)"));
    }
    if (hasNoScreen()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayError("cannot open a window: no display found (is DISPLAY set?)");
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_HIDDEN);
    if (!window) {
        const std::string reason = sdlFailure("cannot open a window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayError(reason);
    }
    SDL_Renderer* renderer = createWindowRenderer(window);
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
