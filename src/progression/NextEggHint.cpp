/*
 * Keeps the egg countdown current: a routine finds the chosen zone's running restore timer, shows
 * or hides the pill by it and writes the time left. Nothing is stored between looks, so a change
 * of zone or a pause shows at the next refresh.
 */
#include "progression/NextEggHint.hpp"

#include <fmt/format.h>

#include <cmath>

#include "core/GameManager.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/PackageCreatureObject.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Label.hpp"
#include "progression/HudPanels.hpp"
#include "timers/TimeCounterInfo.hpp"

namespace Mub {

std::string NextEggHint::clockText(double seconds) {
    // Written as a negated comparison so that not-a-number also lands here.
    if (!(seconds > 0.0)) return "0:00";
    // The cap keeps the cast within range. For example, 6.2 becomes 7 and reads "0:07", and 90.5
    // becomes 91 and reads "1:31".
    const auto whole = static_cast<long long>(std::ceil(std::min(seconds, 1e9)));
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

const TimeCounterInfo* NextEggHint::runningEggTimer() {
    GameManager* game = GameManager::InstanceRaw();
    if (game == nullptr) return nullptr;
    const std::string zone = game->ZoneChoosed();
    const ZoneObject* catalogueZone = GameDatabase::Instance().getZone(zone);
    const PackageInZone* egg =
        catalogueZone != nullptr ? catalogueZone->getPackage("Default") : nullptr;
    if (egg == nullptr || egg->package == nullptr) return nullptr;
    // The restore timer of the zone's egg, as the database names it.
    const std::string id =
        std::string(GameDatabaseInstanced::kRestorePrefix) + zone + "/" + egg->package->itemID;
    for (const auto& timer : game->Database().timeRestore) {
        // The matching timer settles the answer: when it is paused, the search ends with none.
        if (timer && timer->id == id) return timer->pause ? nullptr : timer.get();
    }
    return nullptr;
}

void NextEggHint::refresh() {
    const TimeCounterInfo* timer = runningEggTimer();
    if (engine::SceneObject* shown = pill.get()) {
        // Touches the object only when its state has to change, as this runs four times a second.
        if (shown->activeSelf() != (timer != nullptr)) shown->setActive(timer != nullptr);
    }
    engine::Label* text = label.get();
    if (timer == nullptr || text == nullptr) return;
    const std::string clock = clockText(timer->destinyIfHave - timer->counterTime);
    const std::string next = fmt::format(fmt::runtime(hudText("hud.nextEgg")), clock);
    // The text changes about once a second, so most looks leave the label alone.
    if (text->text() != next) text->setText(next);
}

void NextEggHint::onEnable() {
    startRoutine(watch());
}

engine::Routine NextEggHint::watch() {
    for (;;) {
        refresh();
        co_await engine::waitSeconds(kRefreshSeconds);
    }
}

}  // namespace Mub
