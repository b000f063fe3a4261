#pragma once

// SpriteToMesh turns a picture's outline into a mesh, so a creature is touched where it is
// drawn and not in the empty corners of its picture: the outline is the convex hull of the
// picture's opaque pixels (alpha at least kOpaque), the triangles a fan over it. Points are
// in pixels from the picture's centre, y up; a pixel is one reference unit, as art is made
// for the reference screen.
//
// Meshes are cached per picture address for the whole run (pictures do not change while the
// game runs); clearCache() forgets them. A picture that does not load, or has no opaque
// pixel, gives no mesh.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Rect.hpp"
#include "engine/scene/Math.hpp"

namespace engine {
class Engine;
class OutlineCollider;
class Sprite;
class TextureAsset;
}  // namespace engine

namespace KepaEngine::Tools {

struct SpriteMesh {
    std::vector<engine::Vec3> vertices;
    std::vector<int> triangles;
    // Texture coordinates of the vertices, 0..1 with v down.
    std::vector<engine::Vec2> uv;
    engine::Rect bounds;
    // The picture's size in pixels.
    engine::Vec2 pictureSize;
};

class SpriteToMesh {
  public:
    // The least alpha (0..255) of a pixel that counts as drawn.
    static constexpr unsigned char kOpaque = 128;

    // Returns the cached mesh of the sprite's picture, building it on first use (the picture
    // is loaded at once when it is not yet); none when it cannot be built.
    static std::shared_ptr<const SpriteMesh> meshFromSprite(const engine::Sprite& sprite);
    // Returns the mesh of `texture`, cached under `address`.
    static std::shared_ptr<const SpriteMesh> meshFromTexture(const engine::TextureAsset& texture,
                                                             const std::string& address);
    // Gives `collider` the outline of the sprite's picture, fitted to the sprite's rectangle
    // (its size and pivot); returns false and leaves the collider alone without a mesh.
    static bool fitCollider(engine::OutlineCollider& collider, const engine::Sprite& sprite);
    // Forgets every cached mesh.
    static void clearCache() { cache_.clear(); }

  private:
    static inline std::map<std::string, std::shared_ptr<const SpriteMesh>, std::less<>> cache_;
};

}  // namespace KepaEngine::Tools
