#pragma once

// CenterOnChild snaps a scroll view so that one of the children of its object — the child
// nearest the window's centre — comes to rest on that centre, each time a drag ends (and on
// centerOn / recenter). Put it on the container of the items, below the scroll view. Where the
// content would glide on its own, the child nearest to where it would stop is chosen, so a
// quick flick skips ahead.
//
// Contract:
// - Only active children are candidates; with none, nothing happens.
// - onCenter is raised with the chosen child when the slide begins, onFinished when it ends.
// - With the scroll view's restrictWithinPanel, a slide stops at the content's bounds, so
//   the first and last children reach the centre only when the content leaves room for it.

#include <cstdint>
#include <functional>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Delegate.hpp"

namespace engine {

class ScrollView;
class SceneObject;

class CenterOnChild : public Component {
  public:
    // How fast the slide closes the gap, per second.
    float springStrength = 8.0f;

    Delegate<SceneObject*> onCenter;
    Delegate<> onFinished;

    // Returns the scroll view moved (the nearest one on or above this object), or nullptr.
    ScrollView* scrollView() const;
    // Returns the child last centred on, or nullptr.
    SceneObject* centeredObject() const { return centered_.get(); }

    // Slides to the child nearest the centre (or where the content would glide to).
    void recenter();
    // Slides so that `object` (any object below the scroll view) comes to the centre;
    // `instantly` jumps there.
    void centerOn(SceneObject& object, bool instantly = false);

  protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void hook();
    void unhook();

    Ref<SceneObject> centered_;
    ScrollView* hooked_ = nullptr;
    Ref<Component> hookedRef_;
    std::uint64_t hookId_ = 0;
};

}  // namespace engine
