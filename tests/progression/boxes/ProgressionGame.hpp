#pragma once

// A running game with the progression dialogs built under a "UI" root, English strings loaded
// and helpers to play seconds and set the chosen zone's progress.
// Usage: class MyTest : public ProgressionGame {}; ... unlockBox()->show("Mub2"); seconds(1);

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "data/player/CreatureInfoSaved.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "engine/l10n/Localization.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Panel.hpp"
#include "progression/BoxCreatureCollection.hpp"
#include "progression/BoxNewEra.hpp"
#include "progression/BoxSelectEra.hpp"
#include "progression/BoxUnlockNewCreature.hpp"
#include "progression/ProgressionDialogs.hpp"
#include "support/RunningGame.hpp"

namespace mubtest {

class ProgressionGame : public RunningGame {
  protected:
    ProgressionGame() {
        auto& strings = engine().extension<engine::Localization>();
        strings.setStringsDir(std::filesystem::path(MUB_SOURCE_DIR) / "content" / "strings");
        strings.setLanguage("en");
        ui = engine().activeScene().createObject("UI");
        ui->addComponent<engine::Panel>();
        Mub::buildProgressionDialogs(*ui);
        frame();
    }

    // Plays `s` seconds in frames of 1/60 s.
    void seconds(double s) {
        const int frames = static_cast<int>(std::ceil(s * 60.0 - 1e-9));
        for (int i = 0; i < frames; ++i)
            frame();
    }

    Mub::ZoneInfoSaved& zone() { return *database().getZoneInfo(game().ZoneChoosed()); }
    Mub::CreatureInfoSaved& kind(const std::string& id) {
        Mub::CreatureInfoSaved* found = database().getCreatureInfo(id);
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }
    // Marks exactly the kinds `unlocked` of `all` discovered.
    void discover(const std::vector<std::string>& all, const std::vector<std::string>& unlocked) {
        for (const std::string& id : all) {
            kind(id).IsUnLock(std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end());
        }
    }

    Mub::BoxUnlockNewCreature* unlockBox() { return Mub::BoxUnlockNewCreature::Instance(); }
    Mub::BoxNewEra* newEraBox() { return Mub::BoxNewEra::Instance(); }
    Mub::BoxSelectEra* selectEraBox() { return Mub::BoxSelectEra::Instance(); }
    Mub::BoxCreatureCollection* album() { return Mub::BoxCreatureCollection::Instance(); }

    engine::SceneObject* ui = nullptr;
};

}  // namespace mubtest
