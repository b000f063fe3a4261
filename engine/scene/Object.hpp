#pragma once

// Object is the base of everything that lives in a scene (SceneObject, Component). It holds a
// name, an instance ID unique for the run, and a liveness anchor shared with every Ref to it:
// when the engine carries out a destroy the anchor goes dead before the memory is freed, so a
// weak reference reads as none instead of dangling. Objects are neither copied nor moved.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

namespace detail {
// Shared between an Object and every Ref to it; outlives the Object.
struct LivenessAnchor {
    bool alive = true;
};
}  // namespace detail

class Object {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Returns the name given at creation or by setName.
    const std::string& name() const { return name_; }
    // Renames the object; any text is accepted.
    void setName(std::string name) { name_ = std::move(name); }
    // Returns an ID unique among all objects of this run (never 0, never reused).
    std::uint64_t instanceId() const { return instanceId_; }
    // Tells whether the engine has carried out this object's destroy (from then on every Ref
    // to it reads as none; the memory goes right after).
    bool isDestroyed() const { return !anchor_->alive; }
    // Tells whether destroy() was asked for, even if the end of the frame has not come yet.
    bool isBeingDestroyed() const { return destroyRequested_; }

    // Returns the anchor that Refs share; for Ref only.
    const std::shared_ptr<detail::LivenessAnchor>& liveness() const { return anchor_; }

  protected:
    explicit Object(std::string name = {});

    // Kills the anchor: every Ref to this object reads as none from now on.
    void markDestroyed() { anchor_->alive = false; }
    void markDestroyRequested() { destroyRequested_ = true; }

  private:
    std::string name_;
    std::uint64_t instanceId_;
    std::shared_ptr<detail::LivenessAnchor> anchor_;
    bool destroyRequested_ = false;
};

}  // namespace engine
