/*
 * Takes over an SDL_Texture, records its size and name in the base class, and destroys it on
 * destruction.
 */
#include "engine/render/SdlTexture.hpp"

#include <SDL.h>

namespace engine {

SdlTexture::SdlTexture(SDL_Texture* handle, int pixelWidth, int pixelHeight,
                       std::string textureName)
    : handle_(handle) {
    width = pixelWidth;
    height = pixelHeight;
    name = std::move(textureName);
}

SdlTexture::~SdlTexture() {
    if (handle_ != nullptr) SDL_DestroyTexture(handle_);
}

}  // namespace engine
