#pragma once

// One symbol of the magic case's reel: a prize's picture and amount. A symbol shows a random
// prize of the case and draws another each time it wraps round the reel out of sight; once
// the prize is drawn the case fixes the symbol that stops in the window on it, so the reel
// lands on what the player gets. The reel unfixes every symbol when it starts rolling.
//
// A package shows what it opens into (drawn anew each time it is shown): "12.5K" under a
// coin, a creature; a booster shows itself with its content text. lastItem is what the symbol
// shows now, and so the prize when the reel stops on it.

#include <string>
#include <vector>

#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "progression/PictureSlot.hpp"
#include "ui/IElementReset.hpp"
#include "ui/KepaParallaxElement.hpp"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace Mub {

class BaseItemGame;

// What a reel symbol shows and gives.
struct ItemMagicCaseInfo {
    // The item given (a package's content item, or the prize itself); none for nothing.
    const BaseItemGame* item = nullptr;
    // The text under the picture.
    std::string content;
    // The amount given, in plain digits.
    std::string quantity;
};

class ItemMagicCase : public KepaEngine::Tools::KepaParallaxElement,
                      public KepaEngine::Tools::IElementReset {
  public:
    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::Label> content;
    // Optional: the name of what the symbol gives, over its amount.
    engine::Ref<engine::Label> title;
    // The case's prizes, in the catalogue's order.
    std::vector<const BaseItemGame*> _infos;
    // Show the fixed prize instead of a random one.
    bool isFixSkin = false;
    // The icon's size when the symbol was made: pictures are fitted into it.
    engine::Vec2 sizeCache{0.0f, 0.0f};
    // Index in _infos of the fixed prize.
    int fixSkinIndex = 0;
    // What the symbol shows now.
    ItemMagicCaseInfo lastItem;
    // Index in _infos of the prize shown now; -1 before the first.
    int shownIndex = -1;

    // Takes the case's prizes and shows one of them.
    void setInfo(const std::vector<const BaseItemGame*>& items);
    // Shows the fixed prize when fixed, a random one otherwise; nothing without prizes.
    void ramdonSkin();
    // Returns what `item` shows and gives now (a package is opened anew) and keeps it as
    // lastItem; an empty record for none or a package that opens into nothing.
    ItemMagicCaseInfo getItemFromBaseItem(const BaseItemGame* item);
    // Shows `info`'s picture (the "X4" one for a super income while the income is already
    // doubled) fitted into sizeCache, and its text.
    void setSkinInfo(const ItemMagicCaseInfo& info);
    // Fixes the symbol on prize `prize` (an index in _infos) from its next showing on.
    void fixSkin(int prize);
    // Lets the symbol show random prizes again.
    void resetToBegin() override;

  protected:
    void awake() override;
    // Wrapped round out of sight: a new prize.
    void onOutSide() override { ramdonSkin(); }

  private:
    PictureSlot picture_;
};

}  // namespace Mub
