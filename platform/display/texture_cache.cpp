/*
 * Finds or builds what SDL draws for a picture, keyed by the picture's id and checked against its
 * revision. Both textureFor and runsFor go through entryFor, which empties an outdated entry, and
 * then fill only the slot they need. A slot whose creation failed stays null and is tried again at
 * the next request. The cache owns its textures and surfaces, and callers only borrow them.
 */
#include "platform/display/texture_cache.h"

#include <vector>

namespace {
constexpr int BYTES_PER_PIXEL = 4;
constexpr std::uint32_t RED_IN_LOWEST_BYTE = 0x000000ffu;
}  // namespace

TextureFormats TextureFormats::forSoftwareOutput(const SDL_Surface& output) {
    const SDL_PixelFormat& format = *output.format;
    const bool redFirst = format.Rmask == RED_IN_LOWEST_BYTE;
    TextureFormats formats;
    formats.blending = redFirst ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888;
    // Uploads reckon with four bytes per pixel, so an output of another depth, such as 16 bits,
    // falls back to the blending format.
    formats.covering = format.BytesPerPixel == BYTES_PER_PIXEL ? format.format : formats.blending;
    return formats;
}

// SDL destroys a renderer's textures together with the renderer, so the cache has to be cleared
// while its renderer still exists. The same holds for useRenderer, which keeps formats_ as they
// are.
TextureCache::~TextureCache() {
    clear();
}

void TextureCache::clear() {
    for (auto& [id, entry] : entries_) destroy(entry);
    entries_.clear();
}

void TextureCache::useRenderer(SDL_Renderer* renderer) {
    clear();
    renderer_ = renderer;
}

// Pointers are nulled as they are released, so the entry can be filled again or destroyed twice.
void TextureCache::destroy(Entry& entry) {
    for (SDL_Texture*& texture : entry.textures) {
        if (texture) SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (entry.runs) SDL_FreeSurface(entry.runs);
    entry.runs = nullptr;
}

TextureCache::Entry& TextureCache::entryFor(const Picture& picture) {
    // A new id gets an empty entry here; destroying that does nothing.
    Entry& entry = entries_[picture.id_];
    if (entry.revision != picture.revision_) {
        destroy(entry);
        entry.revision = picture.revision_;
    }
    return entry;
}

SDL_Texture* TextureCache::textureFor(const Picture& picture, DrawTint tint) {
    if (picture.width() == 0 || picture.height() == 0) return nullptr;
    Entry& entry = entryFor(picture);
    const int modulation = modulationOf(tint);
    SDL_Texture*& texture = entry.textures[modulation];
    if (!texture) texture = create(picture, modulation);
    if (!texture) return nullptr;
    // One texture serves all tints of its kind, so the tint is set at each request and holds only
    // until the next request for the same picture and kind.
    SDL_SetTextureColorMod(texture, tint.red, tint.green, tint.blue);
    SDL_SetTextureAlphaMod(texture, tint.alpha);
    return texture;
}

SDL_Surface* TextureCache::runsFor(const Picture& picture) {
    if (picture.width() == 0 || picture.height() == 0) return nullptr;
    Entry& entry = entryFor(picture);
    if (!entry.runs) entry.runs = encodeRuns(picture);
    return entry.runs;
}

SDL_Surface* TextureCache::encodeRuns(const Picture& picture) const {
    // This surface borrows the picture's pixels without copying them. The conversion only reads
    // them, which is why the const_cast does no harm, and its result has memory of its own that
    // outlasts the picture's.
    SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(picture.pixels().data()), picture.width(), picture.height(), 32,
        picture.width() * BYTES_PER_PIXEL, SDL_PIXELFORMAT_ARGB8888);
    if (!argb) return nullptr;
    SDL_Surface* runs = SDL_ConvertSurfaceFormat(argb, formats_.blending, 0);
    SDL_FreeSurface(argb);
    if (!runs) return nullptr;
    SDL_SetSurfaceBlendMode(runs, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceRLE(runs, 1);
    return runs;
}

// A texture with the picture's pixels, filtered as the picture asks. An opaque picture drawn at
// full opacity replaces what lies under it, which is a plain copy instead of a blend.
SDL_Texture* TextureCache::create(const Picture& picture, int modulation) const {
    const bool covers = picture.opaque() && !modulatesOpacity(modulation);
    const std::uint32_t format = covers ? formats_.covering : formats_.blending;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC,
                                             picture.width(), picture.height());
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, covers ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, picture.smooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    upload(texture, picture, format);
    return texture;
}

// The picture's pixels are 0xAARRGGBB; another format gets them converted.
void TextureCache::upload(SDL_Texture* texture, const Picture& picture, std::uint32_t format) {
    const int pitch = picture.width() * BYTES_PER_PIXEL;
    const std::uint32_t* pixels = picture.pixels().data();
    if (format == SDL_PIXELFORMAT_ARGB8888) {
        SDL_UpdateTexture(texture, nullptr, pixels, pitch);
        return;
    }
    // Both formats take four bytes per pixel, so the converted copy has the same size and pitch:
    // 40 bytes a row for a width of 10.
    std::vector<std::uint32_t> converted(picture.pixels().size());
    SDL_ConvertPixels(picture.width(), picture.height(), SDL_PIXELFORMAT_ARGB8888, pixels, pitch,
                      format, converted.data(), pitch);
    SDL_UpdateTexture(texture, nullptr, converted.data(), pitch);
}
