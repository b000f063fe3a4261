/*
 * Turns drawing calls in reference coordinates into SDL geometry, and turns pictures, raw pixels
 * and strings into textures it keeps. beginFrame works out the letterbox and resets clips and
 * counts, drawTriangles converts vertices and hands them to SDL, and finishFrame ages the text
 * cache and publishes the counts. Drawing and clip calls outside a frame do nothing, while
 * textures can be asked for at any time until shutdown. Text goes through layoutText for both
 * measuring and rendering, so a measured size matches the texture drawn.
 */
#include "engine/render/SdlRendererBase.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/assets/AssetSystem.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/SdlTexture.hpp"
#include "engine/render/TextLayout.hpp"
#include "engine/render/TextureAsset.hpp"

namespace engine {

namespace {

// Out-of-range values are clamped before the cast, so 1.2 gives 255 instead of wrapping; 0.5 gives
// 127.5, which rounds to 128.
Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color toSdl(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Anything below half a unit becomes 0, so callers that need at least one pixel raise the result
// themselves.
int pixelsOf(float units) {
    return static_cast<int>(std::lround(units));
}

// Tells whether `font` has a glyph for every character of `utf8` (stray bytes count as
// present: the font library draws its replacement box for them either way).
bool hasAllGlyphs(TTF_Font* font, std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        Uint32 code = lead;
        std::size_t n = 1;
        // Each branch also checks that the whole sequence is present, so a string cut off in
        // mid-character is never read past its end.
        if (lead >= 0xF0 && i + 3 < utf8.size()) {
            code = (lead & 0x07u) << 18 | (utf8[i + 1] & 0x3Fu) << 12 | (utf8[i + 2] & 0x3Fu) << 6 |
                   (utf8[i + 3] & 0x3Fu);
            n = 4;
        } else if (lead >= 0xE0 && i + 2 < utf8.size()) {
            code = (lead & 0x0Fu) << 12 | (utf8[i + 1] & 0x3Fu) << 6 | (utf8[i + 2] & 0x3Fu);
            n = 3;
        } else if (lead >= 0xC0 && i + 1 < utf8.size()) {
            // For example, the bytes C3 A9 give 3 << 6 | 0x29, which is 233, the code of "é".
            code = (lead & 0x1Fu) << 6 | (utf8[i + 1] & 0x3Fu);
            n = 2;
        }
        i += n;
        // Control characters are passed over: a newline has no glyph and must not send the whole
        // string to the fallback face.
        if (code >= 0x20 && code != 0x7F && TTF_GlyphIsProvided32(font, code) == 0) return false;
    }
    return true;
}

// Puts straight-alpha `src` over straight-alpha `dst` at (x, y). The library's own blit
// blends as if the destination were opaque, which darkens the soft edges of glyphs drawn
// onto a transparent image; text is composed here instead.
void compose(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    for (int sy = 0; sy < src->h; ++sy) {
        const int dy = y + sy;
        // Rows and columns outside the target are skipped, so an image hanging over an edge is cut
        // instead of written out of bounds.
        if (dy < 0 || dy >= dst->h) continue;
        const auto* s = static_cast<const Uint8*>(src->pixels) + sy * src->pitch;
        auto* d = static_cast<Uint8*>(dst->pixels) + dy * dst->pitch;
        for (int sx = 0; sx < src->w; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= dst->w) continue;
            const Uint8* sp = s + sx * 4;
            Uint8* dp = d + dx * 4;
            const unsigned sa = sp[3];
            const unsigned da = dp[3];
            if (sa == 0) {
                // Clear pixels take the glyph colour too, so scaling never pulls in black.
                if (da == 0) std::memcpy(dp, sp, 3);
                continue;
            }
            // Alpha 128 over 255 gives 128 * 255 + 255 * 127 = 65025, stored below as 255; over a
            // clear pixel it gives 32640, stored as 128. It is never 0 here because sa is at least
            // 1, so the division below is valid.
            const unsigned outA = sa * 255 + da * (255 - sa);  // alpha times 255
            for (int c = 0; c < 3; ++c) {
                // Each colour is weighted by its share of the final alpha, and half of outA is
                // added to round to nearest. The sum stays near 16.6 million at most, well within
                // 32 bits.
                const unsigned v = (sp[c] * sa * 255 + dp[c] * da * (255 - sa) + outA / 2) / outA;
                dp[c] = static_cast<Uint8>(v);
            }
            dp[3] = static_cast<Uint8>((outA + 127) / 255);
        }
    }
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Takes over the surface: it is either returned or freed once converted. Null input and a failed
// conversion both give null, which callers test. compose relies on this format, reading four bytes
// a pixel with alpha last.
SurfacePtr rgbaSurface(SDL_Surface* surface) {
    if (surface == nullptr) return {nullptr, &SDL_FreeSurface};
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32) return {surface, &SDL_FreeSurface};
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    return {converted, &SDL_FreeSurface};
}

}  // namespace

