#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <unordered_map>

#include "platform/display/display.h"
#include "platform/display/modulation.h"
#include "platform/pictures/picture.h"

// The formats of a renderer's textures. Software renderers blit fastest between surfaces of one
// format: a picture that covers what lies under it can then be copied row by row, and one that
// blends is blended without turning its channels around.
struct TextureFormats {
    std::uint32_t covering = SDL_PIXELFORMAT_ARGB8888;  // opaque, drawn at full opacity
    std::uint32_t blending = SDL_PIXELFORMAT_ARGB8888;  // with alpha

    // The formats that suit a software renderer drawing on output.
    static TextureFormats forSoftwareOutput(const SDL_Surface& output);
};

// The drawable form of each picture on one renderer, made when a picture is first drawn (or
// prepared) and made again when its pixels or filter change. The game keeps its pictures for the
// whole run, so the cache holds what it draws; everything goes with the renderer's display.
class TextureCache {
   public:
    explicit TextureCache(SDL_Renderer* renderer, TextureFormats formats = {})
        : renderer_(renderer), formats_(formats) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture's texture for this tint, its colour and opacity set; null for an empty
    // picture or when the renderer refuses.
    SDL_Texture* textureFor(const Picture& picture, DrawTint tint);
    // For software renderers, a picture that blends, as a surface of SDL's run-length encoding:
    // SDL then skips its see-through runs and copies its opaque ones rather than blend pixel by
    // pixel (docs/performance.md has what it saves). Null for an empty picture. For
    // drawings that neither scale, turn nor tint; SDL encodes the runs at the first blit.
    SDL_Surface* runsFor(const Picture& picture);
    void clear();
    // Textures are made for renderer from now on; those made before are destroyed.
    void useRenderer(SDL_Renderer* renderer);

   private:
    // Software blits are set up anew whenever colour or opacity modulation changes for a surface
    // (and SDL allocates then), so each kind of modulation keeps a texture of its own.
    struct Entry {
        std::uint64_t revision = 0;
        std::array<SDL_Texture*, MODULATION_KINDS> textures{};
        SDL_Surface* runs = nullptr;
    };

    static void destroy(Entry& entry);
    // The picture's entry, emptied when its pixels or filter have changed since.
    Entry& entryFor(const Picture& picture);
    SDL_Texture* create(const Picture& picture, int modulation) const;
    SDL_Surface* encodeRuns(const Picture& picture) const;
    static void upload(SDL_Texture* texture, const Picture& picture, std::uint32_t format);

    SDL_Renderer* renderer_;
    TextureFormats formats_;
    std::unordered_map<std::uint64_t, Entry> entries_;
};
