/*
 * Carries out the steps item modules have in common, mostly by way of the game manager. Without a
 * game manager, deferred actions, timers and crystal payments are dropped. Timers and rewards each
 * have a preferred route, the timer service or the reward dialog, and a plainer one for when it is
 * absent.
 */
#include "boosters/MachineSupport.hpp"

#include <memory>
#include <utility>

#include "core/GameManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Routine.hpp"
#include "rewards/BoxReward.hpp"
#include "rewards/ItemRewardInfo.hpp"
#include "timers/TimeCounter.hpp"
#include "timers/TimeCounterInfo.hpp"

namespace Mub::machines {

namespace {

// The action is taken by value so that it lives in the coroutine across the waits. If "Main" is
// ready at the first test, it runs without waiting a frame.
engine::Routine waitForMain(std::function<void()> action) {
    while (!GameManager::readyForThisState("Main"))
        co_await engine::nextFrame();
    action();
}

}  // namespace

void whenMainReady(std::function<void()> action) {
    GameManager* game = GameManager::InstanceRaw();
    if (game == nullptr || !action) return;
    if (!game->isLive()) {
        // An inactive game manager cannot run routines; the game is not playing then, and the
        // module runs again at its next enable.
        return;
    }
    game->startRoutine(waitForMain(std::move(action)));
}

TimeCounterInfo* addTimer(const TimeCounterInfo& timer) {
    GameManager* game = GameManager::InstanceRaw();
    if (game == nullptr) return nullptr;
    if (TimeCounter* counter = TimeCounter::InstanceRaw()) return counter->addTimer(timer);
    GameDatabaseInstanced& database = game->Database();
    if (TimeCounterInfo* live = database.getTime(timer.id)) {
        // The start is left alone: a timer begun at 100 and filed again at 160 still counts from
        // 100.
        live->destinyIfHave = timer.destinyIfHave;
        return live;
    }
    TimeCounterInfo& filed = database.addTime(timer);
    // Overwrites whatever start the caller's timer carried, so the time runs from this filing.
    filed.firstTimeAdd = TimeCounter::CounterValue();
    return &filed;
}

void payCrystals(int quantity) {
    GameManager* game = GameManager::InstanceRaw();
    // Zero and negative amounts are ignored, so this cannot take crystals away.
    if (game == nullptr || quantity <= 0) return;
    if (BaseItemGameInstanced* crystals = game->Database().getItem("Crystal")) {
        crystals->addQuantity(std::to_string(quantity), true);
    }
}

void showReceived(const std::vector<ItemWithQuantity>& lines, const std::string& title) {
    std::vector<ItemRewardInfo> infos;
    for (const ItemWithQuantity& line : lines)
        infos.push_back({line, ""});
    if (BoxReward::present(infos, title)) return;
    // A screen without the reward dialog (a test, a tool): the lines are given all the same.
    for (const ItemWithQuantity& line : lines) {
        engine::log().info("{}: {} x {}", title, line.item ? line.item->itemID : "?",
                           line.quantity);
    }
}

// A failed conversion throws and falls through to the same warning as a missing key. Numbers do
// convert into each other, so 2.5 read as int gives 2 without a warning.
template <class T>
T field(const nlohmann::json& fields, const char* key, T fallback) {
    try {
        if (fields.is_object() && fields.contains(key)) return fields[key].get<T>();
    } catch (const nlohmann::json::exception&) {
    }
    engine::log().warn("module field {} missing or of another type in {}", key, fields.dump());
    return fallback;
}

// The template's body is visible only in this source file, so a module reading a field of another
// type needs a further line here to link.
template int field<int>(const nlohmann::json&, const char*, int);
template float field<float>(const nlohmann::json&, const char*, float);
template bool field<bool>(const nlohmann::json&, const char*, bool);
template std::string field<std::string>(const nlohmann::json&, const char*, std::string);

}  // namespace Mub::machines
