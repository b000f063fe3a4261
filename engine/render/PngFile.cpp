/*
 * Moves pictures between files and a plain byte vector. Reading hands the whole file to
 * TextureAsset::decode and copies out the result, while writing lends the vector to an SDL surface
 * that SDL_image saves. Exceptions from decoding become an error string, and write reports its
 * failures in the log.
 */
#include "engine/render/PngFile.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <sstream>

#include "engine/log/Log.hpp"
#include "engine/render/TextureAsset.hpp"

namespace engine {

bool PngFile::read(const std::filesystem::path& path, PngFile& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string();
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    try {
        // Decoding finishes before `out` is touched, so a bad picture leaves it as it was.
        auto picture = TextureAsset::decode(std::move(bytes).str(), {}, false);
        out.width = picture->width();
        out.height = picture->height();
        out.rgba = picture->rgba();
    } catch (const std::exception& e) {
        error = path.string() + ": " + e.what();
        return false;
    }
    return true;
}

bool PngFile::write(const std::filesystem::path& path) const {
    // Widening before multiplying keeps large sizes from overflowing int; 2 x 2 pixels need
    // exactly 16 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        log().error("PNG \"{}\" not written: {} bytes do not make {} x {} pixels", path.string(),
                    rgba.size(), width, height);
        return false;
    }
    // The surface borrows `rgba` without copying, and freeing it leaves the vector alone.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba.data()), width, height,
                                           32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        log().error("PNG \"{}\" not written: {}", path.string(), SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) log().error("PNG \"{}\" not written: {}", path.string(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
