#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Reads and writes PNG files of plain RGBA pixels (4 bytes each, straight alpha, top row
// first): screenshots, golden images of the tests, pictures made by tools.
struct PngFile {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    // Reads `path`; returns false and puts the reason in `error` when it is missing or not a
    // picture.
    static bool read(const std::filesystem::path& path, PngFile& out, std::string& error);
    // Writes the pixels to `path`; returns false and logs why when the sizes do not match or
    // the file cannot be written.
    bool write(const std::filesystem::path& path) const;
};

}  // namespace engine
