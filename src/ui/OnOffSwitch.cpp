/*
 * Keeps the stored value, the picture and the listeners in step: a click goes through toggle() to
 * set(), which stores, shows and then notifies.
 */
#include "ui/OnOffSwitch.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Sprite.hpp"

namespace KepaEngine::Tools {

void OnOffSwitch::awake() {
    engine::Button* button = gameObject().getComponent<engine::Button>();
    button_ = button;
    if (button != nullptr) {
        // The handler holds the switch weakly, so a click after its end does nothing.
        engine::Ref<OnOffSwitch> self(this);
        clickId_ = button->onClicked.add([self] {
            if (OnOffSwitch* me = self.get()) me->toggle();
        });
    }
    // Must follow the filling of button_, from which showState() may take the sprite.
    showState();
}

void OnOffSwitch::onDestroy() {
    if (engine::Button* button = button_.get()) button->onClicked.remove(clickId_);
}

void OnOffSwitch::set(bool value, bool notify) {
    const bool changed = value != value_;
    value_ = value;
    showState();
    if (changed && notify) onChange(value_);
}

void OnOffSwitch::showState() {
    const std::string& picture = value_ ? onSprite : offSprite;
    // A state without a picture leaves the previous one showing.
    if (picture.empty()) return;
    engine::Sprite* sprite = target.get();
    engine::Button* button = button_.get();
    if (sprite == nullptr && button != nullptr)
        sprite = dynamic_cast<engine::Sprite*>(button->target());
    if (sprite != nullptr) sprite->setSpriteName(picture);
    if (button != nullptr) button->setNormalSprite(picture);
}

}  // namespace KepaEngine::Tools
