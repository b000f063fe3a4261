// Puts the VIP box together: the crown in a glow, one row per benefit, the price and the
// subscribe button, which a member sees replaced by a note that the membership runs.

#include "rewards/VipDialogs.hpp"

#include <string>

#include "engine/render/TextStyle.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "progression/HUDManager.hpp"
#include "rewards/BoxVip.hpp"
#include "rewards/ItemVip.hpp"
#include "ui/UIElement.hpp"
#include "ui/WidgetKit.hpp"
#include "util/LocalizedString.hpp"

namespace Mub {

namespace {

// Over the offers and the multiply bonus, under the HUD's panels and the reward dialog.
constexpr int kVipDepth = 67;
constexpr engine::Vec2 kVipFrameSize{940, 1400};

std::string vipTerm(const std::string& term) {
    KepaEngine::Tools::LocalizedString text{term, true, {}};
    return text.Value();
}

// A benefit: its picture, then its text from the left, on a row card.
engine::Label& addBenefit(engine::SceneObject& frame, const std::string& name,
                          const std::string& picture, float y, const std::string& text) {
    engine::Sprite& card = kit::addSprite(frame, name, "UI/Row", {0, y}, {820, 116}, 2, true);
    kit::addSprite(card.gameObject(), "Icon", picture, {-340, 0}, {96, 96}, 4);
    engine::Label& label =
        kit::addLabel(card.gameObject(), "Text", text, {50, 0}, {640, 80}, 44.0f, 4);
    label.setBold(true);
    label.setAlignment(engine::TextAlign::Left);
    label.setOverflow(engine::Overflow::ShrinkContent);
    return label;
}

// Shows `shown` and hides `hidden` (either may be gone).
void swap(const engine::Ref<engine::SceneObject>& shown,
          const engine::Ref<engine::SceneObject>& hidden) {
    if (engine::SceneObject* on = shown.get()) on->setActive(true);
    if (engine::SceneObject* off = hidden.get()) off->setActive(false);
}

void giveHudButtonItsMemberLook(HUDManager& hud) {
    engine::SceneObject* button = hud.btnVip.get();
    if (button == nullptr) return;
    engine::Sprite& glow =
        kit::addSprite(*button, "MemberGlow", "Effects/Ring", {0, 0}, {190, 190}, 1);
    glow.setColor({1.0f, 0.85f, 0.35f, 0.8f});
    glow.gameObject().setActive(false);
    // Off while it is set up: an enabled ItemVip starts waiting for the game at once.
    engine::SceneObject* look = button->createChild("MemberLook");
    look->setActive(false);
    auto* vip = look->addComponent<ItemVip>();
    engine::Ref<engine::SceneObject> on(&glow.gameObject());
    vip->onExistVip.add([on] { swap(on, {}); });
    vip->onNoVip.add([on] { swap({}, on); });
    look->setActive(true);
}

}  // namespace

void buildVipDialogs(engine::SceneObject& ui) {
    HUDManager* hud = ui.engine().findObjectOfType<HUDManager>(true);
    kit::DialogFrame d =
        kit::buildDialogFrame(ui, "BoxVip", kVipDepth, kVipFrameSize, vipTerm("vip.title"));
    auto* box = d.root->addComponent<BoxVip>();
    box->container = d.element;
    engine::SceneObject& frame = *d.frame;

    engine::Sprite& glow = kit::addSprite(frame, "Glow", "Effects/Ring", {0, 420}, {420, 420}, 2);
    glow.setColor({1.0f, 0.85f, 0.4f, 0.6f});
    kit::addSprite(frame, "Crown", "Icons/Vip", {0, 420}, {280, 280}, 3);

    addBenefit(frame, "NoAds", "Icons/NoAds", 200, vipTerm("vip.noAds"));
    box->factor = &addBenefit(frame, "Income", "Icons/Income", 70, vipTerm("vip.factor"));
    box->percent = &addBenefit(frame, "Bonus", "Icons/Discount", -60, "");
    box->addDiamond = &addBenefit(frame, "Crystals", "Icons/Crystal", -190, "");

    engine::Label& cost = kit::addLabel(frame, "Price", "", {0, -320}, {800, 64}, 44.0f, 3);
    cost.setColor(kit::kPale);
    cost.setOverflow(engine::Overflow::ShrinkContent);
    box->price = &cost;

    // Members see the membership run instead of the button that sells it.
    engine::SceneObject* join = frame.createChild("Join");
    join->setActive(false);
    engine::Ref<BoxVip> self(box);
    engine::Button& subscribe = kit::addButton(*join, "Subscribe", vipTerm("vip.subscribe"),
                                               {0, -480}, {520, 150}, 4, [self] {
                                                   if (BoxVip* vip = self.get())
                                                       vip->subscription();
                                               });
    subscribe.setNormalSprite("UI/ButtonGreen");
    if (auto* face = subscribe.gameObject().getComponent<engine::Sprite>()) {
        face->setSpriteName("UI/ButtonGreen");
    }
    engine::Sprite& note =
        kit::addSprite(*join, "Member", "UI/Counter", {0, -480}, {640, 110}, 4, true);
    engine::Label& noteText = kit::addLabel(note.gameObject(), "Text", vipTerm("vip.member"),
                                            {0, 2}, {580, 80}, 46.0f, 5);
    noteText.setBold(true);
    noteText.setColor(engine::Color::white());
    noteText.setOverflow(engine::Overflow::ShrinkContent);
    auto* look = join->addComponent<ItemVip>();
    look->assetVip = box->item;
    engine::Ref<engine::SceneObject> buyButton(&subscribe.gameObject());
    engine::Ref<engine::SceneObject> memberNote(&note.gameObject());
    look->onExistVip.add([buyButton, memberNote] { swap(memberNote, buyButton); });
    look->onNoVip.add([buyButton, memberNote] { swap(buyButton, memberNote); });
    // Until the game is ready to tell, neither shows.
    subscribe.gameObject().setActive(false);
    note.gameObject().setActive(false);
    join->setActive(true);

    if (hud == nullptr) return;
    hud->boxVip = d.element;
    giveHudButtonItsMemberLook(*hud);
    hud->refreshDialogButtons();
}

}  // namespace Mub
