#pragma once

// RenderQueueModifier keeps the renderers under its object (particles, animations) drawing
// just in front of (FRONT), just behind (BACK) or together with (SAME) a widget: every time
// the widget takes its place in the frame's draw order, the renderers' materials get the
// widget's draw-call queue + 1, - 1 or + 0. Renderers that are widgets themselves (our
// particles) are also given the matching depth beside the target, so they really sort in
// front of or behind it within its panel.
//
// Owns nothing: the target and the renderers are held weakly. The queue is recomputed on
// every draw of the target (or only the first with runOnUpdateObjectRender off), and
// materials are only touched when the queue changes.

#include <memory>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Delegate.hpp"
#include "ui/QueuedRenderer.hpp"

namespace engine {
class Widget;
}

namespace KepaEngine::Tools {

enum class RenderType { FRONT = 0, BACK = 1, SAME = 2 };

struct MatRenderOrder {
    std::shared_ptr<RenderMaterial> mat;
    int delta = 0;
};

class RenderQueueModifier : public engine::Component {
  public:
    engine::Ref<engine::Widget> m_target;
    RenderType m_type = RenderType::FRONT;
    bool runOnUpdateObjectRender = true;
    bool sharedMat = true;
    bool isIncludeChild = true;
    // When set, these materials are given the queue (plus their delta) instead of the
    // renderers'.
    std::vector<MatRenderOrder> mats;
    int _lastQueue = 0;
    bool updateAtleatOne = false;
    bool isStarted = false;

    // Follows `widget` from now on.
    void setTarget(engine::Widget* widget);
    // Gives the materials the target's draw-call queue when it has been drawn.
    void refreshRender();
    // Applies the queue of the target's draw-call `material` (see the class comment).
    void resort(const RenderMaterial& material);
    // Returns the renderers found when the component started.
    std::vector<IQueuedRenderer*> renderers() const;
    // Returns the draw-call queue of `widget`: kUiBaseQueue + its draw order; none (-1) when
    // it was not drawn last frame.
    static int drawCallQueue(const engine::Widget& widget);

  protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    void collectRenderers();
    void registerWith(engine::Widget* widget);
    void unregister();
    // Tells whether the renderer is one this modifier sets (own object only without
    // isIncludeChild).
    bool considered(const IQueuedRenderer& renderer) const;

    std::vector<engine::Ref<engine::Component>> _renderers;
    bool collected_ = false;
    bool resortedOnce_ = false;
    engine::Ref<engine::Widget> registeredWith_;
    engine::Delegate<int>::Id drawId_ = 0;
};

}  // namespace KepaEngine::Tools
