#include "engine/scene/Object.hpp"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextInstanceId{1};
}

Object::Object(std::string name)
    : name_(std::move(name)),
      instanceId_(nextInstanceId.fetch_add(1, std::memory_order_relaxed)),
      anchor_(std::make_shared<detail::LivenessAnchor>()) {}

// Whatever path freed the memory, no Ref may read it afterwards.
Object::~Object() {
    anchor_->alive = false;
}

}  // namespace engine
