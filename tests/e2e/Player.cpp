/*
 * Turns each move or question of a test into one or more text commands for the driver and reads
 * the JSON that comes back. Questions such as the creature, egg and dialog lists are asked afresh
 * on each call, so a list a caller holds goes stale once a move is made. Moves build on them: they
 * look up an instance or a path, send the command, then let game time pass so the next look sees
 * the result. The longer plays, the guide and the climbs, are chains of these moves. The game must
 * be brought up with `ready` before the page can be read.
 */
#include "Player.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <functional>

namespace mubtest {

namespace {

using nlohmann::json;

// Fixed notation keeps the commands plain: 0.1 is sent as "0.10", and anything that rounds below a
// hundredth as "0.00".
std::string number(double value) {
    // Two decimals are finer than any position or time a script needs.
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Walks a `scene` tree, calling `visit` with each node and its path.
void walk(const json& node, const std::string& above,
          const std::function<void(const json&, const std::string&)>& visit) {
    // A root visited with an empty `above` starts the path with its own name, so no path begins
    // with a slash; its child "B" under "A" becomes "A/B".
    const std::string path =
        above.empty() ? node.value("name", "") : above + "/" + node.value("name", "");
    visit(node, path);
    if (node.contains("children")) {
        for (const json& child : node["children"])
            walk(child, path, visit);
    }
}

}  // namespace

std::int64_t amountOf(const json& text) {
    if (!text.is_string()) return 0;
    const std::string s = text.get<std::string>();
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text has to be digits: "12a" stops early, "+5" and "" do not parse, and a number
    // beyond 64 bits reports an error, so all of them give 0.
    return error == std::errc() && end == s.data() + s.size() ? value : 0;
}

Player::Player() : Player(std::vector<std::string>{}) {}

Player::Player(const std::vector<std::string>& extraArgs) {
    // `saves_` is declared before `driver_`, so the folder exists before the driver starts and is
    // removed only after the driver is gone. Keep that order of the members.
    std::vector<std::string> args{
        "--save-dir", saves_.path().string(), "--start-time", kStartTime, "--log", "error"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    driver_ = std::make_unique<DriverSession>(args);
}

void Player::ready() {
    must("ready");
}

void Player::restart(double awaySeconds) {
    must("restart " + number(awaySeconds));
    must("ready");
}

void Player::wait(double seconds) {
    must("wait " + number(seconds));
}

json Player::page() {
    return must("page");
}

std::vector<json> Player::creaturesOf(const std::string& kind) {
    std::vector<json> found;
    const json shown = page();
    // Indexing a const json by a missing key is undefined, so the key is checked first.
    if (!shown.contains("creatures")) return found;
    for (const json& c : shown["creatures"]) {
        if (c.value("category", "") == "creature" && c.value("kind", "") == kind &&
            c.value("active", false))
            found.push_back(c);
    }
    return found;
}

std::vector<json> Player::eggs() {
    std::vector<json> found;
    const json shown = page();
    if (!shown.contains("creatures")) return found;
    for (const json& c : shown["creatures"]) {
        if (c.value("category", "") == "egg" && c.value("active", false)) found.push_back(c);
    }
    return found;
}

json Player::dialogs() {
    const json answer = must("dialogs");
    return answer.contains("dialogs") ? answer["dialogs"] : json::array();
}

std::optional<json> Player::dialog(const std::string& name) {
    for (const json& d : dialogs()) {
        if (d.value("name", "") == name) return d;
    }
    return std::nullopt;
}

void Player::closeDialog(const json& dialog) {
    const std::string root = dialog.value("path", "");
    std::optional<std::string> close = findActive("Close", root);
    // A fatal assertion leaves only this function; callers have to check for the failure
    // themselves, as closeAllDialogs does.
    ASSERT_TRUE(close.has_value()) << "no close button in " << dialog.dump() << "\n" << story();
    must("click " + *close);
    // The fade out takes a quarter of a second.
    wait(0.5);
}

void Player::closeAllDialogs() {
    // The list is read again each round, since closing one dialog may change what is open. The
    // bound ends the loop when dialogs keep coming; some may then still be open, without a failure
    // here.
    for (int round = 0; round < 6; ++round) {
        const json open = dialogs();
        if (open.empty()) return;
        closeDialog(open.back());
        if (::testing::Test::HasFatalFailure()) return;
    }
}

std::int64_t Player::quantity(const std::string& id) {
    return amountOf(must("item " + id)["quantity"]);
}

json Player::setting(const std::string& key) {
    const json state = must("state");
    // Unset comes back as json null, which is why callers test `is_number()` before they compare.
    if (!state.contains("settings") || !state["settings"].contains(key)) return nullptr;
    return state["settings"][key];
}

json Player::zone(const std::string& zone) {
    const json answer = must("zones");
    for (const json& z : answer.value("zones", json::array())) {
        if (z.value("id", "") == zone) return z;
    }
    ADD_FAILURE() << "no zone " << zone << " in " << answer.dump();
    return json::object();
}

bool Player::waitPressable(const std::string& instance, double seconds) {
    // Looks before it waits, so even 0 seconds gives one look. The time is game time, advanced by
    // the waits below.
    for (double waited = 0; waited <= seconds; waited += 0.1) {
        for (const json& c : page().value("creatures", json::array())) {
            if (c.value("instance", "") == instance && c.value("pressable", false)) return true;
        }
        wait(0.1);
    }
    return false;
}

void Player::tap(const std::string& instance, double seconds) {
    EXPECT_TRUE(waitPressable(instance)) << instance << " never took a finger\n" << story();
    must("tap-creature " + instance);
    if (seconds > 0) wait(seconds);
}

int Player::hatchAll() {
    int tapped = 0;
    // The list is taken once: an egg that arrives during the taps is left for the next call.
    for (const json& egg : eggs()) {
        tap(egg["instance"].get<std::string>(), 0.1);
        ++tapped;
    }
    return tapped;
}

std::optional<json> Player::waitForEgg(double seconds) {
    // With 1.0 it looks at 0, 0.5 and 1.0, and has let 1.5 seconds pass when it gives up.
    for (double waited = 0; waited <= seconds; waited += 0.5) {
        const std::vector<json> found = eggs();
        if (!found.empty()) return found.front();
        wait(0.5);
    }
    return std::nullopt;
}

json Player::drag(const std::string& instance, double x, double y) {
    EXPECT_TRUE(waitPressable(instance)) << instance << " never took a finger\n" << story();
    json answer = must("drag-creature " + instance + " " + number(x) + " " + number(y));
    // The pair slides together in a quarter of a second; the new creature grows in after.
    wait(1.0);
    return answer;
}

json Player::merge(const std::string& kind) {
    const std::vector<json> twins = creaturesOf(kind);
    if (twins.size() < 2) {
        ADD_FAILURE() << "two " << kind << " to merge expected, found " << twins.size() << "\n"
                      << story();
        return json::object();
    }
    // With the twin at (300, 200) the drop point is (360, 200).
    const json& onto = twins[1];
    // Dropped a little beside its twin, as a finger does: well within reach of it.
    return drag(twins[0]["instance"].get<std::string>(), onto["page"][0].get<double>() + 60.0,
                onto["page"][1].get<double>());
}

bool Player::playGuide(double mostSeconds) {
    // Without a page on screen there is nothing to play.
    if (!send("page").value("ok", false)) {
        ADD_FAILURE() << "no page to play the guide on\n" << story();
        return false;
    }
    auto saw = [this](const json& step) {
        // Drops only back-to-back repeats: 1, 1, 2 is kept as 1, 2. The list is not cleared, so a
        // second play adds to it.
        if (step.is_number() && (guideSteps_.empty() || guideSteps_.back() != step.get<int>()))
            guideSteps_.push_back(step.get<int>());
    };
    // Counts rounds, not the clock: 90 allows 180 rounds, and a round that hatches or merges takes
    // its own waits on top.
    for (double played = 0; played < mostSeconds; played += 0.5) {
        const json step = setting("FirstGuide");
        saw(step);
        if (step.is_number() && step.get<int>() >= 6) return true;
        // Eggs come first, and the step is read again afterwards because a tap may have moved the
        // guide on.
        if (hatchAll() > 0) continue;
        // The guide's hand points from one creature to the other: merge them.
        if (step.is_number() && step.get<int>() >= 3 && creaturesOf("Mub1").size() >= 2) {
            merge("Mub1");
            closeAllDialogs();
            continue;
        }
        // A guide at its last step waits for a press on any creature.
        if (step.is_number() && step.get<int>() == 4) {
            const json shown = page();
            for (const json& c : shown.value("creatures", json::array())) {
                if (c.value("category", "") == "creature") {
                    tap(c["instance"].get<std::string>());
                    break;
                }
            }
        }
        wait(0.5);
    }
    // The last round may have finished the guide after its step was read, so it is read once more.
    const json step = setting("FirstGuide");
    saw(step);
    return step.is_number() && step.get<int>() >= 6;
}

void Player::haveTwo(const std::string& kind) {
    // Counts once, then adds one per spawn: none standing gives two spawns, two or more give none.
    for (std::size_t have = creaturesOf(kind).size(); have < 2; ++have)
        must("spawn " + kind);
    // The newcomer grows in before a finger can take it.
    wait(1.0);
}

json Player::climb(const std::string& kind) {
    haveTwo(kind);
    merge(kind);
    // The new-kind box pays its crystal a quarter of a second after it opens.
    wait(0.5);
    // Taken before the dialogs are closed, or the returned list would miss them.
    json opened = dialogs();
    closeAllDialogs();
    return opened;
}

bool Player::climbToSecondPage() {
    for (const std::string kind : {"Mub2", "Mub3", "Mub4", "Mub5", "Mub6"}) {
        climb(kind);
        // Includes non-fatal failures, which is how merge reports a missing twin; a failure from
        // earlier in the test stops the climb too.
        if (::testing::Test::HasFailure()) return false;
    }
    // The finger pushes the first page away to the left.
    must("drag 400 0 -400 0 0.5");
    wait(1.5);
    return page().value("map", "") == "Map1_2";
}

std::vector<std::string> Player::pathsNamed(const std::string& name, bool activeOnly) {
    std::vector<std::string> paths;
    const json found = must("find " + name);
    for (const json& o : found.value("objects", json::array())) {
        if (!activeOnly || o.value("activeInHierarchy", false))
            paths.push_back(o.value("path", ""));
    }
    return paths;
}

bool Player::tapText(const std::string& under, const std::string& text) {
    const json tree = must("scene " + under);
    std::optional<json> at;
    for (const json& root : tree.value("objects", json::array())) {
        walk(root, "", [&](const json& node, const std::string&) {
            // The walk cannot be stopped, so `!at` keeps the first match, parents before children.
            // The text must match exactly.
            if (!at && node.value("activeInHierarchy", false) && node.value("text", "") == text)
                at = node.value("position", json());
        });
    }
    // A match without a position leaves a json null here, which counts as not found.
    if (!at || !at->is_array()) return false;
    must("tap " + number((*at)[0].get<double>()) + " " + number((*at)[1].get<double>()));
    return true;
}

std::optional<std::string> Player::findActive(const std::string& part, const std::string& under) {
    const json tree = must(under.empty() ? "scene" : "scene " + under);
    std::optional<std::string> hit;
    // The tree's root path is `under` itself; its parents are left out of the walk.
    const std::string parent =
        under.find('/') == std::string::npos ? "" : under.substr(0, under.rfind('/'));
    for (const json& root : tree.value("objects", json::array())) {
        // For `under` "A/B/C" the parent is "A/B", so the root C gets its full path back and the
        // hit can be used in a click command.
        walk(root, parent, [&](const json& node, const std::string& path) {
            if (hit || !node.value("activeInHierarchy", false)) return;
            // The root is tested like its descendants, and `part` may stand anywhere in the name.
            if (node.value("name", "").find(part) != std::string::npos) hit = path;
        });
    }
    return hit;
}

}  // namespace mubtest
