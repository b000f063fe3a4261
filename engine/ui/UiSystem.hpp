#pragma once

// UiSystem is the engine extension that draws the widget toolkit. At the draw stage of every
// frame it takes the live widgets of the active and persistent scenes, puts them in drawing
// order — panels by depth, then widgets by depth within their panel, ties by hierarchy
// order — tells each widget its place (Widget::drawOrder, Widget::onDraw) and, when a
// renderer is attached, builds each widget's geometry and submits it, clipped by its
// panels. Reach it with UiSystem::of(engine).
//
// Contract:
// - No renderer attached (headless): nothing is built or submitted, but the order is still
//   worked out and announced, so layouts and order-driven code run the same way.
// - A widget is skipped (drawOrder -1, no onDraw) when its final alpha is 0 or less or its
//   rectangle lies wholly outside its panels' clip.
// - By default the system opens and closes the renderer's frame (beginFrame with the clear
//   colour, endFrame); an app that draws more around it switches that off.
// - The renderer is not owned and must outlive its attachment (attach nullptr to detach).

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Engine.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/UiGeometry.hpp"
#include "engine/ui/UiScan.hpp"

namespace engine {

class Collider;
class Panel;
class Renderer;
class SceneObject;
class Widget;

// The toolkit components on one object, in the order they were added.
struct UiParts {
    std::vector<Panel*> panels;
    std::vector<Widget*> widgets;
    std::vector<Collider*> colliders;

    bool empty() const { return panels.empty() && widgets.empty() && colliders.empty(); }
};

class UiSystem {
  public:
    using TextureSizeSource = std::function<std::optional<Vec2>(const std::string& address)>;

    // Hooks the system into the engine's draw stage.
    explicit UiSystem(Engine& engine);
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;
    ~UiSystem();

    // Returns the UI system of `engine`, making it on first use.
    static UiSystem& of(Engine& engine) { return engine.extension<UiSystem>(); }

    // Attaches the renderer widgets are drawn with; nullptr detaches it (headless).
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() const { return renderer_; }
    // Sets the colour the frame is cleared to (when the system opens the frame).
    void setClearColor(Color color) { clearColor_ = color; }
    Color clearColor() const { return clearColor_; }
    // Whether the system calls beginFrame / endFrame itself (true by default).
    void setManagesFrame(bool manages) { managesFrame_ = manages; }

    // Sets where picture sizes come from when no renderer is attached (an app may read them
    // from its asset manifest); without one, headless sizes are unknown.
    void setTextureSizeSource(TextureSizeSource source) { sizeSource_ = std::move(source); }
    // Returns the size in pixels of the picture at `address`: the attached renderer's
    // texture, else the size source's answer; none when neither knows it.
    std::optional<Vec2> textureSize(const std::string& address) const;

    // Runs the draw stage now (the engine does it every frame).
    void draw();
    // Returns the widgets that took a place in the last draw, in order (destroyed ones left
    // out).
    std::vector<Widget*> lastDrawList() const;
    // Returns how many triangles-submissions the last draw made (0 headless).
    int lastSubmitCount() const { return lastSubmits_; }

    // Returns the panels, widgets and colliders on `object`, or nullptr when it has none.
    // The toolkit keeps this list itself (its components join when made and leave when
    // destroyed), so walking the screen never has to sort through every component.
    const UiParts* partsOn(const SceneObject& object) const;
    // Returns the first enabled panel on `object`, or nullptr.
    Panel* enabledPanelOn(const SceneObject& object) const;

  private:
    friend class Collider;
    friend class Panel;
    friend class Widget;

    void attach(const SceneObject& object, Panel* panel);
    void attach(const SceneObject& object, Widget* widget);
    void attach(const SceneObject& object, Collider* collider);
    template <class T>
    void detachFrom(const SceneObject& object, std::vector<T*> UiParts::*list, T* part);

    Engine& engine_;
    std::unordered_map<const SceneObject*, UiParts> parts_;
    Engine::HookId hook_ = 0;
    Renderer* renderer_ = nullptr;
    Color clearColor_ = Color::black();
    bool managesFrame_ = true;
    TextureSizeSource sizeSource_;
    std::vector<Ref<Widget>> drawn_;
    // Kept between frames so a frame allocates nothing once the screen has settled.
    UiScan scan_;
    std::vector<UiScan::WidgetEntry> ordered_;
    std::vector<float> panelAlpha_;
    std::vector<std::optional<Rect>> panelClip_;
    UiGeometry geometry_;
    int lastSubmits_ = 0;
};

}  // namespace engine
