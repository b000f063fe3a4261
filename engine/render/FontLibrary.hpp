#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

struct _TTF_Font;

namespace engine {

class AssetSystem;

// Finds fonts by name and keeps them open at the sizes text is drawn at.
//
// A name is looked up in this order: a manifest entry of kind "font" at that address (loaded
// through the asset system); then one of the families we know by file name, "Quicksand" and
// "DejaVu Sans", searched for in the font folders; then, for any name that found nothing,
// "DejaVu Sans" with one log line; with no DejaVu either, one more line and no font.
//
// The font folders, without asking any font service (the game must start the same on a
// machine that has none): each folder in $MUB_FONT_PATH (colon-separated), then
// $XDG_DATA_HOME/fonts (~/.local/share/fonts), then <dir>/fonts for each dir of
// $XDG_DATA_DIRS (/usr/local/share:/usr/share), each searched through its subfolders for the
// family's file names; Debian's fonts-quicksand and fonts-dejavu-core land under
// /usr/share/fonts/truetype. Tests replace the list with setSearchDirectories.
//
// Owns the font bytes and every open face (one per name, weight, pixel size and outline
// width), and holds the font library open while it lives. Main thread only.
class FontLibrary {
  public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Lets font names be manifest addresses; null looks in the font folders only.
    void setAssets(AssetSystem* assets) { assets_ = assets; }
    // Replaces the font folders (closing faces opened so far and forgetting what was found).
    void setSearchDirectories(std::vector<std::filesystem::path> directories);
    // Returns the default font folders, as described above, in search order.
    static std::vector<std::filesystem::path> defaultSearchDirectories();

    // Returns the face for `name` in `bold` at `pixelSize` with glyphs widened by `outline`
    // pixels (0 for none), opening it on first use; null when no font can be found (logged
    // once per name). Faces live as long as the library.
    _TTF_Font* face(const std::string& name, bool bold, int pixelSize, int outline = 0);
    // Returns the fallback face (DejaVu Sans) the same way, for strings `name`'s face lacks
    // glyphs for.
    _TTF_Font* fallbackFace(bool bold, int pixelSize, int outline = 0);

    // The family that stands in for missing fonts and missing glyphs.
    static constexpr const char* fallbackFamily = "DejaVu Sans";

  private:
    struct Source {
        std::shared_ptr<const std::string> bytes;
        bool synthesiseBold = false;  // no bold file: the library emboldens the regular one
    };

    const Source* resolve(const std::string& name, bool bold);
    const Source* loadFamilyFile(const std::string& name, bool bold);
    std::filesystem::path findFile(const std::string& fileName);
    void closeFaces();

    AssetSystem* assets_ = nullptr;
    std::vector<std::filesystem::path> directories_;
    std::map<std::pair<std::string, bool>, std::unique_ptr<Source>> sources_;  // null: none
    std::map<std::tuple<std::string, bool, int, int>, _TTF_Font*> faces_;
    std::set<std::string> reported_;
};

}  // namespace engine
