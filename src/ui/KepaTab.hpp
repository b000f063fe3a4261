#pragma once

// KepaTab is one tab button of a tab group (map tabs, era choice): chosen or not, it shows
// its state on its target by colour and picture, and raises eventOnPressed / eventOnUnPress.
//
// The target is the object that changes look (the tab's own object when unset); its Sprite
// takes normalSprite / pressedSprite and its RawTexture normalSprite2D / pressedSprite2D, each
// only when both names of the pair are set, and the tab's button takes the same picture as
// its normal one so a press does not bring the old picture back. Components are looked up on
// first use and kept weakly.

#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Delegate.hpp"

namespace engine {
class Button;
class RawTexture;
class SceneObject;
class Sprite;
class Widget;
}  // namespace engine

namespace KepaEngine::Tools {

class EventDelegate;

class KepaTab : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> target;
    bool ignoreColor = false;
    engine::Color colorNormal = engine::Color::white();
    engine::Color colorPressed = engine::Color::white();
    std::string normalSprite2D;
    std::string pressedSprite2D;
    // Recolour every widget under the tab too.
    bool includeChild = false;
    std::string normalSprite;
    std::string pressedSprite;
    bool isSetParameter = false;
    engine::Delegate<> eventOnPressed;
    engine::Delegate<> eventOnUnPress;
    // The tab's position in its group.
    int _index = 0;

    // Tells whether this tab is the chosen one.
    bool Pressed() const { return _pressed; }
    // Chooses or unchooses the tab: shows the state, raises its event, then
    // doSomeThingOnPressed().
    void Pressed(bool value);

    // Returns the button on the tab's own object, or nullptr.
    engine::Button* button();

    // Called after every change of Pressed; empty here.
    virtual void doSomeThingOnPressed() {}
    // Gives a one-parameter delegate the tab's index.
    virtual void setParrameter(EventDelegate& pEvent);

  private:
    engine::SceneObject& targetObject();
    void lookUp();

    bool _pressed = false;
    bool lookedUp_ = false;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Widget> _widget;
    engine::Ref<engine::Sprite> _sprite;
    engine::Ref<engine::RawTexture> _sprite2D;
};

}  // namespace KepaEngine::Tools
