#include "engine/render/Renderer.hpp"

#include <array>

namespace engine {

namespace {

constexpr std::array<int, 6> kQuadIndices{0, 1, 2, 0, 2, 3};

// Corners in the order top-left, top-right, bottom-right, bottom-left, matching v = 0 at
// the top of the image.
std::array<Vertex, 4> quad(Rect rect, Rect uv, Color color) {
    return {{
        {{rect.left(), rect.top()}, {uv.x, uv.y}, color},
        {{rect.right(), rect.top()}, {uv.x + uv.width, uv.y}, color},
        {{rect.right(), rect.bottom()}, {uv.x + uv.width, uv.y + uv.height}, color},
        {{rect.left(), rect.bottom()}, {uv.x, uv.y + uv.height}, color},
    }};
}

}  // namespace

void Renderer::drawRect(Rect rect, Color color) {
    const auto corners = quad(rect, {0.0f, 0.0f, 1.0f, 1.0f}, color);
    drawTriangles(nullptr, corners, kQuadIndices);
}

void Renderer::drawTexture(const Texture* texture, Rect rect, Color tint, Rect uv) {
    if (texture == nullptr) return;
    const auto corners = quad(rect, uv, tint);
    drawTriangles(texture, corners, kQuadIndices);
}

}  // namespace engine