// The faces and lines a string is drawn with; measuring and drawing share it.
struct SdlRendererBase::Layout {
    TTF_Font* fill = nullptr;
    TTF_Font* outline = nullptr;
    // Added on all four sides of the text block; 0 also means that `outline` is not used.
    int outlinePx = 0;
    int lineSkip = 0;
    int lineHeight = 0;
    std::vector<TextLayout::Line> lines;
    // Both sizes are in texture pixels and include the outline.
    int width = 0;
    int height = 0;
};

SdlRendererBase::SdlRendererBase(SDL_Renderer* renderer) : renderer_(renderer) {
    // SDL uses this mode for geometry without a texture; textured geometry follows the mode upload
    // sets on each texture.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Worked out here as well, so letterbox() has an answer before the first beginFrame.
    letterbox_ = Letterbox::fit(w, h);
}

SdlRendererBase::~SdlRendererBase() {
    shutdown();
}

// The textures go first because SDL frees a renderer's remaining textures along with it, which
// would leave each SdlTexture destroying a dead handle. Clearing renderer_ makes a second call
// harmless and turns later texture and frame requests into early returns.
void SdlRendererBase::shutdown() {
    textCache_.clear();
    pictures_.clear();
    made_.clear();
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
}

// Pictures already looked up keep their entries, missing ones included, so set the assets before
// the first picture is asked for.
void SdlRendererBase::setAssets(AssetSystem* assets) {
    assets_ = assets;
    fonts_.setAssets(assets);
}

