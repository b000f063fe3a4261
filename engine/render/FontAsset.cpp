#include "engine/render/FontAsset.hpp"

#include <stdexcept>
#include <string_view>

namespace engine {

std::shared_ptr<FontAsset> FontAsset::decode(std::string bytes) {
    // The font library would take nearly anything and fail later when drawing; the file
    // signatures of TrueType, OpenType and collections catch a wrong file at load instead.
    const std::string_view head(bytes.data(), bytes.size() < 4 ? bytes.size() : 4);
    using namespace std::string_view_literals;
    if (head != "\x00\x01\x00\x00"sv && head != "OTTO"sv && head != "true"sv && head != "ttcf"sv) {
        throw std::runtime_error("not a TrueType or OpenType font file");
    }
    return std::make_shared<FontAsset>(std::move(bytes));
}

}  // namespace engine
