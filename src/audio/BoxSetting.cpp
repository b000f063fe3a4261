/*
 * Keeps three on/off switches of a dialog in step with a SoundSwitches store, in both directions.
 * Enabling the dialog copies the stored values into the switches; a flip comes back through the
 * switch's onChange, which buildBoxSetting ties to the matching turn method, and that method
 * writes the value. isInit guards the loop between the two: while it is false the turn methods
 * return before they store anything. Widgets are held by Ref and tested before use, so a missing
 * one is skipped.
 */
#include "audio/BoxSetting.hpp"

#include <string>
#include <utility>

#include "audio/SoundSwitches.hpp"
#include "core/Version.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "ui/OnOffSwitch.hpp"
#include "ui/UIElement.hpp"
#include "ui/WidgetKit.hpp"

namespace Mub {

using KepaEngine::Tools::OnOffSwitch;
using KepaEngine::Tools::UIElement;

void BoxSetting::onEnable() {
    if (isInit) {
        // isInit is true here, so a notified change would go through the turn methods and be
        // stored again; false keeps this fill silent.
        readSwitches(false);
    } else {
        // isInit stays false until the routine has run, so the switches store nothing before the
        // first fill.
        startRoutine(initAtEndOfFrame());
    }
    if (engine::Label* label = labelVersion.get()) {
        label->setText("Version: " + std::string(versionText()));
    }
}

engine::Routine BoxSetting::initAtEndOfFrame() {
    co_await engine::endOfFrame();
    // Must come before isInit is set: the notifications reach the turn methods, which still return
    // early. In the other order the values just read would be written back.
    readSwitches(true);
    isInit = true;
}

void BoxSetting::readSwitches(bool notify) {
    if (!switches) return;
    if (OnOffSwitch* s = sound.get()) s->set(switches->SfxOn(), notify);
    if (OnOffSwitch* s = music.get()) s->set(switches->MusicOn(), notify);
    if (OnOffSwitch* s = vibra.get()) s->set(switches->Vibration(), notify);
}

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

void BoxSetting::close() {
    if (UIElement* element = container.get()) element->close();
}

namespace {

// A row of the dialog: its name on the left and the switch on the right.
OnOffSwitch& addSwitchRow(engine::SceneObject& frame, const char* name, const char* title,
                          float y) {
    engine::Sprite& row = kit::addSprite(frame, name, "UI/Panel", {0, y}, {700, 150}, 2, true);
    engine::Label& label =
        kit::addLabel(row.gameObject(), "Label", title, {-90, 0}, {420, 90}, 56.0f, 3);
    label.setAlignment(engine::TextAlign::Left);
    label.setBold(true);

    engine::Sprite& track =
        kit::addSprite(row.gameObject(), "Switch", "UI/SwitchOn", {220, 0}, {168, 88}, 3);
    kit::makePressable(track.gameObject(), nullptr);
    auto* toggle = track.gameObject().addComponent<OnOffSwitch>();
    toggle->onSprite = "UI/SwitchOn";
    toggle->offSprite = "UI/SwitchOff";
    toggle->target = &track;
    return *toggle;
}

}  // namespace

BoxSetting* buildBoxSetting(engine::SceneObject& parent, std::shared_ptr<SoundSwitches> switches) {
    kit::DialogFrame d = kit::buildDialogFrame(parent, "BoxSetting", 100, {860, 1000}, "Settings");
    d.title->setFontSize(64.0f);
    auto* box = d.root->addComponent<BoxSetting>();
    box->container = d.element;
    box->switches = switches ? std::move(switches) : std::make_shared<SoundManagerSwitches>();

    engine::SceneObject& frame = *d.frame;
    // Rows are 150 tall and their positions step down by 180 (250, 70, -110), which leaves 30
    // between neighbours.
    OnOffSwitch& soundSwitch = addSwitchRow(frame, "Sound", "Sound", 250);
    OnOffSwitch& musicSwitch = addSwitchRow(frame, "Music", "Music", 70);
    OnOffSwitch& vibraSwitch = addSwitchRow(frame, "Vibration", "Vibration", -110);
    box->sound = &soundSwitch;
    box->music = &musicSwitch;
    box->vibra = &vibraSwitch;
    // The callbacks belong to the switches, not to the box, so they hold a Ref and do nothing once
    // the box is gone.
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

    // Holds only the prefix for now; onEnable sets the whole text.
    engine::Label& version =
        kit::addLabel(frame, "Version", "Version: ", {0, -360}, {600, 60}, 40.0f, 3);
    version.setColor(kit::kPale);
    box->labelVersion = &version;
    return box;
}

}  // namespace Mub
