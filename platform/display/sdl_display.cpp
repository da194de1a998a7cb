/*
 * Draws a game's scene through SDL and turns SDL's events into key, pad and close signals. A frame
 * runs clear(), then draw() and drawCell(), then present(); clear() comes first because it decides
 * which renderer the rest of the frame uses. That renderer is the window's or offscreen surface's
 * own, or that of a scene-sized frame when a software window has another size than the scene. With
 * a software renderer, turned pictures and plain blending ones are written straight onto the
 * output surface, while the others go through cached textures. Textures belong to one renderer, so
 * they are dropped before it is replaced or destroyed.
 */
#include "platform/display/sdl_display.h"

#include "platform/display/display_error.h"
#include "platform/display/scene_box.h"
#include "platform/display/software_frame.h"
#include "platform/keys/held_keys.h"

namespace {
// A renderer whose info cannot be read counts as not software, so the direct writing onto surfaces
// stays off for it.
bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

void setDrawColour(SDL_Renderer* renderer, std::uint32_t argb) {
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                           static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24));
}

constexpr std::uint32_t CLEAR_COLOR = 0xff000000u;  // the scene is cleared to black

// The offscreen surface or the window's framebuffer.
SDL_Surface* outputOf(SDL_Window* window, SDL_Surface* surface) {
    // The framebuffer is asked for at each use and never stored, because SDL replaces it when the
    // window's size changes.
    return surface ? surface : SDL_GetWindowSurface(window);
}

// A renderer that is not software, or one without an output surface, gets the default formats.
TextureFormats textureFormatsFor(SDL_Renderer* renderer, SDL_Window* window, SDL_Surface* surface) {
    SDL_Surface* output = isSoftware(renderer) ? outputOf(window, surface) : nullptr;
    return output ? TextureFormats::forSoftwareOutput(*output) : TextureFormats{};
}
}  // namespace

// Must run before another SDL call that could overwrite SDL's error text.
std::string sdlFailure(const std::string& what) {
    return what + ": " + SDL_GetError();
}

// The software test is made afresh for textures_ because software_ is declared after it and so has
// no value yet at that point.
SdlDisplay::SdlDisplay(SDL_Window* window, SDL_Surface* surface, SDL_Renderer* renderer)
    : window_(window),
      surface_(surface),
      renderer_(renderer),
      textures_(renderer, textureFormatsFor(renderer, window, surface)),
      pacer_(Clock::system()),
      software_(isSoftware(renderer)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

std::unique_ptr<SdlDisplay> SdlDisplay::onSurface(int width, int height, Uint32 format) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    if (!surface) throw DisplayError(sdlFailure("cannot make an offscreen surface"));
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        // The reason is taken before the surface is freed, so that freeing it cannot change the
        // error reported.
        const std::string reason = sdlFailure("cannot draw offscreen");
        SDL_FreeSurface(surface);
        throw DisplayError(reason);
    }
    return std::make_unique<SdlDisplay>(nullptr, surface, renderer);
}

