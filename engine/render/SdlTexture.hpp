#pragma once

#include "engine/render/Texture.hpp"

struct SDL_Texture;

namespace engine {

// A Texture held by an SDL renderer: owns its SDL_Texture and destroys it with itself, so it
// must die before the SDL renderer that made it (SdlRendererBase sees to that).
class SdlTexture final : public Texture {
  public:
    // Takes ownership of `handle` (may be null for a failed upload: it then draws nothing).
    SdlTexture(SDL_Texture* handle, int pixelWidth, int pixelHeight, std::string textureName);
    ~SdlTexture() override;

    // Returns the SDL texture, for the renderer that made it.
    SDL_Texture* handle() const { return handle_; }

  private:
    SDL_Texture* handle_;
};

}  // namespace engine
