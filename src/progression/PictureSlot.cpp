/*
 * Guards late picture loads with a shared counter: load and cancel both raise it, and a callback
 * goes on only if its own number is still current.
 */
#include "progression/PictureSlot.hpp"

#include <utility>

#include "data/catalogue/BaseItemGame.hpp"
#include "engine/assets/Asset.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Sprite.hpp"

namespace Mub {

void PictureSlot::load(const BaseItemGame& item, std::string_view state, engine::Sprite& sprite,
                       Shown shown) {
    const std::uint64_t mine = ++*generation_;
    // Held weakly, so the callback can tell when the slot itself is gone.
    std::weak_ptr<std::uint64_t> generation = generation_;
    engine::Ref<engine::Sprite> target(&sprite);
    item.getSpriteForState(
        [generation, mine, target, shown = std::move(shown)](std::shared_ptr<engine::Asset> asset) {
            const std::shared_ptr<std::uint64_t> now = generation.lock();
            // If load 1 arrives after load 2 began, the counter reads 2 and the picture is
            // dropped.
            if (!now || *now != mine || !asset) return;
            engine::Sprite* live = target.get();
            if (live == nullptr) return;
            live->setSpriteName(asset->address());
            if (shown) shown(*live);
        },
        state);
}

}  // namespace Mub
