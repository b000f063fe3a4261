/*
 * Answers an entry's lookups by state and makes its behaviour module. A state is found by linear
 * search, first match winning, and loadStateAsset() turns the element into a call of the callback.
 * Loading and module making go through hooks of catalogueServices(), which may be unset.
 */
#include "data/catalogue/BaseItemGame.hpp"

#include "engine/assets/Asset.hpp"

namespace Mub {

namespace {

template <class TState>
void loadStateAsset(const TState* element, BaseItemGame::AssetCallback callback) {
    if (!callback) return;
    if (element == nullptr || !element->Icon.hasAddress()) {
        callback(nullptr);
        return;
    }
    const auto& load = catalogueServices().loadAsset;
    // Without a loader, whatever asset the reference already holds is handed over at once.
    if (!load) {
        callback(element->Icon.asset());
        return;
    }
    load(element->Icon, std::move(callback));
}

template <class TState>
const TState* findState(const std::vector<TState>& list, std::string_view state) {
    for (const TState& element : list) {
        if (element.State == state) return &element;
    }
    return nullptr;
}

}  // namespace

BaseItemGame::BaseItemGame() : icons(1), model(1) {
    quantityRestore.startUnit = 1;
}

BaseItemGame::~BaseItemGame() = default;

std::string BaseItemGame::getContent() const {
    return Desc();
}

std::string BaseItemGame::Desc() const {
    return descriptionItem.Value();
}

void BaseItemGame::getModelForState(AssetCallback callback, std::string_view state) const {
    loadStateAsset(findState(model, state), std::move(callback));
}

void BaseItemGame::getSpriteForState(AssetCallback callback, std::string_view state) const {
    const KepaEngine::Tools::IconBehavior* element = findState(icons, state);
    // Only a missing state falls back; an element that matches but has no address still hands
    // none.
    if (element == nullptr) element = findState(icons, "Default");
    loadStateAsset(element, std::move(callback));
}

const KepaEngine::Tools::IconBehavior* BaseItemGame::getSpriteInfoForState(
    std::string_view state) const {
    return findState(icons, state);
}

std::string BaseItemGame::GetUpgradeString() const {
    return updateString ? updateString() : "";
}

IMachineItem* BaseItemGame::machine() const {
    // The module is kept once made. When no maker is set, or it returns none, machine_ stays null
    // and the next call tries again.
    if (machine_ == nullptr && !machineDesign.empty()) {
        const auto& make = catalogueServices().makeMachine;
        if (make) machine_ = make(machineDesign);
    }
    return machine_.get();
}

}  // namespace Mub