void SdlRendererBase::beginFrame(Color clear) {
    if (renderer_ == nullptr) return;
    // A frame left open is closed first, so its counts are published and the text cache still
    // ages.
    if (inFrame_) finishFrame();
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    letterbox_ = Letterbox::fit(w, h);
    current_ = {};
    inFrame_ = true;
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Color c = toSdl(clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const auto started =
        timing_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    SDL_RenderClear(renderer_);
    if (timing_) {
        current_.sdlSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    // Comes after the clear, so the bars get the clear colour, and after the letterbox update,
    // which the clip is computed from.
    applyClip();
}

void SdlRendererBase::finishFrame() {
    if (!inFrame_) return;
    inFrame_ = false;
    clips_.clear();
    for (auto it = textCache_.begin(); it != textCache_.end();) {
        // A string last used in frame 10 goes at the end of frame 70. One used in this frame has a
        // difference of 0, so its texture outlives the frame.
        if (frame_ - it->second.lastFrame >= textKeepFrames) {
            it = textCache_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
    // stats() reads this copy, so it shows a whole frame and not a half-counted one.
    stats_ = current_;
}

void SdlRendererBase::endFrame() {
    finishFrame();
}

// Rebuilds the clip from the whole stack, which lets popClip restore the outer clip without saving
// it.
void SdlRendererBase::applyClip() {
    Rect clip = Rect::referenceScreen();
    for (const Rect& r : clips_)
        clip = Rect::intersect(clip, r);
    // Edges are rounded one by one, so two clips meeting at an edge meet in pixels too.
    const Vec2 topLeft = letterbox_.toOutput({clip.left(), clip.top()});
    const Vec2 bottomRight = letterbox_.toOutput({clip.right(), clip.bottom()});
    // An edge at 100.4 becomes 100 both for the clip ending there and for the one starting there,
    // leaving no gap or overlap.
    const int x0 = static_cast<int>(std::lround(topLeft.x));
    const int y0 = static_cast<int>(std::lround(topLeft.y));
    const int x1 = static_cast<int>(std::lround(bottomRight.x));
    const int y1 = static_cast<int>(std::lround(bottomRight.y));
    clipEmpty_ = clip.empty() || x1 <= x0 || y1 <= y0;
    // SDL keeps its previous rectangle in this case; clipEmpty_ is what stops drawTriangles.
    if (clipEmpty_) return;
    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlRendererBase::pushClip(Rect clip) {
    if (!inFrame_) return;
    // Nested clips are intersected, so a push can only narrow the area. The stack is emptied at
    // both ends of a frame, so an unmatched push does not reach the next one.
    clips_.push_back(clip);
    applyClip();
}

void SdlRendererBase::popClip() {
    if (!inFrame_ || clips_.empty()) return;
    clips_.pop_back();
    applyClip();
}

void SdlRendererBase::drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                    std::span<const int> indices) {
    if (!inFrame_ || clipEmpty_ || renderer_ == nullptr) return;
    // Left-over vertices or indices that do not fill a triangle are ignored: 8 become 6.
    const std::size_t count = (indices.empty() ? vertices.size() : indices.size()) / 3 * 3;
    if (count == 0) return;
    if (!indices.empty()) {
        for (std::size_t i = 0; i < count; ++i) {
            if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertices.size()) {
                // Said a few times, not every frame: a widget with a bad mesh redraws it 60
                // times a second.
                if (badIndexReports_ < 5) {
                    ++badIndexReports_;
                    log().warn("drawTriangles: index {} outside {} vertices; triangles dropped",
                               indices[i], vertices.size());
                }
                // One bad index drops the whole call, so part of a mesh is never drawn.
                return;
            }
        }
    }
    // Textures made by another renderer are not ours to draw.
    const auto* own = dynamic_cast<const SdlTexture*>(texture);
    // A null texture passes and draws plain vertex colours. A texture whose upload failed has a
    // null handle and is skipped, so it does not show as a solid shape.
    if (texture != nullptr && (own == nullptr || own->handle() == nullptr)) return;

    // Kept between calls to reuse its memory.
    scratch_.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        const Vec2 p = letterbox_.toOutput(v.position);
        scratch_[i].position = {p.x, p.y};
        scratch_[i].color = toSdl(v.color);
        scratch_[i].tex_coord = {v.uv.x, v.uv.y};
    }
    const auto started =
        timing_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    // Without indices only the `count` vertices are passed, as SDL wants a multiple of three; with
    // indices the whole vertex array must go along, since any of it may be referred to.
    SDL_RenderGeometry(renderer_, own ? own->handle() : nullptr, scratch_.data(),
                       static_cast<int>(indices.empty() ? count : vertices.size()),
                       indices.empty() ? nullptr : indices.data(),
                       indices.empty() ? 0 : static_cast<int>(count));
    if (timing_) {
        current_.sdlSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    ++current_.drawCalls;
    current_.triangles += static_cast<int>(count / 3);
}

// Always returns an object, with a null handle on failure, so callers can use the result
// unchecked. The pixels are copied into the texture and the surface stays the caller's to free.
std::unique_ptr<SdlTexture> SdlRendererBase::upload(SDL_Surface* rgba, std::string name) {
    SDL_Texture* handle = SDL_CreateTextureFromSurface(renderer_, rgba);
    if (handle == nullptr) {
        log().error("texture \"{}\" could not be made: {}", name, SDL_GetError());
    } else {
        SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
        // Art is made at reference size and nearly always drawn smaller or larger.
        SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    }
    return std::make_unique<SdlTexture>(handle, rgba->w, rgba->h, std::move(name));
}

const Texture* SdlRendererBase::texture(const std::string& address) {
    if (auto it = pictures_.find(address); it != pictures_.end()) return it->second.get();
    // The empty entry is made before anything can fail, so a missing picture is looked up and
    // logged once and later calls return null straight away.
    auto& slot = pictures_[address];
    if (renderer_ == nullptr) return nullptr;
    if (assets_ == nullptr) {
        log().warn("picture \"{}\" asked for with no asset system; drawn as nothing", address);
        return nullptr;
    }
    std::shared_ptr<Asset> asset = assets_->cached(address);
    if (!asset) asset = assets_->loadNow(address).asset;  // loadNow logs its own failures
    if (!asset) return nullptr;
    auto picture = std::dynamic_pointer_cast<TextureAsset>(asset);
    if (!picture) {
        log().warn("asset \"{}\" is a {}, not a picture; drawn as nothing", address, asset->kind());
        return nullptr;
    }
    // The surface only borrows the picture's pixels; `picture` keeps them alive until the upload
    // is done, and freeing the surface leaves them alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<unsigned char*>(picture->rgba().data()), picture->width(), picture->height(), 32,
        picture->width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        log().error("picture \"{}\" could not be made: {}", address, SDL_GetError());
        return nullptr;
    }
    slot = upload(surface, address);
    SDL_FreeSurface(surface);
    slot->border = picture->border();
    return slot.get();
}

const Texture* SdlRendererBase::createTexture(std::string name, int width, int height,
                                              std::span<const unsigned char> rgba) {
    if (renderer_ == nullptr) return nullptr;
    // The sizes are checked as positive before the casts, so a negative one cannot become huge. A
    // 2 x 3 image needs exactly 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        log().warn("image \"{}\": {} bytes do not make {} x {} pixels", name, rgba.size(), width,
                   height);
        return nullptr;
    }
    // A working copy, as the caller's bytes are read-only. It must outlive the surface below,
    // which points into it.
    std::vector<unsigned char> pixels(rgba.begin(), rgba.end());
    TextureAsset::bleedClearEdges(pixels, width, height);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return nullptr;
    // Each call adds a new texture, even under a repeated name, and it stays until shutdown. The
    // returned pointer survives growth of the vector, which moves only the owning pointers.
    made_.push_back(upload(surface, std::move(name)));
    SDL_FreeSurface(surface);
    return made_.back().get();
}

