#pragma once

// KepaFrameCache switches the picture of its object between frames: a list of picture
// addresses, or names made from a format (`frameNamePrefix`, "{0}" and "{1}" standing for the
// numbers given) and looked up in an atlas when `atlas` is set. The picture goes to the
// object's Sprite (and its button's normal picture), or else to its RawTexture. Components
// are looked up on first use and kept weakly.
//
// Out-of-range frames fall back to the format when there is one and do nothing otherwise.

#include <string>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Button;
class RawTexture;
class Sprite;
}  // namespace engine

namespace KepaEngine::Tools {

class KepaFrameCache : public engine::Component {
  public:
    // Picture addresses, one per frame.
    std::vector<std::string> _frameCache;
    // Sound clips of the frames, kept for the designers; not played here.
    std::vector<std::string> audios;
    engine::Color color = engine::Color::white();
    std::string atlas;
    std::string frameNamePrefix;
    bool isMakerPixelPerFect = false;
    bool disableAudio = false;
    // The frame shown when the component starts (pixel-perfect); below 0 none.
    int intialFrame = -1;
    // The frame shown.
    int _nIndexNow = 0;
    // Where nextIndex stands.
    int currentIndex = 0;

    // Shows frame `index` at the picture's native size.
    void setFrameIndex(int index) { setFrameIndex(index, true); }
    // Shows frame `index`, at the picture's native size when `pixelPerfect`.
    void setFrameIndex(int index, bool pixelPerfect);
    // Shows frame `index` keeping the widget's size.
    void setFrameIndexUnPixelPerfect(int index) { setFrameIndex(index, false); }
    // Shows frame `index` keeping the widget's size (a state's picture).
    void setBehaviorIndex(int index) { setFrameIndex(index, false); }
    // Shows the picture named by the format with the numbers `indexes` (needs a format).
    void setFrameIndex2(const std::vector<int>& indexes);
    // Shows the picture `name` (of the atlas when one is set); a name the atlas lacks is
    // logged and changes nothing.
    void setFrame(const std::string& name);
    // Steps to the next frame, back to the first after the last.
    void nextIndex();
    // Toggles between two frames (only when there are exactly two).
    void OnChangeFrame();

    engine::Color Color() const { return color; }
    // Tints the picture and stores the colour.
    void Color(engine::Color c);

    // Returns `format` with "{0}", "{1}"... replaced by `values`.
    static std::string formatName(const std::string& format, const std::vector<int>& values);

  protected:
    void start() override;

  private:
    void lookUp();

    bool lookedUp_ = false;
    engine::Ref<engine::Sprite> _sprite;
    engine::Ref<engine::RawTexture> _texture;
    engine::Ref<engine::Button> _button;
};

}  // namespace KepaEngine::Tools
