/*
 * Shows and hides a piece of interface, at once or through a sequence of fade and slide tweens,
 * and raises events along the way. Showing activates the object first and then animates; an
 * animated close deactivates it as the sequence's last step. Both kill the sequence kept in
 * `tween` before starting their own, so one runs at a time. Separately, `relative` counts the
 * users who want the element kept visible, and enabling a stacking element re-sorts its panel
 * depths against other open ones.
 */
#include "ui/UIElement.hpp"

#include <algorithm>
#include <climits>
#include <utility>

#include "core/GameManager.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Widget.hpp"

namespace KepaEngine::Tools {

namespace {

// The screen width a slide travels when no game manager runs (the reference screen's).
constexpr float kDefaultScreenWidth = 1080.0f;

// True for root itself too, so the callers skip their own panel as well as the ones inside it.
bool isBelow(const engine::SceneObject& object, const engine::SceneObject& root) {
    for (const engine::SceneObject* o = &object; o != nullptr; o = o->parent()) {
        if (o == &root) return true;
    }
    return false;
}

}  // namespace

void UIElement::awake() {
    cachePos = gameObject().localPosition();
}

void UIElement::onEnable() {
    // Depths are settled before the events, so handlers already see the final ones.
    if (stackAboveOpen) stackAboveOpenElements();
    isFirst = 2;
    onEnableEvent();
    onStartEvent();
}

void UIElement::onDisable() {
    onDisableEvent();
}

void UIElement::start() {
    onInitEvent();
    onStartElement();
}

void UIElement::update() {
    DoUpdate();
}

void UIElement::lateUpdate() {
    // Enabling sets 2: the first late update leaves 1, the second reaches 0 and raises the event,
    // and 0 then keeps it quiet until the next enabling.
    if (isFirst == 0) return;
    --isFirst;
    if (isFirst == 0) onEnableLateFrameEvent();
}

engine::AlphaTarget* UIElement::widgetRect() const {
    for (engine::Component* c : gameObject().components()) {
        if (dynamic_cast<engine::Panel*>(c) != nullptr || dynamic_cast<engine::Widget*>(c)) {
            return dynamic_cast<engine::AlphaTarget*>(c);
        }
    }
    return nullptr;
}

void UIElement::stackAboveOpenElements() {
    auto* own = gameObject().getComponent<engine::Panel>();
    if (own == nullptr) return;
    // Taken once, before the first raise; read later, the depth could already include a raise and
    // the element would creep upward.
    if (!baseDepth_) baseDepth_ = own->depth();
    const engine::SceneObject& mine = gameObject();
    int highest = INT_MIN;
    for (const UIElement* other : engine().findObjectsOfType<UIElement>()) {
        if (other == this || !other->stackAboveOpen || !other->enabled()) continue;
        // Elements inside this one move along with it; counting them would lift it above its own
        // content at each opening.
        if (isBelow(other->gameObject(), mine)) continue;
        for (const engine::Panel* p :
             other->gameObject().getComponentsInChildren<engine::Panel>()) {
            if (p->enabled() && !isBelow(p->gameObject(), mine))
                highest = std::max(highest, p->depth());
        }
    }
    // With a base of 10 and open panels at 10 and 12 this wants 13, a raise of 3; opened later
    // with nothing else up, it wants 10 and the raise is -3.
    const int wanted = highest == INT_MIN ? *baseDepth_ : std::max(*baseDepth_, highest + 1);
    const int raise = wanted - own->depth();
    if (raise == 0) return;
    // Inner panels (a scrolling window) move with it, so the dialog keeps its own order.
    for (engine::Panel* p : gameObject().getComponentsInChildren<engine::Panel>(true))
        p->setDepth(p->depth() + raise);
}

float UIElement::offscreenX() const {
    float width = kDefaultScreenWidth;
    if (Mub::GameManager* manager = Mub::GameManager::InstanceRaw()) width = manager->resolution.x;
    // The search is case-sensitive, and any text without "Right" means left: "Left" gives -1080 at
    // the default width.
    return _moveAnimation.find("Right") != std::string::npos ? width : -width;
}

void UIElement::show() {
    showActive(false);
}

void UIElement::close() {
    closeActive(false);
}

void UIElement::showActive(bool imediately) {
    if (!imediately) {
        showElement([this] { onCompleteTweenShow(); });
        return;
    }
    // An immediate show overrides a close still playing, which would otherwise hide the
    // element again when its sequence ends.
    tween.killAndReset();
    if (!gameObject().activeSelf()) gameObject().setActive(true);
    if (engine::AlphaTarget* rect = widgetRect()) rect->setAlpha(1.0f);
}

void UIElement::showElement(std::function<void()> pComplete) {
    // Dialogs are built opaque: an opening fades in from clear, the first one as every later
    // one. A show that overtakes a running close fades on from where the close left it.
    const bool opening = !gameObject().activeSelf();
    gameObject().setActive(true);
    engine::AlphaTarget* rect = widgetRect();
    const bool fades = _fadeAnimation && rect != nullptr;
    if (fades && opening) rect->setAlpha(0.0f);
    const bool slides = !_moveAnimation.empty();
    // The old sequence goes before the early return too, so a show without animation still cancels
    // a pending hide.
    tween.killAndReset();
    if (!fades && !slides) {
        if (pComplete) pComplete();
        return;
    }

    engine::TweenManager& tweens = engine::TweenManager::of(engine());
    engine::Sequence& sequence = tweens.sequence();
    sequence.bindTo(*this);
    if (fades) {
        auto* owner = dynamic_cast<engine::Object*>(rect);
        engine::PropertyTween& fade = tweens.to<float>(
            [rect] { return rect->alpha(); }, [rect](const float& a) { rect->setAlpha(a); }, 1.0f,
            kFadeSeconds, owner);
        if (pComplete) fade.onComplete(pComplete);
        sequence.append(fade);
    } else if (rect != nullptr) {
        rect->setAlpha(1.0f);
    }
    if (slides) {
        engine::SceneObject& object = gameObject();
        // Starts from the side each time, even when the show overtakes a close halfway; y and z
        // come from the rest position.
        object.setLocalPosition({offscreenX(), cachePos.y, cachePos.z});
        engine::PropertyTween& move =
            tweens
                .to<engine::Vec3>([&object] { return object.localPosition(); },
                                  [&object](const engine::Vec3& p) { object.setLocalPosition(p); },
                                  cachePos, kSlideSeconds, &object)
                .setEase(engine::Ease::OutExpo);
        // pComplete goes to just one tween, the fade when there is one, so that a show reports
        // completion once.
        if (!fades && pComplete) move.onComplete(pComplete);
        if (fades) {
            sequence.join(move);
        } else {
            sequence.append(move);
        }
    }
    tween = sequence;
}

void UIElement::closeActive(bool imediately) {
    if (imediately) {
        tween.killAndReset();
        gameObject().setActive(false);
        return;
    }
    // Also covers an element whose parent is inactive: it is left alone and the closing hooks stay
    // silent.
    if (!gameObject().activeInHierarchy()) return;

    engine::AlphaTarget* rect = widgetRect();
    const bool slides = !_moveAnimation.empty();
    tween.killAndReset();
    // Amounts to a slide, or a fade with something to fade.
    if ((_fadeAnimation || slides) && (rect != nullptr || slides)) {
        engine::TweenManager& tweens = engine::TweenManager::of(engine());
        engine::Sequence& sequence = tweens.sequence();
        sequence.bindTo(*this);
        // An alpha target fades on closing even when only a slide is set; showElement() brings its
        // alpha back to 1.
        if (rect != nullptr) {
            auto* owner = dynamic_cast<engine::Object*>(rect);
            sequence.append(tweens.to<float>([rect] { return rect->alpha(); },
                                             [rect](const float& a) { rect->setAlpha(a); }, 0.0f,
                                             kFadeSeconds, owner));
        }
        if (slides) {
            engine::SceneObject& object = gameObject();
            engine::PropertyTween& move =
                tweens
                    .to<engine::Vec3>(
                        [&object] { return object.localPosition(); },
                        [&object](const engine::Vec3& p) { object.setLocalPosition(p); },
                        engine::Vec3{offscreenX(), cachePos.y, cachePos.z}, kSlideSeconds, &object)
                    .setEase(engine::Ease::OutExpo);
            if (rect != nullptr) {
                sequence.join(move);
            } else {
                sequence.append(move);
            }
        }
        // Appended after the joined tweens, so the object stays active until they end; killing the
        // sequence before that drops the hide.
        sequence.appendCallback([this] { gameObject().setActive(false); });
        tween = sequence;
    } else {
        gameObject().setActive(false);
    }
    // Reached from both branches; when nothing animated, the object is already inactive as the
    // hooks run.
    onStartClose();
    if (conCustomStartClose) conCustomStartClose();
}

void UIElement::setActive(bool active, bool isRelative) {
    if (active) {
        showActive(true);
        if (isRelative) ++relative;
        return;
    }
    if (isRelative) --relative;
    // Applies to plain hides too: while one user still holds the element (relative 1),
    // setActive(false, false) closes nothing.
    if (relative <= 0) closeActive(true);
}

void UIElement::showRelative() {
    if (!gameObject().activeSelf()) gameObject().setActive(true);
    ++relative;
}

void UIElement::hideRelative() {
    --relative;
    if (relative <= 0) gameObject().setActive(false);
}

void UIElement::stepEnable() {
    gameObject().setActive(!gameObject().activeSelf());
}

void UIElement::change() {
    if (gameObject().activeSelf()) {
        close();
    } else {
        show();
    }
}

void UIElement::delayAction(double pDelay, std::function<void()> pEvent) {
    startRoutine(delayRoutine(pDelay, std::move(pEvent)));
}

// Parameters are taken by value because the coroutine outlives the call: references could dangle
// across the wait.
engine::Routine UIElement::delayRoutine(double seconds, std::function<void()> action) {
    co_await engine::waitSeconds(seconds);
    if (action) action();
}

}  // namespace KepaEngine::Tools
