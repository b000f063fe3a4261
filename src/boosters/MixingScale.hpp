#pragma once

// Crystals for merging: once a zone has reached its eighth kind, every merge the player makes
// by hand there counts toward the next crystal; when the count reaches the merges needed
// (the shared "TimeMixLimit" at the upgrade's level) a crystal is paid and flies from the
// merge bar to the crystal counter. Creatures given by shops and rewards never count.
//
// The count lives in the loose setting "MixingTime", shared with the game manager and the
// HUD's merge bar. The module listens to creature events from the first enable or addition
// of its record until the record is removed.

#include <string>

#include "core/GameEvents.hpp"
#include "core/KpEventListener.hpp"
#include "data/catalogue/IMachineItem.hpp"

namespace Mub {

class UnitDefineLevelInt;

class MixingScale : public IMachineItem,
                    public KepaEngine::Tools::KpEventListener<AddCreatureEvent> {
  public:
    // Kinds a zone must have passed before its merges count.
    static constexpr int kFromKind = 7;

    // Reads `timeMixing` (the ID of the shared level-defined count).
    explicit MixingScale(const nlohmann::json& fields);

    std::string timeMixing;

    // Listens to creature events and runs execute.
    void onEnable(BaseItemGameInstanced& itemSlot) override;
    void onAdded(BaseItemGameInstanced& itemSlot) override;
    // Stops listening.
    void onRemoved(BaseItemGameInstanced& itemSlot) override;
    void onDirtyChange(BaseItemGameInstanced& /*itemSlot*/) override {}

    // Makes the merges needed follow the upgrade's level, and writes the upgrade text (merges
    // needed now => at the next level).
    void execute(const BaseItemGameInstanced& itemSlot);

    // Counts a creature made by hand in a zone past its seventh kind; pays a crystal when the
    // count is full and starts it again.
    void OnKpEvent(AddCreatureEvent eventType) override;

  private:
    // Returns the shared count, or none when the catalogue lacks it.
    const UnitDefineLevelInt* limit() const;
    // Shows a crystal growing on the merge bar and flying into the crystal counter.
    void flyCrystal();
};

}  // namespace Mub
