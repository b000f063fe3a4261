/*
 * Each tick's drawing calls land in a list that a test reads afterwards, and each entry carries
 * its own copy of the clip stack at that moment. Pictures live in one map, filled by addTexture()
 * and createTexture(), and text textures in another, filled on demand by text(). Both maps own
 * their textures and lend raw pointers. Since text() takes its size from measureText(), drawn text
 * has the size that layout was told, as long as both use the same wrap width.
 */
#pragma once

// A Renderer that draws nothing and records every call, with textures that exist only by name
// and text measured by a fixed rule (each character 0.5 x size wide, each line size high,
// greedy wrapping at whole characters), so widget geometry can be checked exactly.
//
//     RecordingRenderer r; r.addTexture("UI/Frame", 64, 64, {8, 8, 8, 8});
//     UiSystem::of(engine).setRenderer(&r); engine.tick(1.0 / 60); r.draws().size();

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.hpp"

namespace mubtest {

class RecordingRenderer : public engine::Renderer {
  public:
    struct Draw {
        std::string texture;  // texture name, "" for untextured
        std::vector<engine::Vertex> vertices;
        std::vector<int> indices;
        std::vector<engine::Rect> clips;  // the clip stack in force
    };

    // Makes a picture that texture(name) will return.
    void addTexture(const std::string& name, int width, int height,
                    engine::SliceBorder border = {}) {
        auto t = std::make_unique<FakeTexture>();
        t->width = width;
        t->height = height;
        t->border = border;
        t->name = name;
        // Adding a name again destroys the earlier texture, so pointers already obtained for that
        // name must no longer be used.
        textures_[name] = std::move(t);
    }

    void beginFrame(engine::Color) override {
        ++frames;
        // The draws are emptied here and not in endFrame(), so they stay readable between frames.
        draws_.clear();
        clips_.clear();
    }
    void endFrame() override { clips_.clear(); }
    void drawTriangles(const engine::Texture* texture, std::span<const engine::Vertex> vertices,
                       std::span<const int> indices) override {
        // The spans are copied because they only borrow the caller's arrays, which may change or
        // go after the call.
        draws_.push_back({texture != nullptr ? texture->name : std::string(),
                          {vertices.begin(), vertices.end()},
                          {indices.begin(), indices.end()},
                          clips_});
    }
    void pushClip(engine::Rect clip) override {
        ++pushes;
        clips_.push_back(clip);
    }
    void popClip() override {
        // A pop without a matching push is ignored, as pop_back() on an empty vector is undefined.
        if (!clips_.empty()) clips_.pop_back();
    }
    const engine::Texture* texture(const std::string& address) override {
        auto it = textures_.find(address);
        return it == textures_.end() ? nullptr : it->second.get();
    }
    const engine::Texture* text(const engine::TextStyle& style, std::string_view utf8) override {
        if (utf8.empty()) return nullptr;
        const engine::Vec2 size = measureText(style, utf8, 0.0f);
        // Text, wrap width and size form the key, so asking again with the same three returns the
        // same pointer.
        const std::string key = std::string(utf8) + "|" + std::to_string(style.wrapWidth) + "|" +
                                std::to_string(style.size);
        auto& t = texts_[key];
        if (!t) t = std::make_unique<FakeTexture>();
        t->width = static_cast<int>(size.x);
        t->height = static_cast<int>(size.y);
        t->name = "text:" + std::string(utf8);
        lastTextStyle = style;
        return t.get();
    }
    engine::Vec2 measureText(const engine::TextStyle& style, std::string_view utf8,
                             float wrapWidth) override {
        if (utf8.empty()) return {};
        // A positive argument overrides the style's own wrap width; text() passes 0 to keep the
        // style's.
        const float wrap = wrapWidth > 0.0f ? wrapWidth : style.wrapWidth;
        const float charWidth = style.size * 0.5f;
        // Lengths are in bytes. Ten bytes at size 20 with wrap 45 give charWidth 10, perLine 4 and
        // (10 + 3) / 4 = 3 lines, so the result is 40 x 60. The minimum of 1 keeps a wrap narrower
        // than a character from causing a division by zero.
        std::size_t perLine = utf8.size();
        if (wrap > 0.0f)
            perLine = std::max<std::size_t>(1, static_cast<std::size_t>(wrap / charWidth));
        perLine = std::min(perLine, utf8.size());
        const std::size_t lines = (utf8.size() + perLine - 1) / perLine;
        return {static_cast<float>(perLine) * charWidth, static_cast<float>(lines) * style.size};
    }
    const engine::Texture* createTexture(std::string name, int width, int height,
                                         std::span<const unsigned char>) override {
        // The pixels are ignored; only the name and size are kept.
        addTexture(name, width, height);
        return texture(name);
    }
    engine::Letterbox letterbox() const override { return engine::Letterbox::fit(540, 960); }

    // Returns the draws of the last frame, in order.
    const std::vector<Draw>& draws() const { return draws_; }

    // Both counters run over the renderer's whole life; beginFrame() does not reset them.
    int frames = 0;
    int pushes = 0;
    engine::TextStyle lastTextStyle;

  private:
    class FakeTexture : public engine::Texture {};
    std::map<std::string, std::unique_ptr<FakeTexture>> textures_;
    std::map<std::string, std::unique_ptr<FakeTexture>> texts_;
    std::vector<Draw> draws_;
    std::vector<engine::Rect> clips_;
};

}  // namespace mubtest
