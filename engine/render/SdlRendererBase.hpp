#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/FontLibrary.hpp"
#include "engine/render/Renderer.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Vertex;

namespace engine {

class AssetSystem;
class SdlTexture;

// What one frame cost, for benchmarks and the debug overlay.
struct RenderStats {
    int drawCalls = 0;      // drawTriangles calls that reached SDL
    int triangles = 0;      // triangles handed to SDL
    int textRenders = 0;    // strings rendered this frame (cache misses)
    double sdlSeconds = 0;  // time inside SDL's drawing calls, when timing is on
};

// The drawing both SDL renderers share: everything of Renderer over one SDL_Renderer, which
// SdlRenderer makes on a window and OffscreenRenderer on an image in memory.
//
// Owns the SDL_Renderer handed to it, every texture made on it (pictures, text, images made
// in code) and the fonts; destroys the textures before the renderer. Reference coordinates
// become output pixels through the Letterbox worked out at each beginFrame from the output
// size, and everything drawn is clipped to the reference screen, so the bars stay clear.
// Pictures come from the asset system set with setAssets (none: every picture is missing).
class SdlRendererBase : public Renderer {
  public:
    ~SdlRendererBase() override;
    SdlRendererBase(const SdlRendererBase&) = delete;
    SdlRendererBase& operator=(const SdlRendererBase&) = delete;

    // Sets where pictures and font files are loaded from; null forgets it.
    void setAssets(AssetSystem* assets);
    // Returns the fonts, to change where they are searched for.
    FontLibrary& fonts() { return fonts_; }
    // Returns the counts of the last finished frame (the current one while drawing).
    const RenderStats& stats() const { return stats_; }
    // Switches measuring the time spent inside SDL on or off (off by default: it costs two
    // clock reads per draw call).
    void setTiming(bool on) { timing_ = on; }
    // Returns how many rendered strings are cached now.
    std::size_t cachedTextCount() const { return textCache_.size(); }

    void beginFrame(Color clear) override;
    void endFrame() override;
    void drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices) override;
    void pushClip(Rect clip) override;
    void popClip() override;
    const Texture* texture(const std::string& address) override;
    const Texture* text(const TextStyle& style, std::string_view utf8) override;
    Vec2 measureText(const TextStyle& style, std::string_view utf8,
                     float wrapWidth = 0.0f) override;
    const Texture* createTexture(std::string name, int width, int height,
                                 std::span<const unsigned char> rgba) override;
    Letterbox letterbox() const override { return letterbox_; }

    // Frames a rendered string is kept after the last one that asked for it.
    static constexpr std::uint64_t textKeepFrames = 60;

  protected:
    // Takes ownership of `renderer` (must not be null).
    explicit SdlRendererBase(SDL_Renderer* renderer);

    // Returns the SDL renderer.
    SDL_Renderer* sdl() const { return renderer_; }
    // Drops clips, ages the text cache and closes the frame; the subclass then shows it.
    void finishFrame();
    // Destroys textures, fonts and the SDL renderer; safe to call twice. Subclasses call it in
    // their destructor before freeing what the renderer draws into.
    void shutdown();

  private:
    struct TextEntry {
        std::unique_ptr<SdlTexture> texture;
        std::uint64_t lastFrame = 0;
    };
    struct Layout;

    bool layoutText(const TextStyle& style, std::string_view utf8, float wrapWidth, Layout& out);
    std::unique_ptr<SdlTexture> renderText(const TextStyle& style, std::string_view utf8);
    std::unique_ptr<SdlTexture> upload(SDL_Surface* rgba, std::string name);
    void applyClip();

    SDL_Renderer* renderer_;
    AssetSystem* assets_ = nullptr;
    FontLibrary fonts_;
    Letterbox letterbox_;
    bool inFrame_ = false;
    bool clipEmpty_ = false;
    bool timing_ = false;
    std::uint64_t frame_ = 0;
    std::vector<Rect> clips_;
    std::vector<SDL_Vertex> scratch_;
    std::unordered_map<std::string, std::unique_ptr<SdlTexture>> pictures_;  // null: missing
    std::vector<std::unique_ptr<SdlTexture>> made_;
    std::unordered_map<std::string, TextEntry> textCache_;
    std::string keyScratch_;
    int badIndexReports_ = 0;
    RenderStats stats_;
    RenderStats current_;
};

}  // namespace engine
