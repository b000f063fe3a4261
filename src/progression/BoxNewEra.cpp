/*
 * Opens the announcement of an era, writes its leader into the chosen zone and fills the page
 * strip, the name and the preview from the catalogue. The leader is written before the active
 * pages are read, so the strip already reflects it. The preview and the rating question finish
 * later: the preview is matched to its show by a generation number, and the rating routine waits
 * and then passes several checks.
 */
#include "progression/BoxNewEra.hpp"

#include <algorithm>
#include <vector>

#include "core/GameManager.hpp"
#include "data/catalogue/CreatureCollectionTree.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/MapInstanceSaved.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "engine/assets/BasicAssets.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Random.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/services/OutsideServices.hpp"
#include "engine/ui/Label.hpp"
#include "map/BoxMapInZone.hpp"
#include "ui/UIElement.hpp"

namespace Mub {

void BoxNewEra::show(const std::string& leader) {
    if (KepaEngine::Tools::UIElement* element = container.get()) element->show();
    startRoutine(ratingRoutine());

    const GameDatabase& catalogue = GameDatabase::Instance();
    const CreatureCollectionTree* tree = catalogue.getTreeByLeader(leader);
    // Only logged, because the rest still runs: the strip then has no current page, the name is
    // emptied and no preview is requested.
    if (tree == nullptr || tree->map == nullptr) {
        engine::log().error("new era: no era of the catalogue is led by {}", leader);
    }
    GameManager* game = GameManager::Instance();
    if (game != nullptr) {
        GameDatabaseInstanced& database = game->Database();
        const std::string zoneID = game->ZoneChoosed();
        ZoneInfoSaved* zone = database.getZoneInfo(zoneID);
        if (zone != nullptr && tree != nullptr && tree->map != nullptr) {
            // Must precede the query for active pages below; recording the leader is what opens
            // the page, and the strip would otherwise show it locked.
            zone->addLeader(tree->map->itemID, leader);
        }
        std::vector<std::string> active;
        for (const MapInstanceSaved* map : database.getAllMapActiveInZone(zoneID)) {
            active.push_back(map->id);
        }
        std::vector<MapStatusInZoneInfo> strip;
        // Walks the catalogue's pages rather than the saved ones, so locked pages appear in the
        // strip too, in catalogue order.
        for (const MapObject* map : catalogue.MapCollection) {
            MapStatusInZoneInfo status;
            status.id = map->itemID;
            status.current = tree != nullptr && tree->map == map;
            status.isUnlock = std::find(active.begin(), active.end(), map->itemID) != active.end();
            const std::string* chosen = zone != nullptr ? zone->leaderOf(map->itemID) : nullptr;
            status.leader = chosen != nullptr ? *chosen : std::string();
            strip.push_back(std::move(status));
        }
        if (BoxMapInZone* box = boxMap.get()) box->executeInfos(strip);
    }

    if (engine::Label* label = nameEra.get()) {
        label->setText(tree != nullptr ? tree->className.Value() : std::string());
    }
    // Bumped even when no preview follows, so one still loading for an earlier era cannot appear
    // under this announcement.
    ++previewGeneration_;
    if (tree != nullptr && tree->map != nullptr) showPreview(leader, *tree->map);
}

void BoxNewEra::showPreview(const std::string& leader, const MapObject& map) {
    // Copied into the callback. If a first show got 1 and a second raised the counter to 2, the
    // first answer finds 1 against 2 and is dropped.
    const unsigned mine = previewGeneration_;
    engine::Ref<BoxNewEra> self(this);
    map.getModelForState(
        [self, mine](std::shared_ptr<engine::Asset> asset) {
            BoxNewEra* box = self.get();
            if (box == nullptr || box->previewGeneration_ != mine) return;
            engine::SceneObject* holder = box->attachMent.get();
            auto model = std::dynamic_pointer_cast<engine::TemplateAsset>(asset);
            if (holder == nullptr || !model) return;
            // The old preview goes only once the new model has arrived and proved to be a
            // template; a failed load leaves the old one in place.
            for (engine::SceneObject* old : holder->children())
                old->destroy();
            box->engine().templates().instantiate(model->templateName(), holder);
        },
        "[Preview]" + leader);
}

engine::Routine BoxNewEra::ratingRoutine() {
    co_await engine::waitSeconds(kRatingDelay);
    // Only a draw of 0 goes on to the question. The draw is made on every show, before the stored
    // flag is read.
    if (engine().random().range(0, 2) != 0) co_return;
    if (GameManager::loadSetting<bool>(kRating, false)) co_return;
    if (engine::OutsideServices::of(engine()).reviewRequestsDisabled()) co_return;
    GameManager* game = GameManager::Instance();
    if (game == nullptr) co_return;
    game->showBoxRate([](bool rated) {
        // Stored only for a player who rated, so one who declined may be asked again on a later
        // show.
        if (rated) GameManager::saveSetting(kRating, true);
    });
}

}  // namespace Mub
