/*
 * Gives the test widget its picture: one quad over its local rectangle, context-coloured.
 */
#include "UiFixture.hpp"

#include "engine/ui/UiGeometry.hpp"

namespace mubtest {

void SolidWidget::buildGeometry(engine::UiGeometry& out, const engine::UiDrawContext& context) {
    out.addQuad(localRect(), {0.0f, 0.0f, 1.0f, 1.0f}, context.color);
}

}  // namespace mubtest
