/*
 * Runs one opening of a prize reel: onEnable resets the state and fills the symbols, startRoll
 * spins the reel, and after a delay draw settles the prize and the reel is let run out. onStop
 * then gives what the symbol at kPrizeElement shows and schedules the closing; closing sooner goes
 * through closingEarly, which gives the prize without waiting for the reel. resultIndex_ keeps a
 * drawn prize from being drawn anew, given_ keeps it from being given twice.
 */
#include "rewards/BoxMagicCase.hpp"

#include <cstddef>

#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "rewards/BoxRewardADS.hpp"
#include "rewards/RewardFlight.hpp"
#include "rewards/RewardText.hpp"
#include "ui/KepaParallax.hpp"
#include "ui/UIElement.hpp"

namespace Mub {

int BoxMagicCase::drawPrizeIndex(const std::vector<ItemMagicCaseConfig>& prizes,
                                 engine::Random& random) {
    if (prizes.empty()) return -1;
    // The draw returns a prize rather than its position, so the position is looked up by item and
    // rate. The reel's symbols need it, since fixSkin takes an index.
    const ItemMagicCaseConfig drawn = BoxRewardADS::drawPrize(prizes, random);
    for (std::size_t i = 0; i < prizes.size(); ++i) {
        if (prizes[i].item == drawn.item && prizes[i].rate == drawn.rate) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void BoxMagicCase::awake() {
    engine::Ref<BoxMagicCase> self(this);
    if (KepaEngine::Tools::UIElement* element = container.get()) {
        // Also hears the close that closeLater asks for, which finds given_ set and does nothing.
        element->onStartClose.add([self] {
            if (BoxMagicCase* box = self.get()) box->closingEarly();
        });
    }
}

void BoxMagicCase::onEnable() {
    infos = GameDatabase::Instance().containerMagicCase;
    if (engine::SceneObject* block = blockTouch.get()) block->setActive(false);
    if (engine::Button* button = btnStart.get()) {
        button->gameObject().setActive(true);
        button->setInteractable(true);
    }
    if (engine::Label* label = resultLabel.get()) label->setText("");
    resultIndex_ = -1;
    started_ = false;
    given_ = false;
    startRoutine(fillReel());
}

void BoxMagicCase::onDisable() {
    stopAllRoutines();
    // The blocker lives beside the case (so prizes in flight outlive it): it goes with it.
    if (engine::SceneObject* block = blockTouch.get()) block->setActive(false);
}

engine::Routine BoxMagicCase::fillReel() {
    co_await engine::endOfFrame();
    std::vector<const BaseItemGame*> prizes;
    // Keeps the order of infos, because the drawn index is used both on the symbols and in infos.
    for (const ItemMagicCaseConfig& prize : infos)
        prizes.push_back(prize.item);
    engine::Ref<BoxMagicCase> self(this);
    if (KepaEngine::Tools::KepaParallax* reel = roll.get()) {
        reel->callBackStop = [self] {
            if (BoxMagicCase* box = self.get()) box->onStop();
        };
    }
    for (ItemMagicCase* symbol : symbols()) {
        symbol->resetToBegin();
        symbol->setInfo(prizes);
    }
}

std::vector<ItemMagicCase*> BoxMagicCase::symbols() const {
    std::vector<ItemMagicCase*> out;
    if (const KepaEngine::Tools::KepaParallax* reel = roll.get()) {
        for (KepaEngine::Tools::KepaParallaxElement* element : reel->Elements()) {
            // Other kinds of element are skipped, so kPrizeElement counts symbols, not reel
            // elements.
            if (auto* symbol = dynamic_cast<ItemMagicCase*>(element)) out.push_back(symbol);
        }
    }
    return out;
}

void BoxMagicCase::startRoll() {
    KepaEngine::Tools::KepaParallax* reel = roll.get();
    // started_ stays set until the next onEnable, so one showing allows one roll; without prizes
    // the reel does not start.
    if (started_ || reel == nullptr || infos.empty()) return;
    started_ = true;
    if (engine::SceneObject* block = blockTouch.get()) block->setActive(true);
    if (engine::Button* button = btnStart.get()) button->setInteractable(false);
    reel->isForever = true;
    reel->startRoll();
    startRoutine(drawPrize());
}

engine::Routine BoxMagicCase::drawPrize() {
    co_await engine::waitSeconds(kDrawAfter);
    // The symbol is fixed while the reel still turns endlessly; clearing the flag first could let
    // it stop on an undrawn prize.
    draw();
    if (KepaEngine::Tools::KepaParallax* reel = roll.get()) reel->isForever = false;
}

void BoxMagicCase::draw() {
    // A prize drawn by the roll is kept when closingEarly calls this again.
    if (resultIndex_ >= 0) return;
    resultIndex_ = drawPrizeIndex(infos, engine().random());
    const std::vector<ItemMagicCase*> shown = symbols();
    if (resultIndex_ >= 0 && static_cast<std::size_t>(kPrizeElement) < shown.size()) {
        shown[kPrizeElement]->fixSkin(resultIndex_);
    }
    const BaseItemGame* item =
        resultIndex_ >= 0 ? infos[static_cast<std::size_t>(resultIndex_)].item : nullptr;
    engine::log().info("magic case: drew {}", item != nullptr ? item->itemID : "nothing");
}

void BoxMagicCase::onStop() {
    if (given_) return;
    const std::vector<ItemMagicCase*> shown = symbols();
    if (static_cast<std::size_t>(kPrizeElement) >= shown.size()) return;
    ItemMagicCase& middle = *shown[kPrizeElement];
    // A very long frame can carry a symbol round the reel without it being told it wrapped;
    // then it still shows its last random prize. It takes the drawn one now, so what lands is
    // always what was drawn.
    if (middle.isFixSkin && middle.shownIndex != middle.fixSkinIndex) middle.ramdonSkin();
    give(middle.lastItem);
    if (engine::Label* label = resultLabel.get()) {
        const BaseItemGame* item = middle.lastItem.item;
        std::string text = rewardText(engine(), "magicCase.won");
        if (item != nullptr) text += " " + item->displayNameItem.Value();
        label->setText(text);
    }
    startRoutine(closeLater());
}

void BoxMagicCase::give(const ItemMagicCaseInfo& prize) {
    // Set before the claim and before the closing, so neither a later stop nor closingEarly gives
    // a second prize.
    given_ = true;
    lastPrize_ = prize;
    engine::SceneObject* block = blockTouch.get();
    // The prize flies on the blocker's parent, which stays when the case is switched off; without
    // a blocker the case itself has to serve.
    engine::SceneObject* layer = block != nullptr ? block->parent() : nullptr;
    if (layer == nullptr) layer = &gameObject();
    engine::log().info("magic case: gives {} x{}",
                       prize.item != nullptr ? prize.item->itemID : "nothing", prize.quantity);
    RewardFlight::claimItem(*layer, prize.item, prize.quantity);
}

engine::Routine BoxMagicCase::closeLater() {
    co_await engine::waitSeconds(kCloseAfter);
    if (KepaEngine::Tools::UIElement* element = container.get()) element->close();
}

void BoxMagicCase::closingEarly() {
    if (given_) return;
    // The opening was paid for: it is not lost by closing the case before it landed.
    draw();
    const std::vector<ItemMagicCase*> shown = symbols();
    if (resultIndex_ < 0 || static_cast<std::size_t>(kPrizeElement) >= shown.size()) {
        // With no prize or no such symbol the opening counts as settled and gives nothing.
        given_ = true;
        return;
    }
    ItemMagicCase& middle = *shown[kPrizeElement];
    // Puts the drawn prize on the symbol at once: fixSkin sets the index, ramdonSkin then applies
    // it, and lastItem holds what is given.
    middle.fixSkin(resultIndex_);
    middle.ramdonSkin();
    give(middle.lastItem);
    // Stopped after the gift, so a stop callback from it finds given_ set.
    if (KepaEngine::Tools::KepaParallax* reel = roll.get()) reel->Rolling(false);
}

}  // namespace Mub
