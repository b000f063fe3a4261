#pragma once

// Drawing queues for what is drawn outside the widget toolkit's own layout: particles, and
// later skeletal animations and meshes. A renderer draws with materials, and each material
// has a queue: lower queues draw first. The toolkit's draw calls take queue kUiBaseQueue plus
// their place in the frame's draw order, so a renderer can be put just in front of or behind
// a widget (see RenderQueueModifier).
//
// IQueuedRenderer is an interface (no data) that a renderer component implements next to its
// own base; shared materials may be shared by several renderers, `material()` is the
// renderer's own copy, made from its first shared material on first use.

#include <memory>
#include <string>
#include <vector>

namespace KepaEngine::Tools {

// The queue of the first draw call of the interface.
inline constexpr int kUiBaseQueue = 3000;

struct RenderMaterial {
    std::string name;
    int renderQueue = kUiBaseQueue;
};

class IQueuedRenderer {
  public:
    virtual ~IQueuedRenderer() = default;

    // Returns the materials shared with other renderers (entries may be null).
    virtual std::vector<std::shared_ptr<RenderMaterial>>& sharedMaterials() = 0;
    // Returns this renderer's own material, made on first use.
    virtual RenderMaterial& material() = 0;
    // Tells whether the renderer draws a single sprite (its own material is the one to set).
    virtual bool isSpriteRenderer() const = 0;
};

}  // namespace KepaEngine::Tools
