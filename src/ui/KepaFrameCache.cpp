/*
 * Changes the picture on an object's sprite or raw texture by frame number or by name. Numbers
 * inside _frameCache use its entry directly; others are turned into a name by formatName and go
 * through setFrame, which resolves the name in the atlas if one is set. Both routes call lookUp
 * first, so they work before start has run. nextIndex and OnChangeFrame step through the list on
 * top of setFrameIndex, each with its own position field.
 */
#include "ui/KepaFrameCache.hpp"

#include "engine/assets/Asset.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RawTexture.hpp"
#include "engine/ui/Sprite.hpp"
#include "util/ResourceExtension.hpp"

namespace KepaEngine::Tools {

void KepaFrameCache::lookUp() {
    if (lookedUp_) return;
    // Set even if nothing is found, so a component added to the object after the first use is not
    // picked up.
    lookedUp_ = true;
    _sprite = gameObject().getComponent<engine::Sprite>();
    _texture = gameObject().getComponent<engine::RawTexture>();
    _button = gameObject().getComponent<engine::Button>();
}

void KepaFrameCache::start() {
    if (intialFrame >= 0) setFrameIndex(intialFrame, true);
}

// Replaces each "{i}" wherever it occurs: "icon_{0}_{1}" with 3 and 12 gives "icon_3_12".
// Placeholders without a value stay in the text.
std::string KepaFrameCache::formatName(const std::string& format, const std::vector<int>& values) {
    std::string out = format;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string key = "{" + std::to_string(i) + "}";
        const std::string value = std::to_string(values[i]);
        // The search resumes behind the inserted digits, so new text is not matched again: "{{0}}"
        // with 0 ends as "{0}".
        for (std::size_t at = out.find(key); at != std::string::npos;
             at = out.find(key, at + value.size())) {
            out.replace(at, key.size(), value);
        }
    }
    return out;
}

void KepaFrameCache::setFrameIndex(int index, bool pixelPerfect) {
    lookUp();
    // Recorded before the range check, since a number outside the list can still be shown through
    // the format.
    _nIndexNow = index;
    if (index >= 0 && static_cast<std::size_t>(index) < _frameCache.size()) {
        const std::string& frame = _frameCache[static_cast<std::size_t>(index)];
        if (engine::Sprite* sprite = _sprite.get()) {
            sprite->setSpriteName(frame);
            // The button gets the same picture as its normal one, so the two do not disagree.
            if (engine::Button* b = _button.get()) b->setNormalSprite(frame);
            if (pixelPerfect) sprite->makePixelPerfect();
        } else if (engine::RawTexture* texture = _texture.get()) {
            texture->setTextureName(frame);
            if (pixelPerfect) texture->makePixelPerfect();
        }
        return;
    }
    // On this route isMakerPixelPerFect decides the sizing in setFrame, not the pixelPerfect
    // argument.
    if (!frameNamePrefix.empty()) setFrame(formatName(frameNamePrefix, {index}));
}

void KepaFrameCache::setFrameIndex2(const std::vector<int>& indexes) {
    if (frameNamePrefix.empty()) return;
    setFrame(formatName(frameNamePrefix, indexes));
}

void KepaFrameCache::setFrame(const std::string& name) {
    lookUp();
    std::string address = name;
    if (!atlas.empty()) {
        // The lookup comes before any widget is touched, so a missing name leaves the old picture
        // in place.
        const auto member = ResourceExtension::LoadAtlas(atlas, name);
        if (!member) {
            engine::log().warn("frame {} is not in atlas {}", name, atlas);
            return;
        }
        address = member->address();
    }
    if (engine::Sprite* sprite = _sprite.get()) {
        sprite->setSpriteName(address);
        if (engine::Button* b = _button.get()) b->setNormalSprite(address);
    } else if (engine::RawTexture* texture = _texture.get(); texture && atlas.empty()) {
        texture->setTextureName(address);
    }
    if (isMakerPixelPerFect) {
        if (engine::Sprite* sprite = _sprite.get()) {
            sprite->makePixelPerfect();
        } else if (engine::RawTexture* texture = _texture.get()) {
            texture->makePixelPerfect();
        }
    }
}

// Steps before showing: with three frames and currentIndex 0, calls show 1, 2, then 0.
// currentIndex is separate from _nIndexNow, so a direct setFrameIndex does not move this cycle.
void KepaFrameCache::nextIndex() {
    ++currentIndex;
    if (static_cast<std::size_t>(currentIndex) >= _frameCache.size()) currentIndex = 0;
    setFrameIndex(currentIndex, false);
}

void KepaFrameCache::OnChangeFrame() {
    if (_frameCache.size() != 2) return;
    // Any current index other than 0 leads back to frame 0.
    setFrameIndex(_nIndexNow == 0 ? 1 : 0, true);
}

void KepaFrameCache::Color(engine::Color c) {
    lookUp();
    if (engine::Sprite* sprite = _sprite.get()) {
        sprite->setColor(c);
    } else if (engine::RawTexture* texture = _texture.get()) {
        texture->setColor(c);
    }
    // Stored even when there is no widget to tint.
    color = c;
}

}  // namespace KepaEngine::Tools