SdlDisplay::~SdlDisplay() {
    textures_.clear();  // textures die before their renderer
    // The textures cleared above may belong to this frame's renderer, so the frame goes after
    // them.
    frame_.reset();
    SDL_DestroyRenderer(renderer_);
    // The renderer draws on this surface, so the surface has to outlive it.
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) {
        SDL_DestroyWindow(window_);
        // Video is quit only together with a window; a display on a surface leaves the subsystem
        // alone.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// For a software renderer the size is only noted here and takes effect at the next clear(); a GPU
// renderer is told at once and does the scaling itself.
void SdlDisplay::keepSceneSize(int width, int height) {
    sceneWidth_ = width;
    sceneHeight_ = height;
    if (!software_) SDL_RenderSetLogicalSize(renderer_, width, height);
}

void SdlDisplay::clear() {
    forgetReadBack();
    // May swap the scene's renderer, so it runs before sceneRenderer() is asked for below.
    followWindowSize();
    if (letterboxedOnGpu()) {
        clearLetterboxed();
        return;
    }
    setDrawColour(sceneRenderer(), CLEAR_COLOR);
    SDL_RenderClear(sceneRenderer());
}

void SdlDisplay::followWindowSize() {
    // A surface without a window cannot change size, and a width of 0 means that no scene size was
    // asked for.
    if (!software_ || !window_ || sceneWidth_ == 0) return;
    SDL_Surface* framebuffer = SDL_GetWindowSurface(window_);
    if (!framebuffer) return;  // nothing to show the frame in: it goes where it went before
    // A 640x480 scene in a 1280x720 framebuffer gets its own frame; once the window is back at
    // 640x480 the frame is dropped and drawing is direct again.
    const bool sceneSized = framebuffer->w == sceneWidth_ && framebuffer->h == sceneHeight_;
    useSceneFrame(!sceneSized, framebuffer->format->format);
}

void SdlDisplay::useSceneFrame(bool use, Uint32 format) {
    // Called at each clear(), but does its work only when the need for a frame flips, so the
    // textures survive from frame to frame.
    if (use == static_cast<bool>(frame_)) return;
    // Made before anything is torn down: if the constructor throws, the textures and the current
    // renderer are still intact.
    auto frame = use ? std::make_unique<SceneFrame>(sceneWidth_, sceneHeight_, format) : nullptr;
    textures_.clear();  // while the renderer they belong to is still there
    frame_ = std::move(frame);
    textures_.useRenderer(sceneRenderer());
    // The blend mode is a setting of each renderer, so a newly made one does not have the
    // constructor's.
    SDL_SetRenderDrawBlendMode(sceneRenderer(), SDL_BLENDMODE_BLEND);
}

// SDL's GPU renderers clear the whole window, the letterbox with it; the scene is then cleared
// within its box, the renderer's viewport, which also keeps every drawing inside it.
bool SdlDisplay::letterboxedOnGpu() const {
    if (software_ || sceneWidth_ == 0) return false;
    int width = 0, height = 0;
    // This is the real output in pixels, not the logical size, so it differs from the scene's as
    // soon as the window does.
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    return width != sceneWidth_ || height != sceneHeight_;
}

void SdlDisplay::clearLetterboxed() {
    setDrawColour(renderer_, LETTERBOX_COLOR);
    SDL_RenderClear(renderer_);
    setDrawColour(renderer_, CLEAR_COLOR);
    // A null rectangle fills the whole viewport. The colour's alpha is 255, so blending still
    // replaces the letterbox colour completely.
    SDL_RenderFillRect(renderer_, nullptr);
}

void SdlDisplay::draw(const Picture& picture, const DrawRect& target, double angle, float centreX,
                      float centreY, DrawTint tint) {
    forgetReadBack();
    // Null for a GPU renderer, and also when the framebuffer cannot be had; either way the picture
    // goes through SDL's texture path below.
    if (SDL_Surface* output = softwareOutput()) {
        if (angle != 0) {
            drawTurnedInSoftware(output, picture, target, angle, centreX, centreY, tint);
            return;
        }
        if (drawsAsRuns(picture, target, tint)) {
            drawRunsInSoftware(output, picture, target);
            return;
        }
    }
    SDL_Texture* texture = textures_.textureFor(picture, tint);
    // A picture without a texture is left out of the frame, with no error raised.
    if (!texture) return;
    const SDL_FRect dst{target.x, target.y, target.w, target.h};
    if (angle == 0) {
        SDL_RenderCopyF(sceneRenderer(), texture, nullptr, &dst);
    } else {
        const SDL_FPoint centre{centreX, centreY};
        SDL_RenderCopyExF(sceneRenderer(), texture, nullptr, &dst, angle, &centre, SDL_FLIP_NONE);
    }
}

// SDL's own software rotation filters slowly and makes a surface for every picture it turns.
void SdlDisplay::drawTurnedInSoftware(SDL_Surface* output, const Picture& picture,
                                      const DrawRect& target, double angle, float centreX,
                                      float centreY, DrawTint tint) {
    if (picture.width() == 0 || picture.height() == 0) return;
    SDL_RenderFlush(sceneRenderer());  // what was drawn before goes under this picture
    rotator_.draw(output, picture, target, angle, centreX, centreY, tint);
}

// A picture that blends, unscaled and untinted: its see-through and opaque runs are skipped
// and copied. SDL's software renderer makes the target whole by dropping fractions.
bool SdlDisplay::drawsAsRuns(const Picture& picture, const DrawRect& target, DrawTint tint) {
    // Modulations are compared, not tints, so a tint that changes nothing counts as plain. Sizes
    // are cut to whole pixels: a target 32.7 wide still matches a picture of width 32.
    return !picture.opaque() && modulationOf(tint) == modulationOf(PLAIN_TINT) &&
           static_cast<int>(target.w) == picture.width() &&
           static_cast<int>(target.h) == picture.height();
}

void SdlDisplay::drawRunsInSoftware(SDL_Surface* output, const Picture& picture,
                                    const DrawRect& target) {
    SDL_Surface* runs = textures_.runsFor(picture);
    if (!runs) return;
    SDL_RenderFlush(sceneRenderer());  // what was drawn before goes under this picture
    // Fractions are dropped as in the size test, so x = 10.7 lands on column 10. The rectangle is
    // a local variable because SDL writes the clipped result back into it.
    SDL_Rect to{static_cast<int>(target.x), static_cast<int>(target.y), picture.width(),
                picture.height()};
    SDL_BlitSurface(runs, nullptr, output, &to);
}

void SdlDisplay::drawCell(const Picture& picture, int cellX, int cellY, int cellW, int cellH, int x,
                          int y, DrawTint tint) {
    forgetReadBack();
    SDL_Texture* texture = textures_.textureFor(picture, tint);
    if (!texture) return;
    const SDL_Rect src{cellX, cellY, cellW, cellH};
    // The target takes the cell's own size, so a cell is not stretched within the scene.
    const SDL_Rect dst{x, y, cellW, cellH};
    SDL_RenderCopy(sceneRenderer(), texture, &src, &dst);
}

void SdlDisplay::present() {
    // The window appears at the first present(), when there is a drawn frame to put in it; shown_
    // keeps this from happening again.
    if (shownToPlayer() && !shown_) {
        if (window_) {
            SDL_ShowWindow(window_);
            SDL_RaiseWindow(window_);
        }
        shown_ = true;
    }
    // Hidden and offscreen displays are not paced, so they run as fast as they can draw.
    if (shown_) pacer_.pace();
    // frame_ exists only where there is a window, since followWindowSize() makes none without one;
    // showSceneFrame() relies on that.
    if (software_ && shown_ && frame_) {
        showSceneFrame();
    } else if (software_ && shown_) {
        presentSoftwareFrame(softwareOutput(), renderer_);
    } else {
        SDL_RenderPresent(renderer_);
    }
    if (frameLog_) frameLog_->framePresented();
}

// The window's own renderer, idle meanwhile, updates the window from its framebuffer.
void SdlDisplay::showSceneFrame() {
    SDL_Surface* framebuffer = SDL_GetWindowSurface(window_);
    if (framebuffer) frame_->showIn(framebuffer);
    presentSoftwareFrame(framebuffer, renderer_);
}

void SdlDisplay::prepare(const Picture& picture) {
    // Follows draw()'s choice for an unturned, unscaled, plain picture, so that what is built
    // ahead is what that drawing asks for.
    if (software_ && !picture.opaque()) {
        textures_.runsFor(picture);
    } else {
        textures_.textureFor(picture, PLAIN_TINT);
    }
}

void SdlDisplay::pumpEvents(Keyboard& keyboard, bool& closeRequested) {
    // A display that no player sees leaves SDL's event queue untouched.
    if (!shownToPlayer()) return;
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
                // Presses and releases are both filtered, so the keyboard does not get one half of
                // a window key's stroke.
                if (tookWindowKey(event.key)) break;
                keyboard.keyPressed(event.key.keysym.sym, event.key.repeat != 0);
                break;
            case SDL_KEYUP:
                if (tookWindowKey(event.key)) break;
                keyboard.keyReleased(event.key.keysym.sym);
                break;
            default:
                if (pads_) pads_->handle(event, keyboard);
                break;
        }
    }
    // Done after the queue is drained, so this round's key and focus events are already counted
    // when the held keys are compared.
    if (keyboard.waitingForRelease()) keyboard.releaseArrivalsNotHeld(keysHeldDown(window_));
}

