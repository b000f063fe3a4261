/*
 * Copies, saves, loads and links the creatures that stand on map pages, for plain creatures and
 * packages alike. Saving writes the kind name first and then lets the virtual writeJson add the
 * fields; loading picks the class from that name and hands the rest to the virtual readJson. The
 * package versions call the base versions first and add their one extra field. Links to a page are
 * not part of the data, so a loaded or cloned instance has none until autoFindParent or its page
 * sets it.
 */
#include "data/player/CreatureInstanceSaved.hpp"

#include <string_view>

#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/player/DatabaseLinks.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/PackageCreatureInstanceSaved.hpp"
#include "data/player/SavedJson.hpp"
#include "engine/log/Log.hpp"

namespace Mub {

namespace {
constexpr std::string_view kKindKey = "kind";
}

CreatureInstanceSaved::CreatureInstanceSaved(std::string pInstanceID, std::string pId)
    : instanceID(std::move(pInstanceID)), id(std::move(pId)) {}

// mapParent is left out on purpose of the copied members and keeps its null default, because the
// copy stands on no page yet.
CreatureInstanceSaved::CreatureInstanceSaved(const CreatureInstanceSaved& other)
    : instanceID(other.instanceID), id(other.id), level(other.level) {}

std::unique_ptr<CreatureInstanceSaved> CreatureInstanceSaved::clone() const {
    // The copy constructor is protected, so std::make_unique could not call it; a member has to
    // use new.
    return std::unique_ptr<CreatureInstanceSaved>(new CreatureInstanceSaved(*this));
}

void CreatureInstanceSaved::writeJson(nlohmann::json& j) const {
    j["instanceID"] = instanceID;
    j["id"] = id;
    j["level"] = level;
}

void CreatureInstanceSaved::readJson(const nlohmann::json& j) {
    SavedJson::read(j, "instanceID", instanceID, kindName());
    SavedJson::read(j, "id", id, kindName());
    SavedJson::readLevel(j, "level", level, kindName());
}

CreatureInstanceSaved* CreatureInstanceSaved::autoFindParent(const CreatureItem& creature) {
    // The old link is cleared before any early return, so a failed search leaves none rather than
    // a page from an earlier zone.
    mapParent = nullptr;
    const GameDatabaseInstanced* database = links::database();
    if (creature.parentMap == nullptr || database == nullptr) return this;
    if (const ZoneInstanceSaved* zone = database->worldData.getZone(links::zoneChoosed())) {
        mapParent = zone->getMap(creature.parentMap->itemID);
    }
    return this;
}

CreatureInstanceSaved* CreatureInstanceSaved::autoFindParent() {
    if (const CreatureItem* creature = GameDatabase::Instance().getCreature(id)) {
        return autoFindParent(*creature);
    }
    // An ID that the catalogue does not know also drops the old link, as in the other overload.
    mapParent = nullptr;
    return this;
}

PackageCreatureInstanceSaved::PackageCreatureInstanceSaved(std::string pInstanceID, std::string pId,
                                                           std::string pCreature)
    : CreatureInstanceSaved(std::move(pInstanceID), std::move(pId)),
      creature(std::move(pCreature)) {}

std::unique_ptr<CreatureInstanceSaved> PackageCreatureInstanceSaved::clone() const {
    return std::unique_ptr<CreatureInstanceSaved>(new PackageCreatureInstanceSaved(*this));
}

void PackageCreatureInstanceSaved::writeJson(nlohmann::json& j) const {
    CreatureInstanceSaved::writeJson(j);
    j["creature"] = creature;
}

void PackageCreatureInstanceSaved::readJson(const nlohmann::json& j) {
    CreatureInstanceSaved::readJson(j);
    SavedJson::read(j, "creature", creature, kindName());
}

}  // namespace Mub

void nlohmann::adl_serializer<std::unique_ptr<Mub::CreatureInstanceSaved>>::to_json(
    json& j, const std::unique_ptr<Mub::CreatureInstanceSaved>& creature) {
    if (!creature) {
        j = nullptr;
        return;
    }
    j = json::object();
    j[std::string(Mub::kKindKey)] = creature->kindName();
    creature->writeJson(j);
}

void nlohmann::adl_serializer<std::unique_ptr<Mub::CreatureInstanceSaved>>::from_json(
    const json& j, std::unique_ptr<Mub::CreatureInstanceSaved>& creature) {
    creature.reset();
    if (!Mub::SavedJson::expectObject(j, "CreatureInstanceSaved")) return;
    // The "creature" member gives a first guess, which a known "kind" overrides. An unknown kind
    // keeps the guess: with a "creature" member it is read as a package, without one as a plain
    // creature, and the warning says which.
    bool package = j.contains("creature");
    if (const auto it = j.find(Mub::kKindKey); it != j.end() && it->is_string()) {
        const std::string& kind = it->get_ref<const std::string&>();
        if (kind == "PackageCreatureInstanceSaved") {
            package = true;
        } else if (kind == "CreatureInstanceSaved") {
            package = false;
        } else {
            engine::log().warn("saved creature of unknown kind \"{}\" read as a {}", kind,
                               package ? "package" : "creature");
        }
    }
    if (package) {
        creature = std::make_unique<Mub::PackageCreatureInstanceSaved>();
    } else {
        creature = std::make_unique<Mub::CreatureInstanceSaved>();
    }
    // The object has its final class by now, so the virtual call reads the package field as well
    // when there is one.
    creature->readJson(j);
}
