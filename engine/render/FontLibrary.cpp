/*
 * Turns a font name, weight, pixel size and outline into an open SDL_ttf face, and caches the
 * results. A request to face() goes to resolve(), which looks first among the manifest's font
 * assets and then for a known family's file in the search directories, and the bytes found are
 * opened at the wanted size. Sources are cached by name and weight, faces by all four values, and
 * misses are cached too. Open faces read straight from the source bytes, so faces must be closed
 * before sources are dropped.
 */
#include "engine/render/FontLibrary.hpp"

#include <SDL_ttf.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/assets/AssetManifest.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/FontAsset.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct Family {
    const char* name;
    const char* regular;
    const char* bold;
};

// Quicksand's Regular cut is thin at the small sizes a HUD uses over busy art; Medium keeps
// the same shapes and reads better, so it is our regular weight.
constexpr Family kFamilies[] = {
    {"Quicksand", "Quicksand-Medium.ttf", "Quicksand-Bold.ttf"},
    {"DejaVu Sans", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
};

// The match is exact and case-sensitive, so "quicksand" finds nothing; null means the name is not
// a built-in family.
const Family* findFamily(const std::string& name) {
    for (const auto& family : kFamilies) {
        if (name == family.name) return &family;
    }
    return nullptr;
}

// Splits a colon-separated list and appends `suffix` to each entry: "/usr/local/share:/usr/share"
// with "fonts" gives /usr/local/share/fonts and /usr/share/fonts. Empty entries are skipped, and a
// null `value` adds nothing.
void appendPathList(const char* value, const char* suffix, std::vector<fs::path>& out) {
    if (value == nullptr) return;
    std::stringstream list(value);
    std::string item;
    while (std::getline(list, item, ':')) {
        if (!item.empty()) out.push_back(fs::path(item) / suffix);
    }
}

bool readFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out = std::move(bytes).str();
    return static_cast<bool>(in) || in.eof();
}

}  // namespace

FontLibrary::FontLibrary() : directories_(defaultSearchDirectories()) {
    // Counted by the library itself, so every renderer can hold it open independently.
    if (TTF_Init() != 0) log().error("font library did not start: {}", TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Faces must be closed while the library is still running, so this comes before TTF_Quit().
    closeFaces();
    TTF_Quit();
}

void FontLibrary::closeFaces() {
    // A missing font's entries point at the fallback's face: close each face once.
    std::set<TTF_Font*> open;
    for (auto& [key, font] : faces_) {
        if (font != nullptr) open.insert(font);
    }
    for (TTF_Font* font : open)
        TTF_CloseFont(font);
    faces_.clear();
}

// The order is the search priority: MUB_FONT_PATH, then the user's fonts, then the system's. An
// empty XDG variable counts as unset and gets the default.
std::vector<fs::path> FontLibrary::defaultSearchDirectories() {
    std::vector<fs::path> dirs;
    appendPathList(std::getenv("MUB_FONT_PATH"), "", dirs);
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome) {
        dirs.push_back(fs::path(dataHome) / "fonts");
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dirs.push_back(fs::path(home) / ".local/share/fonts");
    }
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    appendPathList(dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share", "fonts", dirs);
    return dirs;
}

void FontLibrary::setSearchDirectories(std::vector<fs::path> directories) {
    // Open faces point into the bytes that sources_ keeps alive, so they go first. Clearing the
    // caches also forgets earlier misses, so those fonts are searched for again.
    closeFaces();
    sources_.clear();
    reported_.clear();
    directories_ = std::move(directories);
}

// Tries the top of a directory before walking its subfolders, and finishes one directory before
// the next, so a nested match in an earlier directory beats a direct one in a later. Errors go to
// `ec` rather than being thrown, and one during a walk ends that walk. An empty path means not
// found.
fs::path FontLibrary::findFile(const std::string& fileName) {
    for (const auto& dir : directories_) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        if (fs::is_regular_file(dir / fileName, ec)) return dir / fileName;
        for (fs::recursive_directory_iterator
                 it(dir, fs::directory_options::skip_permission_denied, ec),
             end;
             !ec && it != end; it.increment(ec)) {
            if (it->path().filename() == fileName && it->is_regular_file(ec)) return it->path();
        }
    }
    return {};
}

