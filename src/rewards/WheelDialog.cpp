// Puts the wheel of fortune together: a slot machine of three reels behind glass, the prize
// under it and the buttons that pay for a spin.

#include "rewards/WheelDialog.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "engine/scene/Engine.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/BoxCollider.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "progression/HUDManager.hpp"
#include "rewards/BoxReward.hpp"
#include "rewards/BoxWheelFortune.hpp"
#include "rewards/ItemWheel.hpp"
#include "ui/KepaParallax.hpp"
#include "ui/ParticleEmitter.hpp"
#include "ui/UIElement.hpp"
#include "ui/WidgetKit.hpp"
#include "util/LocalizedString.hpp"

namespace Mub {

namespace {

using KepaEngine::Tools::KepaParallax;

// Over the creature shop, under the offers that lead to a reward.
constexpr int kWheelDepth = 62;

// The machine: three reels of seven windows, three of them in sight, the middle one on the
// pay line. The fourth window of a reel (index 3) rests on the pay line.
constexpr int kReels = 3;
constexpr int kWindows = 7;
constexpr float kWindowPitch = 180.0f;
constexpr float kReelWidth = 236.0f;
constexpr float kReelGap = 262.0f;
constexpr float kMachineY = 210.0f;
constexpr engine::Vec2 kSymbolSize{150.0f, 150.0f};

// Reel speeds, in reel lengths a second: a little wind-up backwards, then fast downwards.
constexpr float kWindUp = 0.5f;
constexpr float kFullSpeed = -3.0f;
// How far past its symbol a reel swings before it settles back, in windows.
constexpr float kOvershootWindows = 0.22f;

std::string wheelTr(const std::string& term) {
    KepaEngine::Tools::LocalizedString text{term, true, {}};
    return text.Value();
}

// The slowing down of a reel over t in [0, 1]: a steady braking that carries it a little past
// its resting place, then a settle back onto it, as a reel clunks into its notch.
std::function<float(float)> reelStopCurve(float overshoot) {
    constexpr float kBrake = 0.82f;
    return [overshoot](float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        if (t < kBrake) {
            const float u = 1.0f - t / kBrake;
            return (1.0f + overshoot) * (1.0f - u * u);
        }
        const float u = (t - kBrake) / (1.0f - kBrake);
        return 1.0f + overshoot - overshoot * u * u * (3.0f - 2.0f * u);
    };
}

engine::Label& addWheelFigure(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                              engine::Vec2 size, float fontSize, int depth) {
    engine::Label& label = kit::addCaption(parent, name, "", at, size, fontSize, depth, false);
    label.setOutline(fontSize >= 60.0f ? 5.0f : 3.0f, kit::kTitleOutline);
    return label;
}

// One reel: a clipped window at `x` with its strip of symbol windows.
KepaParallax& buildReel(engine::SceneObject& machine, int index, float x, int depth) {
    engine::SceneObject* window = machine.createChild("Reel" + std::to_string(index));
    window->setLocalPosition({x, 0, 0});
    auto* panel = window->addComponent<engine::Panel>();
    panel->setDepth(depth);
    const engine::Vec2 size{kReelWidth, kWindowPitch * 3.0f};
    panel->setClipRect({0, 0}, size);
    kit::addSprite(*window, "Back", "Wheel/Reel", {0, 0}, size, 0);

    engine::SceneObject* strip = window->createChild("Strip");
    for (int i = 0; i < kWindows; ++i) {
        engine::SceneObject* cell = strip->createChild("Symbol" + std::to_string(i));
        engine::Sprite& behind =
            kit::addSprite(*cell, "Backdrop", "Wheel/CreatureFar", {0, 0}, {164, 164}, 1);
        behind.gameObject().setActive(false);
        engine::Sprite& skin = kit::addSprite(*cell, "Skin", "", {0, 0}, kSymbolSize, 2);
        auto* symbol = cell->addComponent<ItemWheel>();
        symbol->skin = &skin;
        symbol->backdrop = &behind;
        symbol->sizeElement = {kReelWidth, kWindowPitch};
    }
    auto* reel = strip->addComponent<KepaParallax>();
    reel->side = KepaEngine::Tools::ParallaxSide::VERTICAL;
    reel->distance = kWindowPitch;
    reel->sizeControll = size;
    reel->startSpeed = kWindUp;
    reel->maxSpeed = kFullSpeed;
    reel->durationToMaxSpeed = 0.45f;
    reel->durationAtMaxSpeed = 0.15f;
    // Each reel to the right rolls one more length as it slows, so they land left to right.
    reel->countRoll = 1 + index;
    reel->matchStopSpeed = true;
    const float lengths = static_cast<float>(reel->countRoll) + 0.5f;
    reel->curveStop = reelStopCurve(kOvershootWindows / (kWindows * lengths));
    return *reel;
}

// A burst of coins: `fountain` ones spring up from the prize and fall, the others rain from
// above the machine.
engine::SceneObject& buildCoinEffect(engine::SceneObject& layer, const std::string& name,
                                     bool fountain) {
    engine::SceneObject* effect = layer.createChild(name);
    effect->setLocalPosition({0, fountain ? -260.0f : 760.0f, 0});
    auto* coins = effect->addComponent<KepaEngine::Tools::ParticleEmitter>();
    coins->spriteName = "Icons/Coin";
    coins->playOnAwake = false;
    coins->duration = fountain ? 0.35f : 0.8f;
    coins->burst = fountain ? 24 : 10;
    coins->emissionRate = fountain ? 30.0f : 40.0f;
    coins->lifetime = fountain ? 1.4f : 1.6f;
    coins->speedMin = fountain ? 700.0f : 150.0f;
    coins->speedMax = fountain ? 1300.0f : 450.0f;
    coins->angle = fountain ? 90.0f : 270.0f;
    coins->spread = fountain ? 70.0f : 160.0f;
    coins->gravity = fountain ? 1900.0f : 700.0f;
    coins->startSize = 74.0f;
    coins->endSize = 54.0f;
    coins->endColor = engine::Color::white().withAlpha(0.0f);
    coins->setDepth(30);
    effect->setActive(false);
    return *effect;
}

// A button that pays for a spin: its caption over the price, one of `icon`.
engine::Button& addSpinButton(engine::SceneObject& parent, const std::string& name,
                              const std::string& icon, engine::Vec2 at,
                              std::function<void()> onClick) {
    engine::Button& button =
        kit::addButton(parent, name, "", at, {420, 170}, 4, std::move(onClick));
    engine::SceneObject& face = button.gameObject();
    addWheelFigure(face, "Caption", {0, 26}, {360, 80}, 64.0f, 5).setText(wheelTr("wheel.spin"));
    kit::addSprite(face, "Icon", icon, {-28, -38}, {64, 64}, 5);
    addWheelFigure(face, "Price", {34, -38}, {90, 56}, 44.0f, 5).setText("1");
    return button;
}

}  // namespace

BoxWheelFortune* buildBoxWheelFortune(engine::SceneObject& ui) {
    engine::SceneObject* holder = ui.createChild("BoxWheelFortune");
    // Off while it is put together, so the box and the reels wake with their links set.
    holder->setActive(false);
    auto* box = holder->addComponent<BoxWheelFortune>();
    kit::DialogFrame d =
        kit::buildDialogFrame(*holder, "Dialog", kWheelDepth, {960, 1500}, wheelTr("wheel.title"));
    box->container = d.element;
    engine::SceneObject& frame = *d.frame;
    auto* dialogPanel = d.root->getComponent<engine::Panel>();
    const int base = dialogPanel != nullptr ? dialogPanel->depth() : kWheelDepth;

    // The machine: the cabinet on the card, the reels in their own clipped panels over it, and
    // the glass, the shading and the pay line over the reels.
    engine::SceneObject* machine = frame.createChild("Machine");
    machine->setLocalPosition({0, kMachineY, 0});
    kit::addSprite(*machine, "Cabinet", "Wheel/Machine", {0, 0}, {880, 760}, 2);
    for (int i = 0; i < kReels; ++i) {
        const float x = kReelGap * static_cast<float>(i - 1);
        box->rolls.emplace_back(&buildReel(*machine, i, x, base + 1));
    }
    engine::SceneObject* glass = machine->createChild("Glass");
    glass->addComponent<engine::Panel>()->setDepth(base + 2);
    for (int i = 0; i < kReels; ++i) {
        const float x = kReelGap * static_cast<float>(i - 1);
        kit::addSprite(*glass, "Shade" + std::to_string(i), "Wheel/ReelShade", {x, 0},
                       {kReelWidth, kWindowPitch * 3.0f}, 1);
    }
    kit::addSprite(*glass, "PayLine", "Wheel/Payline", {0, 0}, {860, 210}, 2);

    // The prize: a coin or crystal amount in its pill, or a line of text.
    engine::Sprite& pill =
        kit::addSprite(frame, "Prize", "UI/Counter", {0, -250}, {600, 130}, 2, true);
    engine::Sprite& icon =
        kit::addSprite(pill.gameObject(), "Icon", "Icons/Coin", {-220, 4}, {120, 120}, 4);
    box->rewardIcon = &icon;
    box->labelRewardQuantiy =
        &addWheelFigure(pill.gameObject(), "Quantity", {50, 2}, {420, 100}, 76.0f, 3);
    engine::Label& type = addWheelFigure(pill.gameObject(), "Type", {0, 2}, {560, 100}, 58.0f, 3);
    type.setText(wheelTr("wheel.pull"));
    box->labelRewardType = &type;
    icon.gameObject().setActive(false);
    box->labelRewardQuantiy->gameObject().setActive(false);

    // How many tickets there are, over the buttons.
    engine::Label& owned = kit::addLabel(frame, "Tickets", "", {0, -390}, {800, 64}, 44.0f, 3);
    owned.setOverflow(engine::Overflow::ShrinkContent);
    owned.setColor(kit::kPale);
    box->labelTickets = &owned;

    engine::Ref<BoxWheelFortune> self(box);
    engine::SceneObject* tickets = frame.createChild("TicketLayer");
    addSpinButton(*tickets, "Spin", "Icons/TicketSpin", {-215, -545}, [self] {
        if (BoxWheelFortune* wheel = self.get()) wheel->startRollTicket();
    });
    box->ticketLayer = tickets;
    engine::SceneObject* crystals = frame.createChild("CrystalLayer");
    addSpinButton(*crystals, "Spin", "Icons/Crystal", {-215, -545}, [self] {
        if (BoxWheelFortune* wheel = self.get()) wheel->startRollDiamond();
    });
    box->DiamonLayer = crystals;

    engine::Button& watch = kit::addButton(frame, "Watch", "", {215, -545}, {420, 170}, 4, [self] {
        if (BoxWheelFortune* wheel = self.get()) wheel->watch();
    });
    watch.setNormalSprite("UI/ButtonGreen");
    engine::SceneObject& face = watch.gameObject();
    if (auto* sprite = face.getComponent<engine::Sprite>()) sprite->setSpriteName("UI/ButtonGreen");
    kit::addSprite(face, "Ads", "Icons/Ads", {-120, 4}, {100, 100}, 5);
    addWheelFigure(face, "Caption", {40, 26}, {240, 70}, 56.0f, 5).setText("+3");
    kit::addSprite(face, "Ticket", "Icons/TicketSpin", {40, -36}, {80, 64}, 5);

    // Over every dialog: the coins of a win, the creature prize on its way to its page, and
    // the cover that keeps fingers off while the reels run.
    engine::SceneObject* fly = holder->createChild("FlyLayer");
    fly->addComponent<engine::Panel>()->setDepth(BoxReward::kFlyPanelDepth);
    box->coinEffect[0] = &buildCoinEffect(*fly, "CoinFountain", true);
    box->coinEffect[1] = &buildCoinEffect(*fly, "CoinRain", false);
    engine::Sprite& cover =
        kit::addSprite(*fly, "BlockTouch", "UI/Panel", {0, 0}, {1080, 1920}, 0, true);
    cover.setColor({0.0f, 0.0f, 0.0f, 0.0f});
    cover.gameObject().addComponent<engine::BoxCollider>();
    cover.gameObject().setActive(false);
    box->blockTouch = &cover.gameObject();
    // Creatures fly down to the page they hatch on.
    engine::SceneObject* page = fly->createChild("CreatureTo");
    page->setLocalPosition({0, -700, 0});
    box->creatureTo = page;

    holder->setActive(true);
    if (HUDManager* hud = ui.engine().findObjectOfType<HUDManager>(true)) {
        hud->boxWheel = d.element;
        hud->refreshDialogButtons();
    }
    return box;
}

}  // namespace Mub
