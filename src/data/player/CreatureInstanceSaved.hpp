#pragma once

// One creature standing on a map page of a zone: its unique instance number, its catalogue
// kind and its level. The map page (MapInstanceSaved) owns it; `mapParent` links back to that
// page and through it to the zone, and is set when the instance is added or at start.
//
// Saved (in "WordData.es"): instanceID, id, level, and for a package its `creature`; the
// record's kind is written as "kind" so a package reads back as a package. Not saved:
// mapParent. Instances are polymorphic (see PackageCreatureInstanceSaved) and are held by
// std::unique_ptr; clone() copies one whatever its kind.
//
// A raw pointer to an instance (in an AddCreatureEvent, a caller's list) stays valid until the
// instance is removed from its page (removeCreature hands the instance back, so an event can
// still be raised with it) or its page goes.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace Mub {

class CreatureItem;
class MapInstanceSaved;

class CreatureInstanceSaved {
  public:
    CreatureInstanceSaved() = default;
    // Makes an instance numbered `pInstanceID` of the kind `pId`.
    CreatureInstanceSaved(std::string pInstanceID, std::string pId);
    virtual ~CreatureInstanceSaved() = default;

    // Unique instance number in decimal, from the game manager's ID counter.
    std::string instanceID;
    // Catalogue creature ID (or package ID).
    std::string id;
    int level = 1;
    // The page the instance stands on; none until added or linked at start. Not saved.
    MapInstanceSaved* mapParent = nullptr;

    // Returns a copy of the same kind, unlinked (no mapParent).
    virtual std::unique_ptr<CreatureInstanceSaved> clone() const;
    // Returns the record's kind as saves spell it.
    virtual const char* kindName() const { return "CreatureInstanceSaved"; }
    // Writes the saved fields into the object `j`.
    virtual void writeJson(nlohmann::json& j) const;
    // Reads the saved fields from the object `j` by the rules of SavedJson.
    virtual void readJson(const nlohmann::json& j);

    // Links mapParent to the map of the chosen zone (in the linked database) that holds the
    // kind `creature` (none when the kind has no map or the zone lacks it); returns this.
    CreatureInstanceSaved* autoFindParent(const CreatureItem& creature);
    // As above with the catalogue kind whose ID is `id` (mapParent none when there is none).
    CreatureInstanceSaved* autoFindParent();

  protected:
    CreatureInstanceSaved(const CreatureInstanceSaved& other);
    CreatureInstanceSaved& operator=(const CreatureInstanceSaved&) = delete;
};

}  // namespace Mub

// An instance in a save, read back with its own kind: an object with "kind"
// "PackageCreatureInstanceSaved", or without "kind" but with a "creature" member (saves made
// before the kind was written), is a package; null reads as none.
template <>
struct nlohmann::adl_serializer<std::unique_ptr<Mub::CreatureInstanceSaved>> {
    static void to_json(json& j, const std::unique_ptr<Mub::CreatureInstanceSaved>& creature);
    static void from_json(const json& j, std::unique_ptr<Mub::CreatureInstanceSaved>& creature);
};
