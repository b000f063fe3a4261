#pragma once

// Templates (prefabs): named builders that make an object tree. instantiate() makes a root
// named after the template, runs the builder on it with the components' hooks held back,
// and then lets awake / onEnable run on the finished tree, so a builder may add components
// and set their fields before any hook sees them.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Engine;
class SceneObject;

class Templates {
  public:
    using Builder = std::function<void(SceneObject& root)>;

    explicit Templates(Engine& engine) : engine_(engine) {}

    // Registers (or replaces) the builder of the template name.
    void add(std::string name, Builder builder);
    // Tells whether a template of that name is registered.
    bool has(const std::string& name) const;
    // Returns the registered names, sorted.
    std::vector<std::string> names() const;
    // Builds the template under parent (nullptr: as a root of the active scene) and returns
    // its root; returns nullptr and logs a line for an unknown name.
    SceneObject* instantiate(const std::string& name, SceneObject* parent = nullptr);

  private:
    Engine& engine_;
    std::map<std::string, Builder, std::less<>> builders_;
};

}  // namespace engine
