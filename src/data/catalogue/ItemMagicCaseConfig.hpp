#pragma once

// One prize of the magic case or of the reward box for advertisements: a package or booster
// item and its chance (the chances of one list add up to 1).

namespace Mub {

class BaseItemGame;

struct ItemMagicCaseConfig {
    const BaseItemGame* item = nullptr;
    float rate = 0.0f;
};

}  // namespace Mub