void SdlDisplay::handleWindowEvent(const SDL_WindowEvent& event, Keyboard& keyboard,
                                   bool& closeRequested) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            closeRequested = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focusChanged(true, keyboard);
            // Keys already down when focus arrives are reported apart from presses, after the
            // keyboard has learnt of the focus.
            for (const int code : keysHeldDown(window_)) keyboard.heldOnArrival(code);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focusChanged(false, keyboard);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // A window resized and back between two frames could have a framebuffer of the same
            // address and size, which would pass for one whose bars are already painted.
            if (frame_) frame_->forgetLetterbox();
            break;
        default:
            break;
    }
}

bool SdlDisplay::tookWindowKey(const SDL_KeyboardEvent& event) {
    if (!window_) return false;  // the browser's page has its own full screen
    switch (FullScreenKeys::judge(event)) {
        case FullScreenKeys::Verdict::GAMES:
            return false;
        case FullScreenKeys::Verdict::SWITCH:
            switchFullScreen();
            return true;
        case FullScreenKeys::Verdict::TAKEN:
            return true;
    }
    return false;
}

// Full screen on the desktop's own resolution, without a change of mode; SDL gives the window
// back the size it had before.
void SdlDisplay::switchFullScreen() {
    // SDL's desktop full-screen flag contains this bit, so one test recognises both kinds of full
    // screen.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlDisplay::focusChanged(bool focused, Keyboard& keyboard) {
    keyboard.focusChanged(focused);
    if (pads_) pads_->focusChanged();
}