const FontLibrary::Source* FontLibrary::loadFamilyFile(const std::string& name, bool bold) {
    const Family* family = findFamily(name);
    if (family == nullptr) return nullptr;
    bool synthesise = false;
    fs::path path = bold ? findFile(family->bold) : fs::path{};
    // Reached for a regular request and for a bold one whose file is absent. With
    // DejaVuSans-Bold.ttf missing, bold "DejaVu Sans" loads DejaVuSans.ttf and has its weight
    // synthesised.
    if (path.empty()) {
        path = findFile(family->regular);
        synthesise = bold;
    }
    std::string bytes;
    if (path.empty() || !readFile(path, bytes) || bytes.empty()) return nullptr;
    auto source = std::make_unique<Source>();
    source->bytes = std::make_shared<const std::string>(std::move(bytes));
    source->synthesiseBold = synthesise;
    auto& slot = sources_[{name, bold}];
    slot = std::move(source);
    return slot.get();
}

const FontLibrary::Source* FontLibrary::resolve(const std::string& name, bool bold) {
    // A hit may be a remembered miss, in which case this returns null without searching.
    if (auto it = sources_.find({name, bold}); it != sources_.end()) return it->second.get();

    if (assets_ != nullptr) {
        if (const AssetEntry* entry = assets_->manifest().find(name);
            entry != nullptr && entry->kind == "font") {
            AssetResult result = assets_->loadNow(name);
            if (auto font = result.as<FontAsset>()) {
                auto source = std::make_unique<Source>();
                source->bytes = font->bytes();
                // A font asset is a single file with no separate bold cut, so bold is always
                // synthesised for it.
                source->synthesiseBold = bold;
                auto& slot = sources_[{name, bold}];
                slot = std::move(source);
                return slot.get();
            }
        }
    }
    if (const Source* found = loadFamilyFile(name, bold)) return found;

    // Remember the miss so a missing font costs one search and one log line, not one a frame.
    sources_[{name, bold}] = nullptr;
    if (reported_.insert(name).second) {
        if (name != fallbackFamily) {
            log().warn("font \"{}\" not found; drawing its text in {}", name, fallbackFamily);
        } else {
            log().error("no font found (looked for {} in the font folders); text is not drawn",
                        fallbackFamily);
        }
    }
    return nullptr;
}

_TTF_Font* FontLibrary::face(const std::string& name, bool bold, int pixelSize, int outline) {
    if (pixelSize <= 0) return nullptr;
    const auto key = std::make_tuple(name, bold, pixelSize, outline);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;

    const Source* source = resolve(name, bold);
    if (source == nullptr) {
        // Asks again for the fallback family with the same weight, size and outline; the name
        // check stops the recursion when the fallback itself is missing. The result is stored
        // under the requested name too, so the next call returns at the lookup above.
        TTF_Font* fallback =
            name == fallbackFamily ? nullptr : face(fallbackFamily, bold, pixelSize, outline);
        faces_[key] = fallback;
        return fallback;
    }
    // The stream reads the bytes in place without copying them. The 1 passed to TTF_OpenFontRW
    // makes SDL_ttf close the stream along with the font, or at once if opening fails.
    SDL_RWops* rw =
        SDL_RWFromConstMem(source->bytes->data(), static_cast<int>(source->bytes->size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (font == nullptr) {
        // The "#open" suffix keeps this report apart from the not-found one for the same name, and
        // limits it to one line whatever sizes are tried.
        if (reported_.insert(name + "#open").second) {
            log().error("font \"{}\" does not open: {}", name, TTF_GetError());
        }
    } else {
        if (source->synthesiseBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        if (outline > 0) TTF_SetFontOutline(font, outline);
        // Light hinting keeps glyph shapes true to the design at every size while staying sharp.
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    // A failed open is stored as null, so it is not retried for this key.
    faces_[key] = font;
    return font;
}

_TTF_Font* FontLibrary::fallbackFace(bool bold, int pixelSize, int outline) {
    return face(fallbackFamily, bold, pixelSize, outline);
}

}  // namespace engine
