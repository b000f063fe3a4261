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

std::shared_ptr<IMachineItem> makeMachine(const MachineSpec& spec) {
    if (spec.kind == "VipModule") return std::make_shared<VipModule>(spec.fields);
    if (spec.kind == "UpgradeItemLevelEgg")
        return std::make_shared<UpgradeItemLevelEgg>(spec.fields);
    if (spec.kind == "UpgradeLimitSlot") return std::make_shared<UpgradeLimitSlot>(spec.fields);
    if (spec.kind == "UpgradeTimeRestore") return std::make_shared<UpgradeTimeRestore>(spec.fields);
    if (spec.kind == "MixingScale") return std::make_shared<MixingScale>(spec.fields);
    engine::log().warn("no item module is called \"{}\"", spec.kind);
    return nullptr;
}

}  // namespace

void installBoosterServices(bool replace) {
    registerBoosterKinds();
    CatalogueServices& services = catalogueServices();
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
            if (!kind) return std::nullopt;
            return kind->getContent(item.blackBoard);
        };
    }
    if (replace || !services.makeMachine) services.makeMachine = makeMachine;
}

}  // namespace Mub
