#pragma once

#include <memory>
#include <string>

#include "engine/assets/Asset.hpp"

namespace engine {

// A font file, kind "font": the TrueType / OpenType bytes, opened by the renderer at each
// size it needs. TextStyle::font names it by its manifest address.
//
// Owns the bytes (shared, because open faces read from them for as long as they live).
class FontAsset : public Asset {
  public:
    explicit FontAsset(std::string bytes)
        : bytes_(std::make_shared<const std::string>(std::move(bytes))) {}

    // Checks `bytes` start like a font file; throws std::runtime_error saying why not.
    static std::shared_ptr<FontAsset> decode(std::string bytes);

    // Returns the file's bytes.
    const std::shared_ptr<const std::string>& bytes() const { return bytes_; }

  private:
    std::shared_ptr<const std::string> bytes_;
};

}  // namespace engine