// Picks the faces, breaks the lines and works out the block size. Returns false when there is
// nothing to draw, in which case `out` may be half filled and must not be used.
bool SdlRendererBase::layoutText(const TextStyle& style, std::string_view utf8, float wrapWidth,
                                 Layout& out) {
    if (utf8.empty() || renderer_ == nullptr) return false;
    // One reference unit is one texture pixel here. The letterbox scale comes in only at drawing,
    // so cached text stays valid when the output size changes.
    const int px = pixelsOf(style.size);
    if (px <= 0) return false;
    out.outlinePx = style.outlineWidth > 0.0f ? std::max(1, pixelsOf(style.outlineWidth)) : 0;
    out.fill = fonts_.face(style.font, style.bold, px);
    if (out.fill == nullptr) return false;
    // One missing glyph moves the whole string to the fallback face, so a string never mixes
    // faces. With no fallback the requested face stays.
    const bool fallback = !hasAllGlyphs(out.fill, utf8);
    if (fallback) {
        if (TTF_Font* other = fonts_.fallbackFace(style.bold, px)) out.fill = other;
    }
    if (out.outlinePx > 0) {
        // The outline follows the same choice of face as the fill, or the ring would not match the
        // glyphs.
        out.outline = fallback ? fonts_.fallbackFace(style.bold, px, out.outlinePx)
                               : fonts_.face(style.font, style.bold, px, out.outlinePx);
        if (out.outline == nullptr) out.outlinePx = 0;
    }
    TTF_Font* fill = out.fill;
    // A tiny positive width must not round to 0, which would switch wrapping off.
    const int wrapPx = wrapWidth > 0.0f ? std::max(1, pixelsOf(wrapWidth)) : 0;
    out.lines = TextLayout::breakLines(utf8, wrapPx, [fill](std::string_view piece) {
        int w = 0;
        // SDL_ttf needs a terminated string, and a piece is a slice of a longer one.
        const std::string s(piece);
        TTF_SizeUTF8(fill, s.c_str(), &w, nullptr);
        return w;
    });
    out.lineSkip = TTF_FontLineSkip(fill);
    out.lineHeight = TTF_FontHeight(fill);
    int widest = 0;
    for (const auto& line : out.lines)
        widest = std::max(widest, line.width);
    // Wrapping limits the fill alone, so with a wrap of 200 and an outline of 3 a full line takes
    // 206 pixels.
    out.width = widest + 2 * out.outlinePx;
    // The last line counts its height rather than its skip: 3 lines with skip 30, height 28 and
    // outline 2 give 60 + 28 + 4 = 92.
    out.height = out.lines.empty() ? 0
                                   : out.lineSkip * static_cast<int>(out.lines.size() - 1) +
                                         out.lineHeight + 2 * out.outlinePx;
    return out.width > 0 && out.height > 0;
}

