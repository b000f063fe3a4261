#pragma once

// One slot of the new-creature box's strip: the kind's picture (a black silhouette until the
// kind is discovered) over a bar telling whether it is behind, at or beyond the zone's
// frontier.

#include <string>

#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "progression/CreatureInfoSatus.hpp"
#include "progression/PictureSlot.hpp"
#include "progression/StripStatusBar.hpp"
#include "ui/BaseItem.hpp"

namespace engine {
class Sprite;
}

namespace Mub {

class ItemUnlockSmall : public KepaEngine::Tools::BaseItem<CreatureInfoSatus>,
                        public StripStatusBar {
  public:
    engine::Ref<engine::Sprite> icon;
    // The box the picture is fitted into, in reference units.
    engine::Vec2 claim{124.0f, 124.0f};

    // Shows `status`: the bar for where the kind stands, its picture tinted white when
    // discovered and black when not.
    void setInfo(const CreatureInfoSatus& status) override;

  private:
    PictureSlot picture_;
};

}  // namespace Mub
