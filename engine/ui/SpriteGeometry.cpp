/*
 * Builds the quads and triangle fans for plain, nine-slice and partly filled pictures and appends
 * them to the caller's UiGeometry. No state is kept between calls, so the result depends only on
 * the arguments. Straight fills cut a smaller rectangle and find its uv with subUv. Radial fills
 * go through addSector, which collects rim points with rayExit and the rectangle's corners, then
 * hands them to addFan. Rectangles have y growing upwards while v grows downwards, so tops are
 * paired with the first v throughout.
 */
#include "engine/ui/SpriteGeometry.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/ui/UiGeometry.hpp"

namespace engine::sprite_geometry {

namespace {

// Serves as two thresholds: a ray component this small counts as parallel to an axis, and a corner
// this near the sweep's centre counts as the centre itself.
constexpr float kEpsilon = 1e-5f;
// Degrees in one radian: multiply to get degrees, divide to get radians.
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// Returns the uv rectangle of the part `part` of `whole`.
Rect subUv(Rect part, Rect whole, Rect uv) {
    // The top-left corner comes first because mapUv ties it to uv.x, uv.y. Taking differences
    // keeps the sign of a flipped uv: for x = 1 and width = -1, the left half becomes x = 1 and
    // width = -0.5.
    const Vec2 a = UiGeometry::mapUv({part.left(), part.top()}, whole, uv);
    const Vec2 b = UiGeometry::mapUv({part.right(), part.bottom()}, whole, uv);
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// Returns where a ray from `c` at `degrees` leaves `rect` (c lies inside or on its edge).
Vec2 rayExit(Vec2 c, float degrees, Rect rect) {
    const float rad = degrees / kDegrees;
    const float dx = std::cos(rad);
    const float dy = std::sin(rad);
    // Each edge the ray heads for gives a distance, and the smallest is the one reached first. The
    // epsilon tests matter when `c` is a corner: at 90 degrees the cosine may round to a tiny
    // negative number, and the left edge, at distance 0 from a left corner, would then stop the
    // ray before it started.
    float t = std::numeric_limits<float>::max();
    if (dx > kEpsilon) t = std::min(t, (rect.right() - c.x) / dx);
    if (dx < -kEpsilon) t = std::min(t, (rect.left() - c.x) / dx);
    if (dy > kEpsilon) t = std::min(t, (rect.top() - c.y) / dy);
    if (dy < -kEpsilon) t = std::min(t, (rect.bottom() - c.y) / dy);
    if (t == std::numeric_limits<float>::max()) t = 0.0f;
    // Rounding can put the exit slightly outside, which would also push its uv outside the
    // picture's part. std::clamp needs left <= right and bottom <= top.
    return {std::clamp(c.x + dx * t, rect.left(), rect.right()),
            std::clamp(c.y + dy * t, rect.bottom(), rect.top())};
}

// Adds the sector of `rect` swept from `start` by `sweep` degrees around `c` (positive
// sweep turns counter-clockwise), as a fan through the rectangle's edge.
void addSector(UiGeometry& out, Rect rect, Rect uv, Vec2 c, float start, float sweep, Color color) {
    const float dir = sweep >= 0.0f ? 1.0f : -1.0f;
    const float span = std::fabs(sweep);
    struct Corner {
        float along;
        Vec2 p;
    };
    std::vector<Corner> corners;
    const std::array<Vec2, 4> all{{{rect.left(), rect.bottom()},
                                   {rect.left(), rect.top()},
                                   {rect.right(), rect.top()},
                                   {rect.right(), rect.bottom()}}};
    for (Vec2 p : all) {
        const Vec2 d = p - c;
        // When the sweep turns around a corner, that corner has no direction from `c`, and the
        // fan's centre vertex already covers it.
        if (d.length() < kEpsilon) continue;
        const float angle = std::atan2(d.y, d.x) * kDegrees;
        // Measures how far the corner lies from the start in the turning direction, folded into
        // 0..360. For start 90 and sweep -180 around the centre of a square, the top-right corner
        // (45) gives 45 and the bottom-right (-45) gives 135, so both are kept; the top-left (135)
        // gives -45, folded to 315, and is dropped.
        float along = std::fmod((angle - start) * dir, 360.0f);
        if (along < 0.0f) along += 360.0f;
        // Corners on either end of the sweep are left out because rayExit supplies those points;
        // the margin keeps rounding from adding them twice.
        if (along > 1e-3f && along < span - 1e-3f) corners.push_back({along, p});
    }
    // The fan joins neighbouring rim points, so corners must follow the sweep and not their fixed
    // order in `all`.
    std::sort(corners.begin(), corners.end(),
              [](const Corner& a, const Corner& b) { return a.along < b.along; });
    std::vector<Vec2> rim;
    rim.push_back(rayExit(c, start, rect));
    for (const Corner& k : corners)
        rim.push_back(k.p);
    // After a full turn this lands on the first rim point again, which closes the fan.
    rim.push_back(rayExit(c, start + sweep, rect));
    out.addFan(c, rim, rect, uv, color);
}

}  // namespace

void addSimple(UiGeometry& out, Rect rect, Rect uv, Color color) {
    out.addQuad(rect, uv, color);
}

void addSliced(UiGeometry& out, Rect rect, Rect uv, Vec2 texturePixels, SliceBorder border,
               bool fillCenter, Color color) {
    if (rect.empty()) return;
    // Without a texture size, border pixels can't be turned into uv, and without borders there is
    // nothing to slice. Either way one quad stands in for the middle, so a frame without its
    // centre adds nothing.
    if (!border.any() || texturePixels.x <= 0.0f || texturePixels.y <= 0.0f) {
        if (fillCenter) out.addQuad(rect, uv, color);
        return;
    }
    const float sx = uv.width >= 0.0f ? 1.0f : -1.0f;
    const float sy = uv.height >= 0.0f ? 1.0f : -1.0f;
    // A flipped picture shows its right border on the left of the screen (and its bottom
    // border on top), so the borders swap with the flip.
    const float pixelLeft = static_cast<float>(std::max(0, border.left));
    const float pixelRight = static_cast<float>(std::max(0, border.right));
    const float pixelBottom = static_cast<float>(std::max(0, border.bottom));
    const float pixelTop = static_cast<float>(std::max(0, border.top));
    float bl = sx > 0.0f ? pixelLeft : pixelRight;
    float br = sx > 0.0f ? pixelRight : pixelLeft;
    float bt = sy > 0.0f ? pixelTop : pixelBottom;
    float bb = sy > 0.0f ? pixelBottom : pixelTop;
    // Uv stops come from the unshrunk borders: a shrunk corner still shows the whole corner
    // of the picture, only smaller.
    const float uvPerPixelX = 1.0f / texturePixels.x;
    const float uvPerPixelY = 1.0f / texturePixels.y;
    // A border of 16 pixels on each side of a 64 pixel wide picture gives stops 0, 0.25, 0.75, 1
    // for uv 0..1. With the uv flipped (x = 1, width = -1) they run 1, 0.75, 0.25, 0.
    const std::array<float, 4> us{uv.x, uv.x + sx * bl * uvPerPixelX,
                                  uv.x + uv.width - sx * br * uvPerPixelX, uv.x + uv.width};
    // v runs down: the top border comes first.
    const std::array<float, 4> vs{uv.y, uv.y + sy * bt * uvPerPixelY,
                                  uv.y + uv.height - sy * bb * uvPerPixelY, uv.y + uv.height};
    // Borders of 50 and 30 on a width of 40 are scaled by 0.5 to 25 and 15, leaving the middle
    // column no width. Each axis shrinks on its own, so a corner can change its proportions.
    if (bl + br > rect.width) {
        const float k = rect.width / (bl + br);
        bl *= k;
        br *= k;
    }
    if (bb + bt > rect.height) {
        const float k = rect.height / (bb + bt);
        bb *= k;
        bt *= k;
    }
    const std::array<float, 4> xs{rect.left(), rect.left() + bl, rect.right() - br, rect.right()};
    // Listed from top to bottom to match `vs`, which makes row 0 the top row in both arrays.
    const std::array<float, 4> ys{rect.top(), rect.top() - bt, rect.bottom() + bb, rect.bottom()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            const Rect part = Rect::fromCorners({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]});
            out.addQuad(part, {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]},
                        color);
        }
    }
}

