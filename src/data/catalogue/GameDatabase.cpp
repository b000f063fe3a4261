/*
 * Keeps the loaded catalogue in a slot, the current engine's or the process-wide one, and answers
 * lookups from it. Installing fills the slot and then initialises the catalogue, which links maps
 * and shops, ranks the creature tree and requests default art. Most lookups scan the public lists
 * of non-owning pointers, while the adopt calls fill the private vectors that own the objects.
 * Adopting alone therefore does not make an entry visible to getters such as getZone.
 */
#include "data/catalogue/GameDatabase.hpp"

#include "data/catalogue/CatalogueLoader.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/ItemMissionObject.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/catalogue/ShopDatabase.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"

namespace Mub {

namespace {

// The catalogue an engine owns (an engine extension).
struct EngineCatalogue {
    explicit EngineCatalogue(engine::Engine& /*engine*/) {}
    std::unique_ptr<GameDatabase> database;
};

std::unique_ptr<GameDatabase>& processWide() {
    static std::unique_ptr<GameDatabase> database;
    return database;
}

// Returns the slot installs go to and resets clear: the current engine's, or the process-wide
// one without an engine.
std::unique_ptr<GameDatabase>& target() {
    if (engine::Engine* current = engine::Engine::current()) {
        return current->extension<EngineCatalogue>().database;
    }
    return processWide();
}

// Returns the catalogue Instance() answers: the current engine's own, else the process-wide
// one; none when neither is installed.
GameDatabase* installed() {
    // An engine whose slot is missing or empty falls through to the process-wide catalogue, so
    // resetting an engine's catalogue can bring the process-wide one back into view.
    if (engine::Engine* current = engine::Engine::current()) {
        if (auto* own = current->findExtension<EngineCatalogue>(); own && own->database) {
            return own->database.get();
        }
    }
    return processWide().get();
}

void holdMain() {
    const auto& add = catalogueServices().addDirtyState;
    if (add) add("Main");
}

void releaseMain() {
    const auto& remove = catalogueServices().removeDirtyState;
    if (remove) remove("Main");
}

template <class T>
const T* findByID(const std::vector<const T*>& list, std::string_view id) {
    for (const T* entry : list) {
        if (entry != nullptr && entry->itemID == id) return entry;
    }
    return nullptr;
}

}  // namespace

// Defined here, where the included headers complete the types that the header only declares;
// destroying the owning vectors needs the full types.
GameDatabase::GameDatabase() = default;
GameDatabase::~GameDatabase() = default;

const GameDatabase& GameDatabase::Instance() {
    if (const GameDatabase* database = installed()) return *database;
    const CatalogueReport report = installFrom(defaultDirectory());
    if (!report.empty()) {
        engine::log().error("the catalogue in {} is broken:\n{}", defaultDirectory().string(),
                            report.text());
        // An empty catalogue fills the slot so that the dereference below has an object, and later
        // calls find it instead of loading the broken files again.
        setInstance(std::make_unique<GameDatabase>());
    }
    return *installed();
}

bool GameDatabase::hasInstance() {
    return installed() != nullptr;
}

CatalogueReport GameDatabase::installFrom(const std::filesystem::path& directory) {
    CatalogueLoadResult result = loadCatalogue(directory);
    if (result.database != nullptr) setInstance(std::move(result.database));
    // The report is a member of a local, which a plain return would copy, hence the explicit move.
    return std::move(result.report);
}

void GameDatabase::setInstance(std::unique_ptr<GameDatabase> database) {
    std::unique_ptr<GameDatabase>& slot = target();
    // This destroys the catalogue held before, so references and entry pointers taken from it end
    // here. The slot is filled before onInit runs, so an Instance() call during initialisation
    // finds this catalogue instead of starting another load.
    slot = std::move(database);
    if (slot != nullptr && !slot->isInit) slot->onInit();
}

void GameDatabase::resetInstance() {
    // Clears the slot without making one: an engine that never had a catalogue keeps none.
    if (engine::Engine* current = engine::Engine::current()) {
        if (auto* own = current->findExtension<EngineCatalogue>()) own->database.reset();
        return;
    }
    processWide().reset();
}

std::filesystem::path GameDatabase::defaultDirectory() {
    return std::filesystem::path(MUB_CONTENT_DIR) / "catalogue";
}

void GameDatabase::onInit() {
    for (const MapObject* map : MapCollection) {
        if (map != nullptr) map->onInit();
    }
    for (const ShopDatabase* shop : ShopCollection) {
        if (shop != nullptr) shop->onInit();
    }
    // Ranks spread from the root through the children lists: "Mub1" gets 0, its children 1, their
    // children 2. A kind not reachable from the root keeps the rank it had.
    if (const CreatureItem* root = getCreature("Mub1")) root->initRank(0);
    // Every kind's default art is wanted on the first page shown, so "Main" stays held until
    // each model and picture has arrived (or failed to).
    for (const CreatureItem* creature : CreatureCollection) {
        if (creature == nullptr) continue;
        // Each request takes its own hold first, so a callback that runs at once still has one to
        // release. Three kinds make six holds and need six callbacks.
        holdMain();
        creature->getModelForState([](const std::shared_ptr<engine::Asset>&) { releaseMain(); },
                                   "Default");
        holdMain();
        creature->getSpriteForState([](const std::shared_ptr<engine::Asset>&) { releaseMain(); },
                                    "Default");
    }
    // Set once the requests are made, not when the art has arrived; "Main" tracks that.
    isInit = true;
}

const BaseItemGame* GameDatabase::getItemInventory(std::string_view id) const {
    return findByID(ItemInventoryCollection, id);
}

void GameDatabase::addItemInventory(const BaseItemGame* item) {
    if (item == nullptr) return;
    for (const BaseItemGame* existing : ItemInventoryCollection) {
        // Compares addresses, not IDs: two entries sharing an ID are both kept, and
        // getItemInventory returns the earlier one.
        if (existing == item) return;
    }
    ItemInventoryCollection.push_back(item);
}

const std::vector<const MapObject*>& GameDatabase::getAllMapInZone(const std::string&) const {
    return MapCollection;
}

std::vector<const CreatureItem*> GameDatabase::getAllCreatureInMap(const std::string& mapID) const {
    const MapObject* map = getMap(mapID);
    return map != nullptr ? map->childCreatures : std::vector<const CreatureItem*>{};
}

const ZoneObject* GameDatabase::getZone(std::string_view id) const {
    return findByID(ZoneCollection, id);
}

const MapObject* GameDatabase::getMap(std::string_view id) const {
    return findByID(MapCollection, id);
}

const CreatureItem* GameDatabase::getCreature(std::string_view id) const {
    return findByID(CreatureCollection, id);
}

const ShopDatabase* GameDatabase::getShop(std::string_view nameShop) const {
    for (const ShopDatabase* shop : ShopCollection) {
        if (shop != nullptr && shop->nameShop == nameShop) return shop;
    }
    return nullptr;
}

const CreatureCollectionTree* GameDatabase::getTreeByLeader(std::string_view leaderID) const {
    for (const CreatureCollectionTree& tree : treeCreature) {
        // The result points into treeCreature itself, so adding eras to that vector later can
        // leave it dangling.
        if (tree.creatureLeader != nullptr && tree.creatureLeader->itemID == leaderID) return &tree;
    }
    return nullptr;
}

const UnitDefineLevelInt* GameDatabase::getIntVariable(std::string_view id) const {
    for (const UnitDefineLevelIntVariable* variable : variables) {
        if (variable != nullptr && variable->id == id) return &variable->value;
    }
    return nullptr;
}

const BaseItemGame* GameDatabase::findEntry(std::string_view id) const {
    // Searches the owned entries rather than the public lists, so an adopted entry is found even
    // when it is listed nowhere.
    for (const auto& entry : entries_) {
        if (entry->itemID == id) return entry.get();
    }
    return nullptr;
}

ShopDatabase* GameDatabase::adoptShop(std::unique_ptr<ShopDatabase> shop) {
    // The raw pointer is taken before the move empties `shop`. It stays valid when shops_ grows,
    // because only the owning pointers are relocated.
    ShopDatabase* raw = shop.get();
    shops_.push_back(std::move(shop));
    return raw;
}

UnitDefineLevelIntVariable* GameDatabase::adoptVariable(
    std::unique_ptr<UnitDefineLevelIntVariable> value) {
    UnitDefineLevelIntVariable* raw = value.get();
    variables_.push_back(std::move(value));
    return raw;
}

}  // namespace Mub
