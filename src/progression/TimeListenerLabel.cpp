/*
 * Makes a styled label and a TimeListener that writes into it, with the owner switched off while
 * the listener gets its settings and put back afterwards.
 */
#include "progression/TimeListenerLabel.hpp"

#include <utility>

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Label.hpp"
#include "timers/TimeListener.hpp"
#include "ui/WidgetKit.hpp"

namespace Mub {

TimeListenerLabel addTimeListenerLabel(engine::SceneObject& owner, const std::string& name,
                                       const std::string& listenID, engine::Vec2 at,
                                       engine::Vec2 size, float fontSize, int depth,
                                       std::function<void()> onTimeOut) {
    TimeListenerLabel made;
    made.label = &kit::addLabel(owner, name, "", at, size, fontSize, depth);
    made.label->setBold(true);
    made.label->setColor(engine::Color::white());
    made.label->setOutline(3.0f, kit::kTitleOutline);
    made.label->setOverflow(engine::Overflow::ShrinkContent);

    // Switched off while it is set up: the listener's first look at its timer must see the ID.
    const bool wasActive = owner.activeSelf();
    owner.setActive(false);
    made.listener = owner.addComponent<TimeListener>();
    made.listener->listenID = listenID;
    made.listener->showOn(made.label);
    made.listener->onTimeOut = std::move(onTimeOut);
    // Goes back to the earlier state instead of forcing it on: an owner handed over inactive stays
    // inactive, and its listener is not enabled until the owner is.
    owner.setActive(wasActive);
    return made;
}

}  // namespace Mub
