#pragma once

// PaymentUI is one price slot of a shop row: the slot's object (hidden when the row has no
// payment way for it, or can no longer be bought), the currency's picture and the price.
// A plain record of weak links into the row; the row fills it (SimpleItemShop::setInfo).

#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Label;
class SceneObject;
class Sprite;
}  // namespace engine

namespace Mub {

struct PaymentUI {
    engine::Ref<engine::SceneObject> container;
    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::Label> price;
    // Local x of the price beside a currency picture; a price without one (a store price,
    // "Watch") is centred in the slot instead.
    float priceXWithIcon = 0.0f;
    // The box the currency's picture is fitted into; (0, 0) takes the icon's size when it is
    // first filled.
    engine::Vec2 iconBox{0.0f, 0.0f};
};

}  // namespace Mub
