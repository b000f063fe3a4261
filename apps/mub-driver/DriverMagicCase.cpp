// The driver's `case` command: what the magic case shows — its preview (open, whether its
// button can be pressed, what it says about the advertisement, the prizes it lists), the case
// (open, spinning, the prize drawn, each reel symbol, the prize it landed on and gave), the
// page's treasure, and the paths of the buttons for `click` — read from the game's own objects.

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "Driver.hpp"
#include "ObjectText.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "economy/objExtend.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "map/MainScene.hpp"
#include "progression/HUDManager.hpp"
#include "rewards/BoxMagicCase.hpp"
#include "rewards/BoxMagicCaseContain.hpp"
#include "ui/KepaParallax.hpp"
#include "ui/UIElement.hpp"

namespace mubdriver {

using json = nlohmann::json;

namespace {

// A missing object becomes JSON null, so the key stays in the answer and a script can tell "no
// such button" from a path.
json caseObjectPath(const engine::SceneObject* object) {
    return object != nullptr ? json(pathOf(*object)) : json(nullptr);
}

// Open means that the container exists and is active in the hierarchy; a missing container counts
// as closed.
bool caseDialogOpen(const engine::Ref<KepaEngine::Tools::UIElement>& element) {
    const KepaEngine::Tools::UIElement* live = element.get();
    return live != nullptr && live->gameObject().activeInHierarchy();
}

json caseSymbol(const Mub::ItemMagicCaseInfo& info) {
    // A slot with no item is answered as null, which also keeps item->itemID below from being
    // reached through a null pointer.
    if (info.item == nullptr) return nullptr;
    return json{{"id", info.item->itemID}, {"content", info.content}, {"quantity", info.quantity}};
}

}  // namespace

json Driver::magicCase(const Command& command) {
    command.expectArgs(0, 0, "");
    engine::Engine& engine = runningEngine(command);
    // Both objects must exist, but neither has to be open: a closed dialog is no error and is
    // reported with "open" false.
    auto* preview = engine.findObjectOfType<Mub::BoxMagicCaseContain>(true);
    auto* box = engine.findObjectOfType<Mub::BoxMagicCase>(true);
    if (preview == nullptr || box == nullptr)
        throw CommandError(fmt::format("{}: the screen has no magic case", command.name));
    const Mub::GameDatabase& catalogue = Mub::GameDatabase::Instance();

    json prizes = json::array();
    for (const Mub::ItemMagicCaseConfig& prize : catalogue.containerMagicCase) {
        if (prize.item == nullptr) continue;
        // The rate is rounded to four decimals so that binary noise stays out of the answer: 0.1
        // held as a float widens to about 0.1000000015, which becomes 1000 after scaling and
        // rounding, then 0.1.
        prizes.push_back(json{{"id", prize.item->itemID},
                              {"rate", std::round(double(prize.rate) * 10000.0) / 10000.0},
                              {"content", prize.item->getContent()}});
    }
    // The scene parts are fetched as plain pointers and may be null; each use below tests its
    // pointer and answers null or false without it. The open button is kept for the "buttons"
    // section at the end.
    const engine::Label* adState = preview->adState.get();
    const engine::Button* open = preview->btnOpen.get();
    json answer{
        {"preview", json{{"open", caseDialogOpen(preview->container)},
                         {"openReady", preview->openReady()},
                         {"adState", adState != nullptr ? json(adState->text()) : json(nullptr)},
                         {"prizes", std::move(prizes)}}}};

    json symbols = json::array();
    // A symbol without an item still adds a null, so positions in this list match those of the
    // box's own symbols.
    for (const Mub::ItemMagicCase* symbol : box->symbols())
        symbols.push_back(caseSymbol(symbol->lastItem));
    // The index may be negative or past the end of infos. The sign is tested before the cast,
    // because -1 as a size_t would be a huge number; an entry without an item also counts as
    // nothing drawn.
    const int drawn = box->resultIndex();
    const KepaEngine::Tools::KepaParallax* reel = box->roll.get();
    const engine::Label* result = box->resultLabel.get();
    const engine::Button* spin = box->btnStart.get();
    // "landed" is filled only while the box is both started and given, whereas "lastPrize" shows
    // what the box holds regardless. A script waiting for the current spin should watch "landed",
    // since "lastPrize" alone does not tell that the spin is over.
    answer["case"] = json{
        {"open", caseDialogOpen(box->container)},
        {"started", box->started()},
        {"rolling", reel != nullptr && reel->Rolling()},
        {"drawn", drawn >= 0 && static_cast<std::size_t>(drawn) < box->infos.size() &&
                          box->infos[static_cast<std::size_t>(drawn)].item != nullptr
                      ? json(box->infos[static_cast<std::size_t>(drawn)].item->itemID)
                      : json(nullptr)},
        {"symbols", std::move(symbols)},
        {"middle", Mub::BoxMagicCase::kPrizeElement},
        {"landed", box->given() && box->started() ? caseSymbol(box->lastPrize()) : json(nullptr)},
        {"lastPrize", caseSymbol(box->lastPrize())},
        {"result", result != nullptr ? json(result->text()) : json(nullptr)}};

    // The main scene may be absent even though the case was found; then the treasure is reported
    // as not shown, with a null path.
    const Mub::MainScene* scene = Mub::MainScene::InstanceRaw();
    const engine::SceneObject* treasure = scene != nullptr ? scene->boxTreasure.get() : nullptr;
    answer["treasure"] = json{
        {"shown", scene != nullptr && scene->TreasureShown()},
        {"path", treasure != nullptr && treasure->activeInHierarchy() ? caseObjectPath(treasure)
                                                                      : json(nullptr)}};

    // The HUD button's path is given only while the button is active. The paths of the open and
    // spin buttons are given whenever those buttons exist, so having one does not mean it can be
    // pressed now; "openReady" and "open" help to tell.
    const Mub::HUDManager* hud = Mub::HUDManager::InstanceRaw();
    const engine::SceneObject* hudButton = hud != nullptr ? hud->btnMagicCase.get() : nullptr;
    answer["buttons"] = json{
        {"hud", hudButton != nullptr && hudButton->activeInHierarchy() ? caseObjectPath(hudButton)
                                                                       : json(nullptr)},
        {"open", caseObjectPath(open != nullptr ? &open->gameObject() : nullptr)},
        {"spin", caseObjectPath(spin != nullptr ? &spin->gameObject() : nullptr)}};
    return clockFields(std::move(answer));
}

}  // namespace mubdriver
