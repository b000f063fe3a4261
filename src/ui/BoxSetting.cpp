/*
 * Builds the settings dialog and keeps its sound, music and vibration switches in step with the
 * stored settings. Stored values flow to the widgets through readSwitches when the dialog is
 * enabled; a player's change flows back through onChange into the matching turn method, which
 * writes it to the shared `switches` object. isInit divides the two phases: until the first
 * reading has finished, the turn methods store nothing. buildBoxSetting assembles the object tree,
 * fills the references those methods rely on and wires the callbacks, leaving the dialog inactive
 * for its caller to open.
 */
#include "ui/BoxSetting.hpp"

#include <string>
#include <utility>

#include "core/Version.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/BoxCollider.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "ui/OnOffSwitch.hpp"
#include "ui/SoundSwitches.hpp"
#include "ui/UIElement.hpp"

namespace Mub {

using KepaEngine::Tools::OnOffSwitch;
using KepaEngine::Tools::UIElement;

void BoxSetting::onEnable() {
    if (isInit) {
        // Later openings refresh the widgets without notifying, so showing the stored values does
        // not count as a change to store again.
        readSwitches(false);
    } else {
        // As long as isInit is unset, enabling goes through the delayed first reading instead.
        startRoutine(initAtEndOfFrame());
    }
    if (engine::Label* label = labelVersion.get()) {
        // Rewrites the whole text, so repeated openings do not append to it.
        label->setText("Version: " + std::string(versionText()));
    }
}

engine::Routine BoxSetting::initAtEndOfFrame() {
    co_await engine::endOfFrame();
    readSwitches(true);
    // Set after the reading, not before: a change callback raised while the widgets take their
    // first values then finds isInit false and writes nothing back.
    isInit = true;
}

// Copies stored values to the widgets, the opposite direction to the turn methods. Without a store
// the widgets keep what they show, and a widget that is gone does not stop the others from being
// refreshed.
void BoxSetting::readSwitches(bool notify) {
    if (!switches) return;
    if (OnOffSwitch* s = sound.get()) s->set(switches->SfxOn(), notify);
    if (OnOffSwitch* s = music.get()) s->set(switches->MusicOn(), notify);
    if (OnOffSwitch* s = vibra.get()) s->set(switches->Vibration(), notify);
}

// Takes the new value from the widget itself, not from the callback's argument, so the widget must
// already hold it when onChange is raised. Calls before the first reading are dropped silently; a
// missing store is logged, because then a player's choice is lost.
void BoxSetting::turnSound() {
    if (!isInit || !sound) return;
    if (!switches) {
        engine::log().warn("settings: no sound switches to store the sound switch in");
        return;
    }
    switches->SfxOn(sound->value());
}

void BoxSetting::turnMusic() {
    if (!isInit || !music) return;
    if (!switches) {
        engine::log().warn("settings: no sound switches to store the music switch in");
        return;
    }
    switches->MusicOn(music->value());
}

void BoxSetting::turnVibration() {
    if (!isInit || !vibra) return;
    if (!switches) {
        engine::log().warn("settings: no sound switches to store the vibration switch in");
        return;
    }
    switches->Vibration(vibra->value());
}

// Nothing is saved here: each change was already stored when its switch was turned.
void BoxSetting::close() {
    if (UIElement* element = container.get()) element->close();
}

namespace {

// Colours of the dialog's text.
constexpr engine::Color kInk{0.36f, 0.22f, 0.52f, 1.0f};
// kInk colours the row titles and this one the version line; the header's title is given an
// outline but no colour of its own.
constexpr engine::Color kPale{0.55f, 0.47f, 0.62f, 1.0f};

// Creates a child of `parent` carrying one sprite and returns the sprite; callers reach the new
// object through gameObject() to add colliders or children. `at` is local to the parent, so
// whatever hangs on a row moves with it. Panels and frames are passed as sliced, the switch and
// close pictures as simple.
engine::Sprite& addSprite(engine::SceneObject& parent, const char* name, const char* picture,
                          engine::Vec2 at, engine::Vec2 size, int depth, bool sliced) {
    engine::SceneObject* o = parent.createChild(name);
    o->setLocalPosition(engine::Vec3(at));
    auto* sprite = o->addComponent<engine::Sprite>();
    sprite->setSpriteName(picture);
    sprite->setType(sliced ? engine::SpriteType::Sliced : engine::SpriteType::Simple);
    sprite->setSize(size);
    sprite->setDepth(depth);
    return *sprite;
}

// The counterpart of addSprite for text; colour, alignment and weight are left to the caller.
engine::Label& addLabel(engine::SceneObject& parent, const char* name, const std::string& text,
                        engine::Vec2 at, engine::Vec2 size, float fontSize, int depth) {
    engine::SceneObject* o = parent.createChild(name);
    o->setLocalPosition(engine::Vec3(at));
    auto* label = o->addComponent<engine::Label>();
    label->setText(text);
    label->setSize(size);
    label->setFontSize(fontSize);
    label->setDepth(depth);
    return *label;
}

// A row of the dialog: its name on the left and the switch on the right.
OnOffSwitch& addSwitchRow(engine::SceneObject& frame, const char* name, const char* title,
                          float y) {
    engine::Sprite& row = addSprite(frame, name, "UI/Panel", {0, y}, {700, 150}, 2, true);
    engine::Label& label =
        addLabel(row.gameObject(), "Label", title, {-90, 0}, {420, 90}, 56.0f, 3);
    label.setAlignment(engine::TextAlign::Left);
    label.setBold(true);
    label.setColor(kInk);

    // The collider, button and switch all sit on the track's own object, and the switch's target
    // is that same sprite. It starts with the "on" picture, the same one assigned to onSprite
    // below.
    engine::Sprite& track =
        addSprite(row.gameObject(), "Switch", "UI/SwitchOn", {220, 0}, {168, 88}, 3, false);
    engine::SceneObject& object = track.gameObject();
    object.addComponent<engine::BoxCollider>();
    object.addComponent<engine::Button>();
    auto* toggle = object.addComponent<OnOffSwitch>();
    toggle->onSprite = "UI/SwitchOn";
    toggle->offSprite = "UI/SwitchOff";
    toggle->target = &track;
    return *toggle;
}

}  // namespace

// Returns the component on the new root object; the root is still inactive at that point. Passing
// null for `switches` is allowed and selects SoundManagerSwitches.
BoxSetting* buildBoxSetting(engine::SceneObject& parent, std::shared_ptr<SoundSwitches> switches) {
    engine::SceneObject* root = parent.createChild("BoxSetting");
    // Hidden while it is put together: the dialog's hooks first run when it is opened.
    root->setActive(false);
    root->addComponent<engine::Panel>()->setDepth(100);
    auto* element = root->addComponent<UIElement>();
    element->_fadeAnimation = true;
    auto* box = root->addComponent<BoxSetting>();
    box->container = element;
    // Gives the box a store in either case, before any callback is wired that could need it.
    box->switches = switches ? std::move(switches) : std::make_shared<SoundManagerSwitches>();

    // Depths rise from the dimmed screen at 0 through the frame at 1, header and rows at 2 and
    // their contents at 3 to the close button at 4; a new widget has to fit into that order.
    engine::Sprite& dim = addSprite(*root, "Dim", "UI/Panel", {0, 0}, {1080, 1920}, 0, true);
    dim.setColor({0.0f, 0.0f, 0.0f, 0.55f});
    // The dimmed screen takes every touch, so nothing behind the dialog reacts while it is up.
    dim.gameObject().addComponent<engine::BoxCollider>();

    engine::Sprite& frameSprite =
        addSprite(*root, "Frame", "UI/Dialog", {0, 0}, {860, 1000}, 1, true);
    engine::SceneObject& frame = frameSprite.gameObject();
    engine::Sprite& header = addSprite(frame, "Header", "UI/Header", {0, 500}, {620, 150}, 2, true);
    engine::Label& title =
        addLabel(header.gameObject(), "Title", "Settings", {0, 6}, {520, 100}, 64.0f, 3);
    title.setBold(true);
    title.setOutline(4.0f, {0.62f, 0.2f, 0.45f, 1.0f});

    // Rows are 150 high and placed 180 apart (250, 70, -110), which leaves a gap of 30; a fourth
    // row would follow at -290 and come close to the version line at -360.
    OnOffSwitch& soundSwitch = addSwitchRow(frame, "Sound", "Sound", 250);
    OnOffSwitch& musicSwitch = addSwitchRow(frame, "Music", "Music", 70);
    OnOffSwitch& vibraSwitch = addSwitchRow(frame, "Vibration", "Vibration", -110);
    box->sound = &soundSwitch;
    box->music = &musicSwitch;
    box->vibra = &vibraSwitch;
    // The callbacks hold this weak reference instead of the raw pointer, so a widget that outlives
    // the box calls nothing.
    engine::Ref<BoxSetting> self(box);
    soundSwitch.onChange.add([self](bool) {
        if (self) self->turnSound();
    });
    musicSwitch.onChange.add([self](bool) {
        if (self) self->turnMusic();
    });
    vibraSwitch.onChange.add([self](bool) {
        if (self) self->turnVibration();
    });

    engine::Label& version =
        addLabel(frame, "Version", "Version: ", {0, -360}, {600, 60}, 40.0f, 3);
    version.setColor(kPale);
    // onEnable replaces the bare "Version: " through this reference.
    box->labelVersion = &version;

    engine::Sprite& closeSprite =
        addSprite(frame, "Close", "UI/Close", {390, 470}, {112, 112}, 4, false);
    closeSprite.gameObject().addComponent<engine::BoxCollider>();
    auto* closeButton = closeSprite.gameObject().addComponent<engine::Button>();
    closeButton->onClicked.add([self] {
        if (self) self->close();
    });
    return box;
}

}  // namespace Mub
