#pragma once

// The one backend of an outside service an engine talks to: an engine extension that holds
// the service behind its interface, so a platform build can install its own backend before
// the game first asks (`ServiceSlot<Store>::install(engine, ...)`) and everything else reaches
// it through the interface only. The default backend is made on first use.
//
// Main thread only; the slot lives as long as the engine and destroys its backend with it.

#include <memory>
#include <utility>

#include "engine/scene/Engine.hpp"

namespace engine {

class Engine;

template <class Interface>
class ServiceSlot {
  public:
    explicit ServiceSlot(Engine& engine) : engine_(engine) {}

    // Returns the installed backend, making the interface's default one on first use.
    Interface& get() {
        if (!service_) service_ = Interface::makeDefault(engine_);
        return *service_;
    }
    // Replaces the backend; the old one is destroyed (its waiting callers get nothing).
    void install(std::unique_ptr<Interface> service) { service_ = std::move(service); }
    // Returns the backend made so far, or nullptr.
    Interface* find() const { return service_.get(); }

    // The same, reached from the engine.
    static Interface& of(Engine& engine) { return engine.extension<ServiceSlot>().get(); }
    static Interface* find(const Engine& engine) {
        const auto* slot = engine.findExtension<ServiceSlot>();
        return slot != nullptr ? slot->find() : nullptr;
    }
    static void install(Engine& engine, std::unique_ptr<Interface> service) {
        engine.extension<ServiceSlot>().install(std::move(service));
    }
    // Returns the backend when it is a `Backend`; otherwise installs a new one (made with
    // Backend(engine)) and returns that: for tests and tools that mean to steer it.
    template <class Backend>
    static Backend& as(Engine& engine) {
        if (auto* backend = dynamic_cast<Backend*>(&of(engine))) return *backend;
        auto made = std::make_unique<Backend>(engine);
        Backend& backend = *made;
        install(engine, std::move(made));
        return backend;
    }

  private:
    Engine& engine_;
    std::unique_ptr<Interface> service_;
};

}  // namespace engine
