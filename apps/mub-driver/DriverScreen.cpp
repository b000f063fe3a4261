// The driver's commands that play the screen as a finger would and look at what it shows:
// tap, press, move, release, drag, click, find, scene and shot.

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>

#include "Driver.hpp"
#include "ObjectText.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/render/OffscreenRenderer.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/Widget.hpp"

namespace mubdriver {

namespace {

using nlohmann::json;

// How long a drag takes unless the script says: long enough to pass the drag threshold over
// several frames, as a quick swipe does.
constexpr double kDefaultDragSeconds = 0.3;
// Paths and names are the rest of the line: a name may hold spaces.
constexpr std::size_t kWholeLine = std::numeric_limits<std::size_t>::max();
// The deepest tree `scene` prints, so a runaway hierarchy cannot flood a script's output.
constexpr int kDeepestTree = 32;

// Reads two neighbouring arguments as x and y. The arguments are indexed directly, so the caller
// must already have checked their count with expectArgs. drag calls it with 0 and 2, which makes
// arguments 2 and 3 its end point.
engine::Vec2 readPoint(const Command& command, std::size_t first) {
    return {readCoordinate(command, command.args[first]),
            readCoordinate(command, command.args[first + 1])};
}

// Where a finger should go to touch `object`: the middle of its widget, else its position.
engine::Vec2 touchPoint(const engine::SceneObject& object) {
    // The rectangle's x and y are a corner, so half its size is added: x 100 and width 40 give
    // 120.
    if (const auto* widget = object.getComponent<engine::Widget>()) {
        const engine::Rect r = widget->worldRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    const engine::Vec3 p = object.worldPosition();
    return {p.x, p.y};
}

// Builds the flat record of one object that both find and scene print. The component keys are
// added only when the component is there, so a script must read a missing "text" or "sprite" as
// "has none", not as empty.
json describe(const engine::SceneObject& object) {
    const engine::Vec3 p = object.worldPosition();
    json out{{"name", object.name()},
             {"path", pathOf(object)},
             {"active", object.activeSelf()},
             {"activeInHierarchy", object.activeInHierarchy()},
             {"position", vec({p.x, p.y})}};
    if (const auto* widget = object.getComponent<engine::Widget>()) {
        out["size"] = vec(widget->size());
        out["alpha"] = widget->finalAlpha();
    } else if (const auto* panel = object.getComponent<engine::Panel>()) {
        // A panel is asked only when the object has no widget, so an object with both reports the
        // widget's alpha.
        out["alpha"] = panel->finalAlpha();
    }
    if (const auto* label = object.getComponent<engine::Label>()) out["text"] = label->text();
    if (const auto* sprite = object.getComponent<engine::Sprite>()) {
        out["sprite"] = sprite->spriteName();
        if (sprite->type() == engine::SpriteType::Filled) out["fill"] = sprite->fillAmount();
    }
    return out;
}

// Walks the hierarchy depth first, nesting each child's record in its parent's. Callers start at
// depth 0 and a node at depth 32 is still printed, so 33 levels can appear. A node cut off there
// looks the same as one with no children.
json tree(const engine::SceneObject& object, int depth) {
    json node = describe(object);
    // The nesting already shows where an object stands below the root, so its path is not repeated
    // at each level.
    node.erase("path");
    if (depth >= kDeepestTree) return node;
    json children = json::array();
    for (const engine::SceneObject* child : object.children())
        children.push_back(tree(*child, depth + 1));
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}

// Adds a parent before its children and goes on below a match, so nested objects of the same name
// are all listed. The name must match exactly. Inactive objects are not filtered out; their record
// says so.
void collectNamed(const engine::SceneObject& object, const std::string& name, json& out) {
    if (object.name() == name) out.push_back(describe(object));
    for (const engine::SceneObject* child : object.children())
        collectNamed(*child, name, out);
}

}  // namespace

// Turns a missing engine into an error that names the command. The commands call it after
// expectArgs, so a wrong argument count is reported first even when no game runs.
engine::Engine& Driver::runningEngine(const Command& command) const {
    engine::Engine* engine = session_.engine();
    if (engine == nullptr) throw CommandError(fmt::format("{}: no game is running", command.name));
    return *engine;
}

// Serves four commands: press, move and release by name, with the last branch as the tap. A tap
// takes two frames and the others one.
json Driver::pointer(const Command& command) {
    command.expectArgs(2, 2, "X Y");
    engine::Engine& engine = runningEngine(command);
    const engine::Vec2 at = readPoint(command, 0);
    engine::InputSystem& input = engine::InputSystem::of(engine);
    if (command.name == "press") {
        input.press(at);
    } else if (command.name == "move") {
        input.move(at);
    } else if (command.name == "release") {
        input.release(at);
    } else {
        input.press(at);
        // The game needs a frame with the finger down before it lifts; without it, press and
        // release would fall into the same frame.
        runFrames(1);
        input.release(at);
    }
    runFrames(1);
    // The hit is looked up after the frames have run, so it names what lies under the point once
    // the game has reacted. click and drag look before they press.
    return clockFields(hitFields(engine, at));
}

// Asks the input system itself what a touch at this point would reach, and gives null for nothing.
// It reads the present state, so the answer depends on whether it is called before or after the
// frames of a gesture.
json Driver::hitFields(engine::Engine& engine, engine::Vec2 at) const {
    json answer{{"at", vec(at)}};
    const engine::SceneObject* hit = engine::InputSystem::of(engine).objectAt(at);
    answer["hit"] = hit ? json(pathOf(*hit)) : json(nullptr);
    return answer;
}

// Presses at `from`, then moves in equal steps with one frame each and leaves the finger down: the
// caller must release it. The result counts the moves only, not the frame of the press.
std::int64_t Driver::pressAndMove(engine::Engine& engine, engine::Vec2 from, engine::Vec2 to,
                                  double seconds, json& answer) {
    // At least one step is kept, so a drag of zero seconds still moves and the division below
    // never has zero under it. At 60 frames a second, 0.3 seconds would give 18 steps.
    const std::int64_t steps =
        std::max<std::int64_t>(1, std::llround(seconds * GameSession::kFrameRate));
    engine::InputSystem& input = engine::InputSystem::of(engine);
    answer["from"] = vec(from);
    const engine::SceneObject* start = input.objectAt(from);
    answer["hit"] = start ? json(pathOf(*start)) : json(nullptr);
    input.press(from);
    runFrames(1);
    for (std::int64_t i = 1; i <= steps; ++i) {
        // Starts at 1/steps and ends at 1, so the last move reaches the end point. With 4 steps
        // from x 0 to 100 the finger goes to 25, 50, 75 and 100.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        input.move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        runFrames(1);
    }
    return steps;
}

json Driver::drag(const Command& command) {
    command.expectArgs(4, 5, "X1 Y1 X2 Y2 [SECONDS]");
    engine::Engine& engine = runningEngine(command);
    const engine::Vec2 from = readPoint(command, 0);
    const engine::Vec2 to = readPoint(command, 2);
    const double seconds =
        command.args.size() > 4 ? readSeconds(command, command.args[4]) : kDefaultDragSeconds;
    json answer;
    const std::int64_t steps = pressAndMove(engine, from, to, seconds, answer);
    // The last move already brought the finger here, so letting go adds no further movement.
    engine::InputSystem::of(engine).release(to);
    runFrames(1);
    answer["to"] = vec(to);
    // The moves plus one frame for the press and one for the release: 18 moves make 20 frames.
    answer["frames"] = steps + 2;
    return clockFields(answer);
}

// Resolves the path to a point and taps there. The touch is not forced onto the target: if
// something lies over it, that object is what "hit" names, and a script can compare the two.
json Driver::click(const Command& command) {
    command.expectArgs(1, kWholeLine, "PATH");
    engine::Engine& engine = runningEngine(command);
    engine::SceneObject* target = findPath(engine, command.rest);
    if (target == nullptr)
        throw CommandError(fmt::format("click: no object at \"{}\"", command.rest));
    if (!target->activeInHierarchy())
        throw CommandError(fmt::format("click: \"{}\" is not active", command.rest));
    const engine::Vec2 at = touchPoint(*target);
    engine::InputSystem& input = engine::InputSystem::of(engine);
    // Taken before the press, because the tap may close or cover the target. For the same reason
    // `target` is not used once frames have run.
    json answer = hitFields(engine, at);
    input.press(at);
    runFrames(1);
    input.release(at);
    runFrames(1);
    return clockFields(answer);
}

json Driver::find(const Command& command) {
    command.expectArgs(1, kWholeLine, "NAME");
    engine::Engine& engine = runningEngine(command);
    json found = json::array();
    // Objects of the active scene come first, then the persistent ones. No match gives an empty
    // list, not an error as in click.
    for (engine::Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
        for (const engine::SceneObject* root : scene->roots())
            collectNamed(*root, command.rest, found);
    }
    return clockFields(json{{"objects", std::move(found)}});
}

json Driver::scene(const Command& command) {
    command.expectArgs(0, kWholeLine, "[PATH]");
    engine::Engine& engine = runningEngine(command);
    json roots = json::array();
    if (!command.args.empty()) {
        const engine::SceneObject* below = findPath(engine, command.rest);
        if (below == nullptr)
            throw CommandError(fmt::format("scene: no object at \"{}\"", command.rest));
        roots.push_back(tree(*below, 0));
    } else {
        for (engine::Scene* s : {&engine.activeScene(), &engine.persistentScene()}) {
            for (const engine::SceneObject* root : s->roots())
                roots.push_back(tree(*root, 0));
        }
    }
    // "scene" names the active scene even when the objects listed come from the persistent one.
    return clockFields(json{{"scene", engine.activeScene().name()}, {"objects", std::move(roots)}});
}

json Driver::shot(const Command& command) {
    command.expectArgs(1, 1, "FILE.png");
    engine::Engine& engine = runningEngine(command);
    const std::filesystem::path file = command.args[0];
    // Made at the first shot and kept for later ones, so a run that takes no pictures never
    // creates it.
    if (!offscreen_) offscreen_ = std::make_unique<engine::OffscreenRenderer>();
    offscreen_->setAssets(&engine.extension<engine::AssetSystem>());
    engine::UiSystem& ui = engine::UiSystem::of(engine);
    // The renderer is attached for this one draw and detached straight after, so the interface
    // keeps no pointer to it. No frame is run here, so the picture shows the game as the last
    // command left it.
    ui.setRenderer(offscreen_.get());
    ui.draw();
    ui.setRenderer(nullptr);
    // The result is kept rather than acted on at once, so that the assets are let go below even
    // when writing fails and the command throws.
    const bool saved = offscreen_->savePng(file);
    // The renderer keeps pictures of this game's asset system: a restart brings a new one.
    offscreen_->setAssets(nullptr);
    if (!saved) throw CommandError(fmt::format("shot: could not write \"{}\"", file.string()));
    return clockFields(json{
        {"file", file.string()}, {"width", offscreen_->width()}, {"height", offscreen_->height()}});
}

}  // namespace mubdriver
