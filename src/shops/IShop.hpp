#pragma once

// IShop is what every shop layer offers the common shop dialog: the object to scroll to, the
// name of the catalogue shop it lists, and whether it has listed its rows at least once (the
// dialog lays its layers out only after every one of them has).

#include <string>

namespace engine {
class SceneObject;
}

namespace Mub {

class IShop {
  public:
    virtual ~IShop() = default;
    // Returns the object the dialog centres on when it jumps to this layer; none while the
    // layer has no object.
    virtual engine::SceneObject* getContainer() = 0;
    // Returns the name of the catalogue shop the layer lists ("ShopGold").
    virtual std::string shopID() const = 0;
    // Tells whether the layer has listed its rows at least once.
    virtual bool isInitDone() const = 0;
};

}  // namespace Mub