void SdlDisplay::setIcon(const Picture& icon) {
    if (!window_ || icon.width() == 0) return;
    // The surface borrows the icon's pixels without copying them; the cast is there because SDL's
    // parameter is not const.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(icon.pixels().data()), icon.width(), icon.height(), 32,
        icon.width() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(surface);
}

std::uint32_t SdlDisplay::pixel(int x, int y) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(sceneRenderer(), &width, &height);
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // The first read after a drawing fetches the whole frame, and later reads use that copy until
    // clear(), draw() or drawCell() empties it.
    if (readBack_.empty()) {
        readBack_.assign(static_cast<std::size_t>(width) * height, 0);
        SDL_RenderFlush(sceneRenderer());
        const int pitch = width * static_cast<int>(sizeof(std::uint32_t));
        if (SDL_RenderReadPixels(sceneRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                 readBack_.data(), pitch) != 0) {
            // Emptied again so that the next call retries instead of returning the zeros filled in
            // above.
            readBack_.clear();
            return 0;
        }
    }
    // Rows lie end to end: at width 640, pixel (5, 2) is entry 2 * 640 + 5 = 1285.
    return readBack_[static_cast<std::size_t>(y) * width + x];
}

SDL_Surface* SdlDisplay::softwareOutput() const {
    if (!software_) return nullptr;
    return frame_ ? frame_->surface() : outputOf(window_, surface_);
}
