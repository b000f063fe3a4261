#pragma once

// InventorySlot shows one owned item on screen: its icon, its quantity (with the cap for a
// capped item, "12/16"), the fill of its quantity against the cap, and the progress and time
// of its restore step ("FULL" once nothing is restoring). The HUD's coin, crystal and ticket
// counters are slots; so are the rows of lists of owned items.
//
// It holds a copy of the record it shows (the list entry's record) and the widgets it writes
// to, weakly; any widget may be left unset and is then skipped.
//
// Contract:
//  - Enabled, it shows "FULL" and waits, to the end of each frame, until the game manager is
//    ready for `stateReadyToLoad`; then it listens to inventory, time and remove-time events.
//    An independent slot then takes its own record: the player's common record of ItemID(),
//    else the creature or package record of ItemID() in the chosen zone.
//  - Disabled, it stops listening and stops waiting.
//  - Inventory events refresh the quantity: for an independent slot only those of ItemID(),
//    for a list slot only those of the item it holds.
//  - The restore timer of the shown item ("[Restore]" + item, or "[Restore]" + zone + "/" +
//    item for creatures and packages) drives `process` and `timerLabel`; a timer without
//    target (-1) changes nothing, and its removal fills `process` and shows "FULL".

#include <string>
#include <string_view>

#include "core/GameEvents.hpp"
#include "core/KpEventListener.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"
#include "ui/BaseItem.hpp"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace Mub {

class InventorySlot : public KepaEngine::Tools::BaseItem<BaseItemGameInstanced>,
                      public KepaEngine::Tools::KpEventListener<GameDatabaseInventoryEvent>,
                      public KepaEngine::Tools::KpEventListener<TimeEvent>,
                      public KepaEngine::Tools::KpEventListener<RemoveTimeEvent> {
  public:
    // The text shown while nothing restores.
    static constexpr const char* kFull = "FULL";

    // The slot finds its own record by itemID; otherwise a list hands it one (setInfo).
    bool independence = false;
    // The item shown by an independent slot.
    std::string itemID;
    // The chosen zone's ID is appended to itemID (items that exist once per zone).
    bool variantZoneItem = false;
    // The game manager state waited for before the slot starts.
    std::string stateReadyToLoad = "Main";
    engine::Ref<engine::Label> quantityLbl;
    engine::Ref<engine::Sprite> iconSprite;
    // Fill of the running restore step, 0..1.
    engine::Ref<engine::Sprite> process;
    // Fill of quantity / cap, for capped items.
    engine::Ref<engine::Sprite> processQuantity;
    engine::Ref<engine::Label> timerLabel;
    // Show the time left (plus one second) instead of the time counted.
    bool reserveTime = false;
    // Pattern of timerLabel: "hh", "mm" and "ss" (or one letter: no padding) stand for the
    // hours, minutes and seconds below one day; a backslash makes the next character plain.
    std::string format = "mm\\:ss";
    // The routine waiting for the game manager.
    engine::RoutineHandle enableCorountine;

    // Returns itemID, followed by the chosen zone's ID when variantZoneItem.
    std::string ItemID() const;
    // Returns the ID of the restore timer of the shown item ("" when the slot shows nothing).
    std::string restoreID() const;
    // Returns the quantity text of `record`: its short form, and "/" + cap for capped items.
    static std::string quantityText(const BaseItemGameInstanced& record);
    // Returns `seconds` (truncated) written in `pattern` (see `format`); negative reads as 0.
    static std::string formatTime(double seconds, std::string_view pattern);

    // Keeps `pInfo`, puts the item's picture on iconSprite (at the picture's size when the
    // catalogue gives one) and shows its quantity and quantity fill.
    void setInfo(const BaseItemGameInstanced& pInfo) override;

    void OnKpEvent(GameDatabaseInventoryEvent eventType) override;
    void OnKpEvent(TimeEvent eventType) override;
    void OnKpEvent(RemoveTimeEvent eventType) override;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    engine::Routine startWhenReady();
    // Writes the quantity text and the quantity fill of the held record.
    void showQuantity();
    // Returns the item ID the slot stands for: the held record's, else ItemID().
    std::string shownItemID() const;
    void listen(bool on);

    bool listening_ = false;
    bool hasRecord_ = false;
};

}  // namespace Mub
