/*
 * Fills the shared catalogue hooks with functions that turn catalogue data into working objects. A
 * booster item's boosterID selects a kind from the registry, and the new instance gets the item's
 * black-board and lives for that one call. An item module is chosen by its design's kind and built
 * from the design's fields. The kinds are registered first, since the booster hooks find nothing
 * without them.
 */
#include "boosters/BoosterServices.hpp"

#include <memory>
#include <optional>
#include <string>

#include "boosters/BoosterKinds.hpp"
#include "boosters/MixingScale.hpp"
#include "boosters/UpgradeModules.hpp"
#include "boosters/VipModule.hpp"
#include "data/catalogue/CatalogueServices.hpp"
#include "data/catalogue/ItemBoosterObject.hpp"
#include "engine/log/Log.hpp"

namespace Mub {

namespace {

std::shared_ptr<IMachineItem> makeMachine(const MachineDesign& design) {
    if (design.kind == "VipModule") return std::make_shared<VipModule>(design.fields);
    if (design.kind == "UpgradeItemLevelEgg")
        return std::make_shared<UpgradeItemLevelEgg>(design.fields);
    if (design.kind == "UpgradeLimitSlot") return std::make_shared<UpgradeLimitSlot>(design.fields);
    if (design.kind == "UpgradeTimeRestore")
        return std::make_shared<UpgradeTimeRestore>(design.fields);
    if (design.kind == "MixingScale") return std::make_shared<MixingScale>(design.fields);
    // An unknown kind yields null, so users of the hook must allow for it.
    engine::log().warn("no item module is called \"{}\"", design.kind);
    return nullptr;
}

}  // namespace

void installBoosterServices(bool replace) {
    registerBoosterKinds();
    CatalogueServices& services = catalogueServices();
    // Each hook is tested separately: with replace false, one set earlier stays while the others
    // are filled.
    if (replace || !services.executeBooster) {
        services.executeBooster = [](const ItemBoosterObject& item) {
            if (std::unique_ptr<IBoosterExecute> kind = BoosterRegistry::make(item.boosterID)) {
                kind->Excute(item.blackBoard);
            }
        };
    }
    if (replace || !services.describeBooster) {
        services.describeBooster = [](const ItemBoosterObject& item) -> std::optional<std::string> {
            std::unique_ptr<IBoosterExecute> kind = BoosterRegistry::make(item.boosterID);
            // No value means an unknown kind, as distinct from a known kind whose text is empty.
            if (!kind) return std::nullopt;
            return kind->getContent(item.blackBoard);
        };
    }
    if (replace || !services.makeMachine) services.makeMachine = makeMachine;
}

}  // namespace Mub
