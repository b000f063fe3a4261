/*
 * Traces a picture's drawn area as a convex polygon and fits that polygon to a collider.
 * fitCollider() asks meshFromSprite(), which looks in the cache or loads the texture and passes it
 * to meshFromTexture(); that one scans the rows, builds the hull and stores the mesh. Callers
 * share ownership, so a mesh they hold outlives clearCache().
 */
#include "ui/SpriteToMesh.hpp"

#include <algorithm>

#include "engine/assets/AssetSystem.hpp"
#include "engine/render/TextureAsset.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/OutlineCollider.hpp"
#include "engine/ui/Sprite.hpp"

namespace KepaEngine::Tools {

namespace {

using engine::Vec2;

// Positive when o, a, b turn left, negative when they turn right, zero on one line; (0,0), (1,0),
// (1,1) gives 1.
float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Returns the convex hull of `points`, counter-clockwise, without collinear points.
std::vector<Vec2> convexHull(std::vector<Vec2> points) {
    std::sort(points.begin(), points.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // std::unique drops only neighbouring equals, so it relies on the sort above.
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3) return points;
    std::vector<Vec2> hull(points.size() * 2);
    std::size_t k = 0;
    for (const Vec2 p : points) {
        // Left to right builds the lower chain: a last point that makes no left turn lies inside
        // the hull or on an edge, so it is popped before p goes in.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.0f)
            --k;
        hull[k++] = p;
    }
    // The way back builds the upper chain from the second-last point, since the last is already
    // in. `lower` stops the pops from eating into the finished lower chain.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f)
            --k;
        hull[k++] = points[i];
    }
    // The way back ends on the starting point again, so that last entry is dropped.
    hull.resize(k - 1);
    return hull;
}

}  // namespace

std::shared_ptr<const SpriteMesh> SpriteToMesh::meshFromTexture(const engine::TextureAsset& texture,
                                                                const std::string& address) {
    if (auto it = cache_.find(address); it != cache_.end()) return it->second;
    const int w = texture.width();
    const int h = texture.height();
    const auto& rgba = texture.rgba();
    // The corners of every row's outermost opaque pixels are enough for the hull.
    std::vector<Vec2> corners;
    for (int row = 0; row < h; ++row) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < w; ++x) {
            // Four bytes per pixel, alpha last; widened before multiplying so that a big picture
            // does not overflow int.
            const std::size_t alphaAt = (static_cast<std::size_t>(row) * w + x) * 4 + 3;
            if (alphaAt < rgba.size() && rgba[alphaAt] >= kOpaque) {
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first < 0) continue;
        // Pixel edges, from the picture's centre, y up (row 0 is the top row).
        const float top = h * 0.5f - static_cast<float>(row);
        const float bottom = top - 1.0f;
        const float left = static_cast<float>(first) - w * 0.5f;
        const float right = static_cast<float>(last + 1) - w * 0.5f;
        corners.insert(corners.end(), {{left, top}, {left, bottom}, {right, top}, {right, bottom}});
    }
    const std::vector<Vec2> hull = convexHull(std::move(corners));
    // One opaque pixel already gives four corners, so this is the picture with none. The failure
    // is not cached: the next call scans again.
    if (hull.size() < 3) return nullptr;

    auto mesh = std::make_shared<SpriteMesh>();
    mesh->pictureSize = {static_cast<float>(w), static_cast<float>(h)};
    Vec2 low = hull.front();
    Vec2 high = hull.front();
    for (const Vec2 p : hull) {
        mesh->vertices.emplace_back(p.x, p.y, 0.0f);
        mesh->uv.push_back(
            {(p.x + w * 0.5f) / static_cast<float>(w), (h * 0.5f - p.y) / static_cast<float>(h)});
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    // A fan from vertex 0 covers the hull because it is convex: four vertices give (0,1,2) and
    // (0,2,3).
    for (int i = 1; i + 1 < static_cast<int>(hull.size()); ++i)
        mesh->triangles.insert(mesh->triangles.end(), {0, i, i + 1});
    mesh->bounds = engine::Rect::fromCorners(low, high);
    cache_.emplace(address, mesh);
    return mesh;
}

std::shared_ptr<const SpriteMesh> SpriteToMesh::meshFromSprite(const engine::Sprite& sprite) {
    const std::string& address = sprite.spriteName();
    if (address.empty()) return nullptr;
    if (auto it = cache_.find(address); it != cache_.end()) return it->second;
    engine::AssetSystem* assets = sprite.engine().findExtension<engine::AssetSystem>();
    if (assets == nullptr) return nullptr;
    const engine::AssetResult loaded = assets->loadNow(address);
    const auto texture = loaded.as<engine::TextureAsset>();
    if (!texture) return nullptr;
    return meshFromTexture(*texture, address);
}

bool SpriteToMesh::fitCollider(engine::OutlineCollider& collider, const engine::Sprite& sprite) {
    const auto mesh = meshFromSprite(sprite);
    if (!mesh || !(mesh->pictureSize.x > 0.0f) || !(mesh->pictureSize.y > 0.0f)) return false;
    const engine::Rect rect = sprite.localRect();
    // A picture 200 pixels wide drawn 100 wide has scale.x 0.5, so a vertex at x = 60 lands 30
    // right of the rectangle's centre.
    const Vec2 scale{rect.width / mesh->pictureSize.x, rect.height / mesh->pictureSize.y};
    const Vec2 centre = rect.center();
    std::vector<Vec2> points;
    points.reserve(mesh->vertices.size());
    for (const engine::Vec3& v : mesh->vertices)
        points.push_back({centre.x + v.x * scale.x, centre.y + v.y * scale.y});
    collider.setPoints(std::move(points));
    return true;
}

}  // namespace KepaEngine::Tools
