/*
 * Draws the house advertisement's card and passes every way of closing it to the player that runs
 * the advertisement. buildBoxHouseAd makes the hidden widgets once and registers open, countdown
 * and close as the player's view. Opening stores the kind and length that each later countdown
 * step reads. The open_ flag tells a close ordered by the player, which clears it first, from the
 * card being disabled by something else, which must be reported back.
 */
#include "core/BoxHouseAd.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/BoxCollider.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "shops/ShopText.hpp"
#include "ui/UIElement.hpp"
#include "ui/WidgetKit.hpp"

namespace Mub {

namespace {

// Above every dialog of the game: an advertisement covers the whole screen.
constexpr int kAdPanelDepth = 500;

// The cards the house shows, in turn: a picture and a localisation term for each.
struct Card {
    const char* picture;
    // A prefix: open() appends ".title" and ".text" to get the two localised strings.
    const char* term;
};
// Must hold exactly kCards entries: a missing one would leave null pointers that open() turns into
// strings.
constexpr Card kCardList[BoxHouseAd::kCards] = {
    {"Creatures/Mub3", "houseAd.card.merge"},
    {"Icons/Crystal", "houseAd.card.crystals"},
    {"Icons/TicketSpin", "houseAd.card.wheel"},
};

// Rounds up, so 4.2 shows as 5 and the last fraction of a second still reads 1, not 0.
std::string seconds(double left) {
    return std::to_string(static_cast<int>(std::ceil(left)));
}

}  // namespace

void BoxHouseAd::open(const engine::HouseAdPlayer::Showing& showing) {
    open_ = true;
    kind_ = showing.kind;
    seconds_ = showing.seconds;
    // Serials count from 1: 1 gives the first card, 3 the third and 4 the first again. The max
    // keeps a serial of 0 or less on the first card, as a negative number would turn huge in the
    // unsigned cast.
    const Card& card = kCardList[static_cast<std::size_t>(std::max(0, showing.serial - 1)) %
                                 static_cast<std::size_t>(kCards)];
    if (engine::Sprite* p = picture.get()) p->setSpriteName(card.picture);
    if (engine::Label* l = headline.get())
        l->setText(shoptext::text(std::string(card.term) + ".title"));
    if (engine::Label* l = text.get()) l->setText(shoptext::text(std::string(card.term) + ".text"));
    if (engine::Label* l = title.get()) {
        l->setText(shoptext::text(kind_ == engine::AdKind::Rewarded
                                      ? "houseAd.title.rewarded"
                                      : "houseAd.title.interstitial"));
    }
    // Needs kind_ and seconds_ set above, and runs before the card is shown, so texts and bar of
    // the previous advertisement don't appear.
    countdown(showing.seconds);
    if (KepaEngine::Tools::UIElement* element = container.get()) element->show();
}

// Fits time, hint and bar to the time left. At zero or below the time text goes empty and the hint
// changes to its finished wording, which differs between rewarded and interstitial.
void BoxHouseAd::countdown(double secondsLeft) {
    const bool rewarded = kind_ == engine::AdKind::Rewarded;
    const bool done = secondsLeft <= 0.0;
    if (engine::Label* l = timeLeft.get()) {
        l->setText(done ? std::string()
                        : shoptext::text(rewarded ? "houseAd.rewardIn" : "houseAd.closesIn",
                                         seconds(secondsLeft)));
    }
    if (engine::Label* l = hint.get()) {
        const char* term = rewarded ? (done ? "houseAd.hint.earned" : "houseAd.hint.watch")
                                    : (done ? "houseAd.hint.back" : "houseAd.hint.wait");
        l->setText(shoptext::text(term));
    }
    if (engine::Sprite* fill = bar.get()) {
        // With 2 of 5 seconds left the bar is 0.6 full. A length of 0 gives a full bar instead of
        // a division by zero, and the clamp absorbs a countdown that runs past the end.
        const double part = seconds_ > 0 ? 1.0 - secondsLeft / seconds_ : 1.0;
        fill->setFillAmount(static_cast<float>(std::clamp(part, 0.0, 1.0)));
    }
}

void BoxHouseAd::close() {
    // Cleared before hiding, because hiding can disable this component, and onDisable would then
    // report a close the player itself ordered.
    open_ = false;
    // At once: the game behind comes back the moment the advertisement ends.
    if (KepaEngine::Tools::UIElement* element = container.get()) element->closeActive(true);
}

void BoxHouseAd::onDisable() {
    // The flag is cleared before the player is told, so if the player answers by calling close(),
    // the same closing is not reported twice.
    if (!std::exchange(open_, false)) return;
    closePressed();
}

// Doesn't hide the card itself; that happens when the player calls close(). With another
// advertising service in place the press does nothing.
void BoxHouseAd::closePressed() {
    if (auto* house = dynamic_cast<engine::HouseAdPlayer*>(&engine::Advertising::of(engine())))
        house->closePressed();
}

BoxHouseAd* buildBoxHouseAd(engine::SceneObject& parent) {
    engine::SceneObject* root = parent.createChild("BoxHouseAd");
    // Inactive while the widgets are added, so the unfinished card isn't drawn; open() shows it.
    root->setActive(false);
    root->addComponent<engine::Panel>()->setDepth(kAdPanelDepth);
    auto* element = root->addComponent<KepaEngine::Tools::UIElement>();
    auto* box = root->addComponent<BoxHouseAd>();
    box->container = element;

    engine::Sprite& dim = kit::addSprite(*root, "Dim", "UI/Panel", {0, 0}, {1080, 1920}, 0, true);
    dim.setColor({0.08f, 0.04f, 0.14f, 0.94f});
    // The collider spans the full 1080 by 1920 backdrop, so presses beside the card land here and
    // not on the game behind.
    dim.gameObject().addComponent<engine::BoxCollider>();

    engine::Sprite& card =
        kit::addSprite(*root, "Frame", "UI/Dialog", {0, -30}, {980, 1640}, 1, true);
    engine::SceneObject& frame = card.gameObject();
    engine::Sprite& header =
        kit::addSprite(frame, "Header", "UI/Header", {0, 820}, {620, 150}, 2, true);
    engine::Label& title =
        kit::addLabel(header.gameObject(), "Title", "", {0, 6}, {520, 100}, 56.0f, 3);
    title.setBold(true);
    title.setColor(engine::Color::white());
    title.setOutline(4.0f, kit::kTitleOutline);
    // Translations vary in length; a long title shrinks to fit the header.
    title.setOverflow(engine::Overflow::ShrinkContent);
    box->title = &title;

    engine::Label& left = kit::addLabel(frame, "TimeLeft", "", {-250, 680}, {400, 70}, 44.0f, 3);
    left.setBold(true);
    box->timeLeft = &left;

    engine::Sprite& closeSprite =
        kit::addSprite(frame, "Close", "UI/Close", {430, 760}, {112, 112}, 4);
    // The button and the player's view keep this reference rather than a bare pointer, so a call
    // after the card is destroyed is skipped.
    engine::Ref<BoxHouseAd> self(box);
    kit::makePressable(closeSprite.gameObject(), [self] {
        if (self) self->closePressed();
    });

    kit::addSprite(frame, "Glow", "Effects/Ring", {0, 270}, {640, 640}, 2);
    // This picture is only a first value; open() replaces it with the chosen card's.
    engine::Sprite& picture =
        kit::addSprite(frame, "Picture", "Creatures/Mub3", {0, 270}, {480, 480}, 3);
    box->picture = &picture;

    engine::Label& headline = kit::addLabel(frame, "Headline", "", {0, -90}, {860, 110}, 70.0f, 3);
    headline.setBold(true);
    headline.setOverflow(engine::Overflow::ShrinkContent);
    box->headline = &headline;
    engine::Label& text = kit::addLabel(frame, "Text", "", {0, -270}, {820, 220}, 46.0f, 3);
    text.setColor(kit::kPale);
    box->text = &text;

    engine::Sprite& back =
        kit::addSprite(frame, "Bar", "UI/ProgressBack", {0, -500}, {780, 56}, 2, true);
    // At 760 by 40 inside a 780 by 56 back, the fill leaves a rim of 10 at the sides and 8 above
    // and below.
    engine::Sprite& fill =
        kit::addSprite(back.gameObject(), "Fill", "UI/ProgressFill", {0, 0}, {760, 40}, 3);
    // The filled type is what lets countdown() drive the bar through its fill amount.
    fill.setType(engine::SpriteType::Filled);
    fill.setFillDirection(engine::FillDirection::Horizontal);
    fill.setFillAmount(0.0f);
    box->bar = &fill;

    engine::Label& hint = kit::addLabel(frame, "Hint", "", {0, -620}, {820, 120}, 44.0f, 3);
    box->hint = &hint;

    if (auto* house =
            dynamic_cast<engine::HouseAdPlayer*>(&engine::Advertising::of(root->engine()))) {
        // The callbacks are matched by position: open, countdown, close.
        house->setView({
            [self](const engine::HouseAdPlayer::Showing& showing) {
                if (self) self->open(showing);
            },
            [self](double secondsLeft) {
                if (self) self->countdown(secondsLeft);
            },
            [self] {
                if (self) self->close();
            },
        });
    }
    return box;
}

}  // namespace Mub
