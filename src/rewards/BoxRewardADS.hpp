#pragma once

// The reward roulette a watched advertisement opens: the prizes of the catalogue's
// `containerRewardADS` in cells, in a new order at every opening; "Spin" sets a highlight
// jumping from cell to cell, faster and faster, then slower again, and it lands on the prize
// that was drawn by rate the moment the spin began. The prize flies to where it lives on
// screen, is given as it arrives, and the box closes itself two seconds after landing.
//
// The component sits on the dialog's root beside its UIElement (`container`), so every show
// enables it: the order is shuffled and the cells are listed at the end of that frame.
//
// Timing (game time): the step interval starts at delayStart, falls to delayMax over half of
// (timeRoll - durationMax), holds durationMax seconds, and rises back to delayStart over the
// other half. The first step comes at once; the step after the rolling time passes timeRoll
// lands. No two steps in a row light the same cell, except that the landing may repeat the
// cell before it.
//
// While a spin runs and until the box opens again `blockTouch`, a full-screen catcher over
// every dialog, takes every touch; its parent draws the flying prizes. One spin per opening.

#include <string>
#include <vector>

#include "data/catalogue/ItemMagicCaseConfig.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"
#include "engine/tween/TweenHandle.hpp"
#include "engine/ui/Delegate.hpp"
#include "rewards/ItemPackRewardADS.hpp"
#include "rewards/ItemPackRewardADSInfo.hpp"
#include "ui/BaseNormalBox.hpp"

namespace engine {
class Button;
class Label;
class Random;
class SceneObject;
}  // namespace engine

namespace KepaEngine::Tools {
class UIElement;
}

namespace Mub {

class BoxRewardADS
    : public KepaEngine::Tools::BaseNormalBox<ItemPackRewardADS, ItemPackRewardADSInfo> {
  public:
    // Seconds from landing to the box closing itself.
    static constexpr double kCloseAfter = 2.0;
    // Loose setting held from the box opening to its landing: a spin was earned and not had
    // yet (the game closed while the box was open), so the next start opens the box again.
    static constexpr const char* kOwedKey = "RewardBoxOwed";

    engine::Ref<KepaEngine::Tools::UIElement> container;
    // The prizes in the order shown (a shuffled copy of the catalogue's list).
    std::vector<ItemMagicCaseConfig> infos;
    // Takes every touch while a spin runs; its parent is where prizes fly.
    engine::Ref<engine::SceneObject> blockTouch;
    // The start button; switched off once the spin began.
    engine::Ref<engine::Button> btnStart;
    // The line under the cells: what to do, then what was won.
    engine::Ref<engine::Label> hint;
    // Step interval at the start and the end of a spin, in its middle, seconds.
    float delayStart = 0.3f;
    float delayMax = 0.05f;
    // Rolling time after which the next step lands, seconds.
    float timeRoll = 4.0f;
    // How long the middle interval is held, seconds.
    float durationMax = 1.0f;
    // Index in `infos` (and in the cells) of the prize drawn for this spin; -1 before.
    int resultIndex = -1;

    // Raised on every step of the highlight with the index of the cell it lit, once the step's
    // time is counted into CurrentTime (and before the landing gives the prize).
    engine::Delegate<int> onHighlight;

    // The step interval now, and the rolling time so far (seconds).
    float CurrentSpeed() const { return currentSpeed_; }
    float CurrentTime() const { return currentTime_; }
    // The cell lit now, or -1.
    int highlighted() const { return highlighted_; }
    // Tells whether a spin is under way, and whether it has landed (the prize given).
    bool rolling() const { return rolling_; }
    bool landed() const { return landed_; }

    // Starts the spin (bound to the start button): the interval curve, the first step at
    // once, and the prize drawn by rate. Does nothing while the cells are not listed yet, with
    // no prizes, or once this opening has spun.
    void startRoll();
    // Gives the prize of cell `resultIndex` and closes the box kCloseAfter seconds later.
    void onStop();
    // Gives one prize as the chance screens give it (see RewardFlight::claimItem), flying from
    // the box's middle, or from the world point `from`.
    void claimItem(const ItemPackRewardADSInfo& item);
    void claimItem(const ItemPackRewardADSInfo& item, engine::Vec3 from);
    // Returns what the landing line names as won: "3.29M Coins", or a creature's or a boost's
    // own name.
    static std::string wonText(const ItemPackRewardADSInfo& won);

    // Returns the cell record of `config`: a package opened once, showing its first line
    // ("12K"); a booster as itself with its content text ("30M") and quantity "1"; anything
    // else a record without item.
    static ItemPackRewardADSInfo getItem(const ItemMagicCaseConfig& config);
    // Draws one prize of `list` by rate, from a shuffled copy: each prize wins with its rate,
    // and what the rates leave to 1 goes to a prize drawn uniformly. `list` must not be empty.
    static ItemMagicCaseConfig drawPrize(std::vector<ItemMagicCaseConfig> list,
                                         engine::Random& random);

  protected:
    void onEnable() override;

  private:
    engine::Routine listLater();
    // One step after `time` seconds: lights a cell other than `previous` (the drawn one when
    // `end`), then schedules the next step at the interval in force, landing once the rolling
    // time has passed timeRoll.
    engine::Routine roll(double time, int previous, bool end);
    engine::Routine closeLater();
    void highlight(int index);
    int indexOf(const ItemMagicCaseConfig& prize) const;
    void setHint(const std::string& text);

    float currentSpeed_ = 0.0f;
    float currentTime_ = 0.0f;
    int highlighted_ = -1;
    bool rolling_ = false;
    bool landed_ = false;
    engine::TweenHandle speedTween_;
};

}  // namespace Mub