void addFilled(UiGeometry& out, Rect rect, Rect uv, FillDirection direction, int origin,
               bool clockwise, float amount, Color color) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // amounts.
    if (!(amount > 0.0f) || rect.empty()) return;
    amount = std::min(amount, 1.0f);
    switch (direction) {
        case FillDirection::Horizontal: {
            const float w = rect.width * amount;
            // Even origins grow from the left and odd ones from the right. With width 200, amount
            // 0.25 and origin 1, the part is the last 50 units and subUv gives it the last quarter
            // of the picture.
            const Rect part = (origin % 2 == 0) ? Rect{rect.x, rect.y, w, rect.height}
                                                : Rect{rect.right() - w, rect.y, w, rect.height};
            out.addQuad(part, subUv(part, rect, uv), color);
            return;
        }
        case FillDirection::Vertical: {
            const float h = rect.height * amount;
            const Rect part = (origin % 2 == 0) ? Rect{rect.x, rect.y, rect.width, h}
                                                : Rect{rect.x, rect.top() - h, rect.width, h};
            out.addQuad(part, subUv(part, rect, uv), color);
            return;
        }
        case FillDirection::Radial90: {
            // Each corner's quarter, as the range of angles (degrees) it spans.
            struct Quarter {
                Vec2 corner;
                float low;
            };
            // Angles run counter-clockwise from the positive x axis, and each quarter covers `low`
            // to `low` + 90, the directions that point from its corner into the rectangle. The
            // array order is the meaning of `origin`.
            const std::array<Quarter, 4> quarters{{{{rect.left(), rect.bottom()}, 0.0f},
                                                   {{rect.left(), rect.top()}, -90.0f},
                                                   {{rect.right(), rect.top()}, 180.0f},
                                                   {{rect.right(), rect.bottom()}, 90.0f}}};
            // The double remainder keeps the index in 0..3 for negative origins too: -1 becomes 3.
            const Quarter& q = quarters[static_cast<std::size_t>(((origin % 4) + 4) % 4)];
            const float sweep = 90.0f * amount;
            // A clockwise turn begins at the quarter's upper angle and works down. At the
            // bottom-left corner with amount 0.5 it sweeps from 90 to 45, uncovering the side
            // along the left edge first; the other way sweeps from 0 to 45.
            if (clockwise) {
                addSector(out, rect, uv, q.corner, q.low + 90.0f, -sweep, color);
            } else {
                addSector(out, rect, uv, q.corner, q.low, sweep, color);
            }
            return;
        }
        case FillDirection::Radial360: {
            // Start angles for bottom, right, top and left, indexed by the wrapped origin.
            const std::array<float, 4> starts{-90.0f, 0.0f, 90.0f, 180.0f};
            const float start = starts[static_cast<std::size_t>(((origin % 4) + 4) % 4)];
            const float sweep = 360.0f * amount;
            addSector(out, rect, uv, rect.center(), start, clockwise ? -sweep : sweep, color);
            return;
        }
    }
}

}  // namespace engine::sprite_geometry