Vec2 SdlRendererBase::measureText(const TextStyle& style, std::string_view utf8, float wrapWidth) {
    Layout layout;
    // A positive argument wins over the width in the style. Nothing is rendered or cached here.
    if (!layoutText(style, utf8, wrapWidth > 0.0f ? wrapWidth : style.wrapWidth, layout)) {
        return {};
    }
    return {static_cast<float>(layout.width), static_cast<float>(layout.height)};
}

std::unique_ptr<SdlTexture> SdlRendererBase::renderText(const TextStyle& style,
                                                        std::string_view utf8) {
    Layout layout;
    if (!layoutText(style, utf8, style.wrapWidth, layout)) return nullptr;
    SurfacePtr target(
        SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_RGBA32),
        &SDL_FreeSurface);
    if (!target) return nullptr;
    SDL_FillRect(target.get(), nullptr, 0);
    const SDL_Color fillColor = toSdl(style.color);
    const SDL_Color outlineColor = toSdl(style.outlineColor);
    const int o = layout.outlinePx;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const auto& line = layout.lines[i];
        // A blank line draws nothing but keeps its place, because y follows from the line number.
        if (line.text.empty()) continue;
        int x = o;
        if (style.align == TextAlign::Center) {
            // With a width of 110, an outline of 5 and a line of 60, x is 5 for left, 25 for
            // centre and 45 for right.
            x = (layout.width - line.width) / 2;
        } else if (style.align == TextAlign::Right) {
            x = layout.width - o - line.width;
        }
        const int y = o + static_cast<int>(i) * layout.lineSkip;
        if (o > 0) {
            SurfacePtr ring = rgbaSurface(
                TTF_RenderUTF8_Blended(layout.outline, line.text.c_str(), outlineColor));
            // The outlined glyphs reach o pixels further on every side, so the ring starts that
            // much up and to the left. It goes down before the fill, which would otherwise be
            // covered.
            if (ring) compose(target.get(), ring.get(), x - o, y - o);
        }
        SurfacePtr glyphs =
            rgbaSurface(TTF_RenderUTF8_Blended(layout.fill, line.text.c_str(), fillColor));
        if (glyphs) compose(target.get(), glyphs.get(), x, y);
    }
    ++current_.textRenders;
    return upload(target.get(), fmt::format("text \"{}\"", utf8.substr(0, 32)));
}

// The result belongs to the cache and lasts while the string keeps being asked for, so ask again
// each frame instead of holding the pointer.
const Texture* SdlRendererBase::text(const TextStyle& style, std::string_view utf8) {
    if (utf8.empty() || renderer_ == nullptr) return nullptr;
    // One flat key: the raw bytes of every field of the style that changes the pixels, then the
    // string. Cheaper than formatting numbers, and exact: two styles share a key only when
    // every field is bit for bit the same.
    keyScratch_.clear();
    auto put = [this](const auto& value) {
        keyScratch_.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    keyScratch_.append(style.font);
    // Ends the font name, whose length varies. The fields after it have fixed sizes and the string
    // comes last, so nothing else needs a separator.
    keyScratch_.push_back('\0');
    put(style.size);
    put(style.bold);
    put(style.color);
    put(style.outlineWidth);
    put(style.outlineColor);
    put(style.wrapWidth);
    put(style.align);
    keyScratch_.append(utf8);
    if (auto it = textCache_.find(keyScratch_); it != textCache_.end()) {
        it->second.lastFrame = frame_;
        return it->second.texture.get();
    }
    auto rendered = renderText(style, utf8);
    // A failed render is stored as null too, so a string that cannot be drawn is not tried again
    // every frame.
    auto& entry = textCache_[keyScratch_];
    entry.texture = std::move(rendered);
    entry.lastFrame = frame_;
    return entry.texture.get();
}

}  // namespace engine
