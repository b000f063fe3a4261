#include "ObjectText.hpp"

#include <charconv>
#include <optional>
#include <vector>

#include "engine/scene/Engine.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"

namespace mubdriver {

namespace {

// One step of a path: a name and, when written, which of the siblings of that name (from 1).
struct Step {
    std::string name;
    std::optional<std::size_t> place;
    // The step as written, for a name that itself ends in "#N" and was not escaped.
    std::string written;
};

// The objects a root step chooses among: the active scene's roots, then the persistent ones.
std::vector<engine::SceneObject*> rootsOf(engine::Engine& engine) {
    std::vector<engine::SceneObject*> roots = engine.activeScene().roots();
    for (engine::SceneObject* root : engine.persistentScene().roots())
        roots.push_back(root);
    return roots;
}

std::vector<engine::SceneObject*> siblingsOf(const engine::SceneObject& object) {
    if (const engine::SceneObject* parent = object.parent()) return parent->children();
    return rootsOf(object.engine());
}

void escapeInto(std::string& out, std::string_view name) {
    for (char c : name) {
        if (c == '/' || c == '#' || c == '\\') out += '\\';
        out += c;
    }
}

std::string stepOf(const engine::SceneObject& object) {
    std::string out;
    escapeInto(out, object.name());
    std::size_t same = 0;
    std::size_t place = 0;
    for (const engine::SceneObject* sibling : siblingsOf(object)) {
        if (sibling->name() != object.name()) continue;
        ++same;
        if (sibling == &object) place = same;
    }
    if (same > 1) out += "#" + std::to_string(place);
    return out;
}

// Splits a path at its unescaped "/", dropping empty steps as plain paths always did.
std::vector<Step> stepsOf(std::string_view path) {
    std::vector<Step> steps;
    Step step;
    // Where the last unescaped "#" of the current step sits in its name, if any.
    std::optional<std::size_t> mark;
    auto finish = [&] {
        if (mark) {
            const std::string_view digits = std::string_view(step.name).substr(*mark + 1);
            std::size_t place = 0;
            auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), place);
            if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size() &&
                place > 0) {
                step.place = place;
                step.name.resize(*mark);
            }
        }
        if (!step.name.empty() || step.place) steps.push_back(std::move(step));
        step = Step{};
        mark.reset();
    };
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '\\' && i + 1 < path.size()) {
            step.name += path[++i];
            step.written += path.substr(i - 1, 2);
        } else if (c == '/') {
            finish();
        } else {
            if (c == '#') mark = step.name.size();
            step.name += c;
            step.written += c;
        }
    }
    finish();
    return steps;
}

engine::SceneObject* choose(const std::vector<engine::SceneObject*>& among, const Step& step) {
    std::size_t seen = 0;
    for (engine::SceneObject* object : among) {
        if (object->name() != step.name) continue;
        if (++seen == step.place.value_or(1)) return object;
    }
    // A name that really ends in "#N", written before such names were escaped.
    if (step.place) {
        for (engine::SceneObject* object : among) {
            if (object->name() == step.written) return object;
        }
    }
    return nullptr;
}

}  // namespace

std::string pathOf(const engine::SceneObject& object) {
    std::string path = stepOf(object);
    for (const engine::SceneObject* up = object.parent(); up != nullptr; up = up->parent())
        path = stepOf(*up) + "/" + path;
    return path;
}

engine::SceneObject* findPath(engine::Engine& engine, std::string_view path) {
    const std::vector<Step> steps = stepsOf(path);
    if (steps.empty()) return nullptr;
    engine::SceneObject* at = choose(rootsOf(engine), steps.front());
    for (std::size_t i = 1; i < steps.size() && at != nullptr; ++i)
        at = choose(at->children(), steps[i]);
    return at;
}

nlohmann::json vec(engine::Vec2 v) {
    return nlohmann::json::array({v.x, v.y});
}

nlohmann::json pathOrNull(const engine::SceneObject* object) {
    return object != nullptr ? nlohmann::json(pathOf(*object)) : nlohmann::json(nullptr);
}

}  // namespace mubdriver
