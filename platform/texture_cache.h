#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <unordered_map>

#include "platform/display.h"
#include "platform/modulation.h"
#include "platform/picture.h"

// The drawable form of each picture on one renderer, made when a picture is first drawn (or
// prepared) and made again when its pixels or filter change. The game keeps its pictures for the
// whole run, so the cache holds what it draws; everything goes with the renderer's display.
class TextureCache {
   public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture's texture for this tint, its colour and opacity set; null for an empty
    // picture or when the renderer refuses.
    SDL_Texture* textureFor(const Picture& picture, DrawTint tint);
    void clear();

   private:
    // Software blits are set up anew whenever colour or opacity modulation changes for a surface
    // (and SDL allocates then), so each kind of modulation keeps a texture of its own.
    struct Entry {
        std::uint64_t revision = 0;
        std::array<SDL_Texture*, MODULATION_KINDS> textures{};
    };

    static void destroy(Entry& entry);
    SDL_Texture* create(const Picture& picture, int modulation) const;

    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, Entry> entries_;
};
