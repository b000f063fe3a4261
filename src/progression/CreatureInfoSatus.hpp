#pragma once

// One kind of the new-creature box's strip: the player's record of it and where it stands in
// the zone's progress. Plain value; the pointers belong to the catalogue and the database.

namespace Mub {

class CreatureInfoSaved;
class CreatureItem;

struct CreatureInfoSatus {
    // The player's record of the kind; none when the player has none yet.
    CreatureInfoSaved* mainInfo = nullptr;
    // The catalogue kind, so a kind without a record still shows its silhouette.
    const CreatureItem* kind = nullptr;
    // The kind is the zone's highest one so far.
    bool current = false;
    // Copied from the record's isUnLock (false without a record).
    bool isUnlock = false;
};

}  // namespace Mub
