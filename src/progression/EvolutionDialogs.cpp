// Puts the two evolution offers together: the bonus (two creature cards with an arrow
// between them and a button that plays an advertisement) and the pack (its picture, what it
// gives, and a buy button with the store's price).

#include "progression/EvolutionDialogs.hpp"

#include <string>

#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "progression/BoxBonusEvolutionMub.hpp"
#include "progression/BoxEvolutionPack.hpp"
#include "progression/HUDManager.hpp"
#include "progression/ItemCreatureUI.hpp"
#include "ui/UIElement.hpp"
#include "ui/WidgetKit.hpp"
#include "util/LocalizedString.hpp"

namespace Mub {

namespace {

// Over the new-creature and era boxes a merge may open with it; under the shop.
constexpr int kBonusDepth = 58;
constexpr int kPackDepth = 59;

std::string tr(const std::string& term) {
    KepaEngine::Tools::LocalizedString text{term, true, {}};
    return text.Value();
}

engine::Label& addText(engine::SceneObject& parent, const std::string& name,
                       const std::string& text, engine::Vec2 at, engine::Vec2 size, float fontSize,
                       bool bold) {
    engine::Label& label = kit::addLabel(parent, name, text, at, size, fontSize, 3);
    label.setBold(bold);
    label.setOverflow(engine::Overflow::ShrinkContent);
    if (!bold) label.setColor(kit::kPale);
    return label;
}

// A creature card: a slot, the kind's picture and its name under it.
ItemCreatureUI& addCreatureCard(engine::SceneObject& parent, const std::string& name,
                                engine::Vec2 at) {
    engine::Sprite& card = kit::addSprite(parent, name, "UI/Slot", at, {320, 380}, 2, true);
    engine::SceneObject& object = card.gameObject();
    object.setActive(false);
    auto* item = object.addComponent<ItemCreatureUI>();
    item->icon = &kit::addSprite(object, "Icon", "", {0, 30}, {260, 260}, 3);
    engine::Label& label = kit::addLabel(object, "Name", "", {0, -150}, {300, 56}, 38.0f, 3);
    label.setBold(true);
    label.setOverflow(engine::Overflow::ShrinkContent);
    item->nameMub = &label;
    item->widgetParent = &card;
    // Awake takes the icon's size as the box every picture is fitted into.
    object.setActive(true);
    return *item;
}

BoxBonusEvolutionMub& buildBonus(engine::SceneObject& ui) {
    kit::DialogFrame d = kit::buildDialogFrame(ui, "BoxBonusEvolutionMub", kBonusDepth, {960, 1100},
                                               tr("evo.bonus.title"));
    engine::SceneObject& frame = *d.frame;
    addText(frame, "Hint", tr("evo.bonus.hint"), {0, 370}, {860, 110}, 40.0f, false);

    auto* box = d.root->addComponent<BoxBonusEvolutionMub>();
    box->container = d.element;
    box->item1 = &addCreatureCard(frame, "From", {-240, 90});
    kit::addSprite(frame, "Arrow", "UI/Arrow", {0, 110}, {128, 96}, 3);
    box->item2 = &addCreatureCard(frame, "To", {240, 90});
    // The second card is what the egg hatches: the egg itself sits on its corner.
    box->eggIcon =
        &kit::addSprite(box->item2->gameObject(), "Egg", "Eggs/EggZone1", {115, 150}, {90, 90}, 5);

    engine::Ref<BoxBonusEvolutionMub> self(box);
    engine::Button& get =
        kit::addButton(frame, "Get", tr("evo.bonus.get"), {40, -360}, {480, 140}, 4, [self] {
            if (BoxBonusEvolutionMub* live = self.get()) live->get();
        });
    kit::addSprite(get.gameObject(), "Ads", "Icons/Ads", {-200, 6}, {100, 100}, 6);
    box->btnGet = &get;
    return *box;
}

BoxEvolutionPack& buildPack(engine::SceneObject& ui) {
    kit::DialogFrame d = kit::buildDialogFrame(ui, "BoxEvolutionPack", kPackDepth, {960, 1200},
                                               tr("evo.pack.title"));
    engine::SceneObject& frame = *d.frame;
    engine::Sprite& glow = kit::addSprite(frame, "Glow", "Effects/Ring", {0, 250}, {460, 460}, 2);
    glow.setColor({1.0f, 0.9f, 0.45f, 0.7f});
    kit::addSprite(frame, "Picture", "Icons/Evolution", {0, 250}, {300, 300}, 3);
    addText(frame, "Kinds", tr("evo.pack.kinds"), {0, -20}, {860, 110}, 46.0f, true);
    addText(frame, "Eras", tr("evo.pack.eras"), {0, -140}, {860, 110}, 40.0f, false);

    auto* box = d.root->addComponent<BoxEvolutionPack>();
    box->container = d.element;
    engine::Ref<BoxEvolutionPack> self(box);
    engine::Button& buy = kit::addButton(frame, "Buy", "", {0, -400}, {460, 140}, 4, [self] {
        if (BoxEvolutionPack* live = self.get()) live->buy();
    });
    engine::Label& price =
        kit::addLabel(buy.gameObject(), "Price", tr("evo.pack.buy"), {0, 4}, {400, 90}, 50.0f, 6);
    price.setBold(true);
    price.setColor(engine::Color::white());
    price.setOutline(3.0f, kit::kTitleOutline);
    price.setOverflow(engine::Overflow::ShrinkContent);
    box->pricelbl = &price;
    return *box;
}

}  // namespace

void buildEvolutionDialogs(engine::SceneObject& ui, HUDManager* hud) {
    BoxBonusEvolutionMub& bonus = buildBonus(ui);
    BoxEvolutionPack& pack = buildPack(ui);
    if (hud == nullptr) return;
    engine::Ref<BoxBonusEvolutionMub> offer(&bonus);
    hud->showEvoOffer = [offer](const CreatureItem* from, const CreatureItem* to,
                                CreatureInstanceSaved* record) {
        if (BoxBonusEvolutionMub* live = offer.get()) live->showBoxEvo(from, to, record);
    };
    hud->boxEvolution = pack.container;
}

}  // namespace Mub
