/*
 * Instantiates a template under a parent and shifts its widget depths as one block, so the piece
 * draws over what it is put on.
 */
#include "ui/UiToolkitSupport.hpp"

#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/ui/Depth.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Widget.hpp"

namespace KepaEngine::Tools {

engine::SceneObject* UiToolkitSupport::addChildObjectUi(engine::SceneObject* parent,
                                                        const std::string& templateName) {
    if (parent == nullptr) return nullptr;
    engine::SceneObject* copy = parent->engine().templates().instantiate(templateName, parent);
    if (copy == nullptr) return nullptr;
    if (parent->getComponent<engine::Panel>() != nullptr) return copy;
    const engine::Widget* under = parent->getComponentInParent<engine::Widget>();
    const engine::Widget* first = copy->getComponentInChildren<engine::Widget>(true);
    if (under != nullptr && first != nullptr) {
        // With the widget underneath at 7 and the copy's first at 2 the shift is 6, giving 8. If
        // either side has no widget, the copy keeps its built depths.
        engine::adjustDepth(*copy, under->depth() + 1 - first->depth());
    }
    return copy;
}

}  // namespace KepaEngine::Tools
