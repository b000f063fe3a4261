/*
 * Carries a widget's place in the draw order over to the materials of queued renderers. onEnable()
 * gathers the renderers, tries refreshRender() with the order the target already has, and
 * subscribes to the target's draws. From then on each draw calls resort(), which applies the
 * offset of m_type; until one of the two has marked updateAtleatOne, update() keeps retrying
 * refreshRender().
 */
#include "ui/RenderQueueModifier.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Widget.hpp"

namespace KepaEngine::Tools {

int RenderQueueModifier::drawCallQueue(const engine::Widget& widget) {
    // A widget drawn at place 5 gives 3005.
    return widget.drawOrder() < 0 ? -1 : kUiBaseQueue + widget.drawOrder();
}

void RenderQueueModifier::collectRenderers() {
    _renderers.clear();
    for (engine::Component* c : gameObject().getComponentsInChildren<engine::Component>(true)) {
        // IQueuedRenderer is not a component type, so each component is tested by cast and kept as
        // a weak component reference.
        if (dynamic_cast<IQueuedRenderer*>(c) != nullptr) _renderers.emplace_back(c);
    }
    collected_ = true;
}

std::vector<IQueuedRenderer*> RenderQueueModifier::renderers() const {
    std::vector<IQueuedRenderer*> out;
    for (const auto& r : _renderers) {
        // A renderer destroyed since the search yields null here and is skipped.
        if (auto* queued = dynamic_cast<IQueuedRenderer*>(r.get())) out.push_back(queued);
    }
    return out;
}

bool RenderQueueModifier::considered(const IQueuedRenderer& renderer) const {
    if (isIncludeChild) return true;
    const auto* component = dynamic_cast<const engine::Component*>(&renderer);
    return component != nullptr && &component->gameObject() == &gameObject();
}

void RenderQueueModifier::start() {
    if (!collected_) collectRenderers();
    isStarted = true;
}

void RenderQueueModifier::onEnable() {
    // The renderers are known before the first draw even when start has not run yet.
    if (!collected_) collectRenderers();
    // No queue made from a draw order equals 0, so the first draw after enabling is applied.
    _lastQueue = 0;
    isStarted = false;
    updateAtleatOne = false;
    resortedOnce_ = false;
    refreshRender();
    registerWith(m_target.get());
}

void RenderQueueModifier::onDisable() {
    unregister();
}

void RenderQueueModifier::update() {
    if (!updateAtleatOne) refreshRender();
}

void RenderQueueModifier::setTarget(engine::Widget* widget) {
    updateAtleatOne = false;
    // While the component is not live only m_target changes; onEnable() subscribes to it later.
    if (widget != m_target.get() && isLive()) registerWith(widget);
    m_target = widget;
}

void RenderQueueModifier::registerWith(engine::Widget* widget) {
    // Dropping the old subscription first keeps at most one, so a single draw never calls resort()
    // twice.
    unregister();
    if (widget == nullptr) return;
    engine::Ref<RenderQueueModifier> self(this);
    drawId_ = widget->onDraw.add([self](int order) {
        if (RenderQueueModifier* me = self.get()) {
            me->resort(RenderMaterial{"", kUiBaseQueue + order});
        }
    });
    registeredWith_ = widget;
}

void RenderQueueModifier::unregister() {
    if (engine::Widget* widget = registeredWith_.get()) widget->onDraw.remove(drawId_);
    registeredWith_.reset();
    drawId_ = 0;
}

void RenderQueueModifier::refreshRender() {
    engine::Widget* target = m_target.get();
    if (target == nullptr) return;
    const int queue = drawCallQueue(*target);
    if (queue < 0) return;
    if (!mats.empty()) {
        for (MatRenderOrder& m : mats) {
            if (m.mat) m.mat->renderQueue = queue + m.delta;
        }
        return;
    }
    for (IQueuedRenderer* renderer : renderers()) {
        if (!considered(*renderer)) continue;
        // Finding one renderer to set is enough to stop the retries in update(), even with
        // sharedMat off, when the queue is left to resort().
        updateAtleatOne = true;
        if (!sharedMat) continue;
        for (auto& shared : renderer->sharedMaterials()) {
            if (shared) shared->renderQueue = queue;
        }
    }
}

void RenderQueueModifier::resort(const RenderMaterial& material) {
    updateAtleatOne = true;
    if (!runOnUpdateObjectRender && resortedOnce_) return;
    resortedOnce_ = true;
    const int offset = m_type == RenderType::FRONT ? 1 : (m_type == RenderType::BACK ? -1 : 0);
    // For a target at 3005, FRONT gives 3006, BACK 3004 and SAME 3005; an entry of mats with delta
    // 2 then gets 3008 under FRONT.
    const int queue = material.renderQueue + offset;
    if (queue == _lastQueue) return;
    _lastQueue = queue;
    if (!mats.empty()) {
        for (MatRenderOrder& m : mats) {
            if (m.mat) m.mat->renderQueue = queue + m.delta;
        }
        // With mats set, the renderers keep their own materials and depths.
        return;
    }
    const engine::Widget* target = m_target.get();
    for (IQueuedRenderer* renderer : renderers()) {
        if (!considered(*renderer)) continue;
        // The renderer's own material is set here, so others that share its materials keep their
        // queue.
        if (!sharedMat || renderer->isSpriteRenderer()) {
            renderer->material().renderQueue = queue;
        } else {
            for (auto& shared : renderer->sharedMaterials()) {
                if (shared) shared->renderQueue = queue;
            }
        }
        // In our toolkit a renderer that is a widget sorts by depth: put it beside the target.
        if (auto* widget = dynamic_cast<engine::Widget*>(renderer); widget && target) {
            // Reached only when the queue has changed; a target at depth 7 puts the widget at 8
            // for FRONT and 6 for BACK.
            widget->setDepth(target->depth() + offset);
        }
    }
}

}  // namespace KepaEngine::Tools
