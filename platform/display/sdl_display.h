#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/frame_pacer.h"
#include "platform/display/full_screen_keys.h"
#include "platform/display/scene_frame.h"
#include "platform/display/software_rotator.h"
#include "platform/display/texture_cache.h"
#include "platform/keys/game_pads.h"
#include "platform/time/clock.h"
#include "platform/time/frame_log.h"

// A DisplayError's text: what failed, and SDL's reason.
std::string sdlFailure(const std::string& what);

// A display drawn by an SDL renderer: into a window, into a surface that stands for one (the
// browser's canvas), or into a surface of its own for tests.
class SdlDisplay final : public Display {
   public:
    // Takes ownership of all three; window or surface may be null.
    SdlDisplay(SDL_Window* window, SDL_Surface* surface, SDL_Renderer* renderer);
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    // SDL's software renderer drawing into a surface of its own, in the given pixel format;
    // throws DisplayError when SDL cannot make them.
    static std::unique_ptr<SdlDisplay> onSurface(int width, int height, Uint32 format);

    // A window that is never shown: its frames are only read back by tests.
    void keepHidden() { hidden_ = true; }
    // A surface that stands for a window: the target shows each frame presented (the browser's
    // page) and hands the display its key and focus events through SDL's event queue.
    void showOnHost() { onHost_ = true; }
    // The game pads play beside the keyboard, read by SDL or by the host.
    void hearGamePads(GamePads::Reader reader) { pads_ = std::make_unique<GamePads>(reader); }
    // The scene keeps width x height pixels whatever size the window takes (resized, tiled, full
    // screen, a HiDPI drawable): drawn as large as fits with its shape kept, centred, the rest of
    // the window the letterbox. A GPU scales each picture as it draws; SDL's software renderer
    // draws straight into the framebuffer while that has the scene's size, otherwise into the
    // scene's own frame, scaled into the framebuffer once a frame.
    void keepSceneSize(int width, int height);

    // The window, for tests that look at it as the player sees it; null for a surface.
    SDL_Window* window() const { return window_; }

    void clear() override;
    void draw(const Picture& picture, const DrawRect& target, double angle, float centreX,
              float centreY, DrawTint tint) override;
    void drawCell(const Picture& picture, int cellX, int cellY, int cellW, int cellH, int x, int y,
                  DrawTint tint) override;
    void present() override;
    void prepare(const Picture& picture) override;
    void pumpEvents(Keyboard& keyboard, bool& closeRequested) override;
    void setIcon(const Picture& icon) override;
    std::uint32_t pixel(int x, int y) override;

   private:
    void handleWindowEvent(const SDL_WindowEvent& event, Keyboard& keyboard, bool& closeRequested);
    // F11 and Alt+Enter are the window's: true when the key event was one of them.
    bool tookWindowKey(const SDL_KeyboardEvent& event);
    void switchFullScreen();
    // The renderer that draws the scene: the window's, or that of the scene's own frame.
    SDL_Renderer* sceneRenderer() const { return frame_ ? frame_->renderer() : renderer_; }
    // At the start of a frame, SDL's software renderer in a window follows the window's size.
    void followWindowSize();
    void useSceneFrame(bool use, Uint32 format);
    bool letterboxedOnGpu() const;
    void clearLetterboxed();
    void showSceneFrame();
    void focusChanged(bool focused, Keyboard& keyboard);
    // What a software renderer draws on: the offscreen surface or the window's framebuffer.
    SDL_Surface* softwareOutput() const;
    void drawTurnedInSoftware(SDL_Surface* output, const Picture& picture, const DrawRect& target,
                              double angle, float centreX, float centreY, DrawTint tint);
    static bool drawsAsRuns(const Picture& picture, const DrawRect& target, DrawTint tint);
    void drawRunsInSoftware(SDL_Surface* output, const Picture& picture, const DrawRect& target);
    // A drawing changes the frame: the next read of a pixel reads it back anew.
    void forgetReadBack() { readBack_.clear(); }
    // Whether a player sees the frames, and the display hears the keys.
    bool shownToPlayer() const { return (window_ && !hidden_) || onHost_; }

    SDL_Window* window_;
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    TextureCache textures_;
    FramePacer pacer_;
    SoftwareRotator rotator_;
    std::unique_ptr<FrameLog> frameLog_ = FrameLog::openIfAsked();  // null unless measuring
    std::unique_ptr<GamePads> pads_;                                // null where no pad plays
    std::unique_ptr<SceneFrame> frame_;     // null while drawing straight into the framebuffer
    int sceneWidth_ = 0, sceneHeight_ = 0;  // 0: the scene is of the output's size
    bool software_ = false;
    bool shown_ = false;
    bool hidden_ = false;
    bool onHost_ = false;
    std::vector<std::uint32_t> readBack_;  // the drawn frame, read from the renderer for tests
};
