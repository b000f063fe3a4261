#pragma once

// Where a claimed item lives on screen. Reward animations fly an item to the inventory slot
// that shows it; items without a slot of their own (boosters, packages) fly to a screen
// object that declares itself their home instead: a HomeForItem listing their IDs.
//
// IHomeForItem is the declaration; HomeForItem is the plain component form of it, with the
// list set by whoever builds the screen. findHome answers the target of a flight.

#include <string>
#include <vector>

#include "engine/scene/Component.hpp"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace Mub {

class IHomeForItem {
  public:
    virtual ~IHomeForItem() = default;
    // Returns the IDs of the items this object is the home of.
    virtual std::vector<std::string> itemRegisted() const = 0;
};

class HomeForItem : public engine::Component, public IHomeForItem {
  public:
    // The items whose home this object is.
    std::vector<std::string> items;

    std::vector<std::string> itemRegisted() const override { return items; }

    // Returns the object a claimed `itemID` flies to: the first live inventory slot showing
    // it, else the first live home listing it; nullptr when there is neither.
    static engine::SceneObject* findHome(engine::Engine& engine, const std::string& itemID);
};

}  // namespace Mub
