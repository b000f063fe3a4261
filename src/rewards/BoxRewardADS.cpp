/*
 * Runs a prize roulette: a highlight jumps between cells at a changing pace and lands on a prize
 * drawn by rate. Opening shuffles the catalogue's prizes into infos and lists them one frame step
 * later, so cell i shows infos[i]; the highlight and the result both rely on that shared index.
 * startRoll() starts a tween that writes the pace and a routine that reads it, then draws the
 * prize. The routine ends in onStop(), which gives the prize and closes the dialog after a pause.
 */
#include "rewards/BoxRewardADS.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "audio/SoundManager.hpp"
#include "core/GameManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/IExtractItem.hpp"
#include "data/catalogue/ItemBoosterObject.hpp"
#include "economy/objExtend.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Random.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "rewards/RewardFlight.hpp"
#include "rewards/RewardText.hpp"
#include "ui/UIElement.hpp"
#include "util/ArrayExtension.hpp"

namespace Mub {

namespace {

void playSound(const char* name) {
    if (auto* sound = KepaEngine::Audio::SoundManager::Instance()) sound->PlaySound(name);
}

}  // namespace

// Turns a catalogue entry into what the cell shows and the claim gives. A package is replaced by
// the first line of its content, with the amount kept for the claim and a shortened form for the
// cell. A booster counts as one of itself. For an empty package or another kind of item, item
// stays unset and only itemClaim is filled; without a config item the record stays blank.
ItemPackRewardADSInfo BoxRewardADS::getItem(const ItemMagicCaseConfig& config) {
    ItemPackRewardADSInfo info;
    if (config.item == nullptr) return info;
    info.itemClaim = config.item;
    if (const auto* package = dynamic_cast<const IExtractItem*>(config.item)) {
        const std::vector<ItemWithQuantity> content = package->ExtractHere(true);
        if (content.empty()) return info;
        info.item = content.front().item;
        info.quantity = KepaEngine::Tools::objExtend::clearDot(content.front().quantity);
        info.content = KepaEngine::Tools::objExtend::ToKMBTA(info.quantity);
        return info;
    }
    if (dynamic_cast<const ItemBoosterObject*>(config.item) != nullptr) {
        info.item = config.item;
        info.content = config.item->getContent();
        info.quantity = "1";
    }
    return info;
}

// Expects a list that is not empty. It is taken by value, so the shuffle leaves the caller's order
// alone.
ItemMagicCaseConfig BoxRewardADS::drawPrize(std::vector<ItemMagicCaseConfig> list,
                                            engine::Random& random) {
    KepaEngine::Tools::ArrayExtension::Shuffle(list, random);
    const float r = random.value();
    // Each prize cuts its rate off the top of the range from 0 to 1. With rates 0.5, 0.3 and 0.2
    // in shuffled order and r = 0.3, left falls to 0.5, which r does not pass, then to 0.2, which
    // it does: the second prize wins.
    float left = 1.0f;
    for (const ItemMagicCaseConfig& prize : list) {
        left -= prize.rate;
        if (r > left) return prize;
    }
    // The rates left something of 1 over: it falls to the last of the shuffled copy, a prize
    // drawn uniformly.
    return list.back();
}

void BoxRewardADS::onEnable() {
    BaseNormalBox::onEnable();
    if (engine::SceneObject* blocker = blockTouch.get()) blocker->setActive(false);
    // A tween left from an earlier showing would go on writing currentSpeed_ over the value reset
    // below.
    speedTween_.kill();
    rolling_ = false;
    landed_ = false;
    highlighted_ = -1;
    resultIndex = -1;
    currentSpeed_ = delayStart;
    currentTime_ = 0.0f;
    // Set at every opening and deleted in onStop() after the prize is claimed, so it remains set
    // when the dialog goes before landing.
    GameManager::saveSetting(kOwedKey, true);
    infos = GameDatabase::Instance().containerRewardADS;
    // From here on, indexes refer to this shuffled copy and not to the catalogue, which is why the
    // drawn prize goes through indexOf().
    KepaEngine::Tools::ArrayExtension::Shuffle(infos, engine().random());
    if (engine::Button* start = btnStart.get()) start->setInteractable(true);
    setHint(rewardText(engine(), "rewardBox.hint"));
    startRoutine(listLater());
}

engine::Routine BoxRewardADS::listLater() {
    co_await engine::endOfFrame();
    std::vector<ItemPackRewardADSInfo> records;
    records.reserve(infos.size());
    // Every entry gets a record, even a blank one, to keep records and infos aligned.
    for (const ItemMagicCaseConfig& config : infos)
        records.push_back(getItem(config));
    executeInfos(records);
    for (ItemPackRewardADS* cell : getActiveItems())
        cell->choose(false);
}

void BoxRewardADS::startRoll() {
    const std::size_t count = infos.size();
    // Refuses a second roll in the same showing, an empty list, and a press before listLater() has
    // filled the cells.
    if (rolling_ || landed_ || count == 0 || datas.size() != count) return;
    rolling_ = true;
    currentSpeed_ = delayStart;
    currentTime_ = 0.0f;
    if (engine::SceneObject* blocker = blockTouch.get()) blocker->setActive(true);
    if (engine::Button* start = btnStart.get()) start->setInteractable(false);
    setHint(rewardText(engine(), "rewardBox.rolling"));

    // Faster and faster, held at the fastest, then slower again until the landing.
    namespace tween = engine::tween;
    // The two ramps share what the hold leaves of timeRoll: with a roll of 5 seconds and a hold of
    // 2, each takes 1.5. A hold longer than the roll gives ramps of zero.
    const double ramp = std::max(0.0, static_cast<double>(timeRoll - durationMax) * 0.5);
    engine::Ref<BoxRewardADS> self(this);
    auto setSpeed = [self](float value) {
        if (BoxRewardADS* box = self.get()) box->currentSpeed_ = value;
    };
    engine::Sequence& curve = tween::sequence();
    curve.append(tween::floatTo(delayStart, delayMax, ramp, setSpeed, &gameObject()))
        .appendInterval(std::max(0.0f, durationMax))
        .append(tween::floatTo(delayMax, delayStart, ramp, setSpeed, &gameObject()))
        .setTarget(gameObject());
    speedTween_ = curve;

    engine::Random& random = engine().random();
    startRoutine(roll(0.0, random.range(0, static_cast<int>(count)), false));
    // The routine uses resultIndex only on its landing step, so the draw may follow its start.
    resultIndex = indexOf(drawPrize(GameDatabase::Instance().containerRewardADS, random));
}

// Each pass waits, moves the highlight and adds the wait to currentTime_. Once the sum passes
// timeRoll, one more pass is made, and that one goes to resultIndex. The landing therefore comes
// one wait after the limit, and the first wait of zero lights a cell without delay.
engine::Routine BoxRewardADS::roll(double time, int previous, bool end) {
    while (true) {
        co_await engine::waitSeconds(time);
        const int count = static_cast<int>(datas.size());
        int index = resultIndex;
        if (!end) {
            index = 0;
            // With a single prize there is no other cell to move to.
            if (count > 1) {
                // Draws again until the cell differs from the last one, so the highlight visibly
                // moves each time.
                do {
                    index = engine().random().range(0, count);
                } while (index == previous);
            }
        }
        highlight(index);
        playSound("BoxRewardRun");
        currentTime_ += static_cast<float>(time);
        onHighlight(index);
        if (end) {
            onStop();
            co_return;
        }
        previous = index;
        // The pace is read afresh for every step; the tween changes it in between.
        time = currentSpeed_;
        end = currentTime_ > timeRoll;
    }
}

// Goes over all the cells, so the one lit before is switched off in the same pass.
void BoxRewardADS::highlight(int index) {
    highlighted_ = index;
    const std::vector<ItemPackRewardADS*> cells = getActiveItems();
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i]->choose(static_cast<int>(i) == index);
}

