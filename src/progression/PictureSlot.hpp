#pragma once

// PictureSlot puts a catalogue entry's picture on one sprite when its load arrives. List
// entries are rebound while pictures are still loading, so each new load overtakes the one
// before: a picture that arrives after its entry moved on to another record is dropped, and so
// is one whose sprite is gone.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace engine {
class Sprite;
}

namespace Mub {

class BaseItemGame;

class PictureSlot {
  public:
    using Shown = std::function<void(engine::Sprite&)>;

    // Loads `item`'s picture for `state` and shows it on `sprite`, then calls `shown` (may be
    // empty); nothing happens when the load finds no picture or was overtaken.
    void load(const BaseItemGame& item, std::string_view state, engine::Sprite& sprite,
              Shown shown = {});
    // Drops the load on its way, if any.
    void cancel() { ++*generation_; }

  private:
    std::shared_ptr<std::uint64_t> generation_ = std::make_shared<std::uint64_t>(0);
};

}  // namespace Mub
