/*
 * Textures are made lazily: a request finds the picture's entry by id, drops its textures if the
 * revision differs, then fills the slot for the tint's kind of modulation. Tints of one kind share
 * a slot, so colour and opacity are set again on each request. The cache must go before its
 * renderer, because SDL_DestroyRenderer frees the textures as well.
 */
#include "platform/texture_cache.h"

TextureCache::~TextureCache() {
    clear();
}

void TextureCache::clear() {
    for (auto& [id, entry] : entries_) destroy(entry);
    entries_.clear();
}

void TextureCache::destroy(Entry& entry) {
    for (SDL_Texture*& texture : entry.textures) {
        if (texture) SDL_DestroyTexture(texture);
        texture = nullptr;
    }
}

SDL_Texture* TextureCache::textureFor(const Picture& picture, DrawTint tint) {
    if (picture.width() == 0 || picture.height() == 0) return nullptr;
    Entry& entry = entries_[picture.id_];
    // A changed picture loses its textures of every kind at once; a new entry has only null slots,
    // so nothing is freed.
    if (entry.revision != picture.revision_) {
        destroy(entry);
        entry.revision = picture.revision_;
    }
    const int modulation = modulationOf(tint);
    SDL_Texture*& texture = entry.textures[modulation];
    if (!texture) texture = create(picture, modulation);
    // The slot stays null after a failure, so the next request tries again.
    if (!texture) return nullptr;
    SDL_SetTextureColorMod(texture, tint.red, tint.green, tint.blue);
    SDL_SetTextureAlphaMod(texture, tint.alpha);
    return texture;
}

// A texture with the picture's pixels, filtered as the picture asks. An opaque picture drawn at
// full opacity replaces what lies under it, which is a plain copy instead of a blend.
SDL_Texture* TextureCache::create(const Picture& picture, int modulation) const {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                          picture.width(), picture.height());
    if (!texture) return nullptr;
    const bool covers = picture.opaque() && !modulatesOpacity(modulation);
    SDL_SetTextureBlendMode(texture, covers ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, picture.smooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_UpdateTexture(texture, nullptr, picture.pixels().data(),
                      picture.width() * static_cast<int>(sizeof(std::uint32_t)));
    return texture;
}