// Matches on item and rate together, as one item may be listed at several rates. Entries equal in
// both give the first, which is the same prize; no match gives 0.
int BoxRewardADS::indexOf(const ItemMagicCaseConfig& prize) const {
    for (std::size_t i = 0; i < infos.size(); ++i) {
        if (infos[i].item == prize.item && infos[i].rate == prize.rate) return static_cast<int>(i);
    }
    return 0;
}

void BoxRewardADS::onStop() {
    rolling_ = false;
    landed_ = true;
    playSound("RewardSpin");
    const std::vector<ItemPackRewardADS*> cells = getActiveItems();
    if (resultIndex >= 0 && static_cast<std::size_t>(resultIndex) < cells.size()) {
        const ItemPackRewardADS& cell = *cells[static_cast<std::size_t>(resultIndex)];
        // Copied, so the hint and the claim work on the same record whatever happens to the cell.
        const ItemPackRewardADSInfo won = cell._info;
        setHint(fmt::format(fmt::runtime(rewardText(engine(), "rewardBox.won")), wonText(won)));
        claimItem(won, cell.gameObject().worldPosition());
    }
    // Comes after the claim: deleted earlier, an interruption in between would lose the mark with
    // the prize not yet given.
    GameManager::deleteSetting(kOwedKey);
    startRoutine(closeLater());
}

engine::Routine BoxRewardADS::closeLater() {
    co_await engine::waitSeconds(kCloseAfter);
    if (KepaEngine::Tools::UIElement* element = container.get()) element->close();
}

void BoxRewardADS::claimItem(const ItemPackRewardADSInfo& item) {
    claimItem(item, gameObject().worldPosition());
}

void BoxRewardADS::claimItem(const ItemPackRewardADSInfo& item, engine::Vec3 from) {
    engine::SceneObject* blocker = blockTouch.get();
    // The blocker's parent is used as the flight layer; without a blocker or a parent, the
    // dialog's own object stands in.
    engine::SceneObject* layer = blocker != nullptr ? blocker->parent() : nullptr;
    RewardFlight::claimItem(layer != nullptr ? *layer : gameObject(), item.item, item.quantity,
                            from);
}

// An unset item gives an empty text, so the hint then names nothing.
std::string BoxRewardADS::wonText(const ItemPackRewardADSInfo& won) {
    const BaseItemGame* item = won.item;
    if (item == nullptr) return "";
    // A creature or a boost by its name; an amount as it reads on the cell, then what it is.
    if (dynamic_cast<const CreatureItem*>(item) != nullptr ||
        dynamic_cast<const ItemBoosterObject*>(item) != nullptr) {
        return item->displayNameItem.Value();
    }
    return won.content + " " + item->displayNameItem.Value();
}

void BoxRewardADS::setHint(const std::string& text) {
    if (engine::Label* label = hint.get()) label->setText(text);
}

}  // namespace Mub
