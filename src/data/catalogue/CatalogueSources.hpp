#pragma once

// Where each loaded thing was written: the file and JSON path of every entry, shop, offer and
// era, and of every localisation term, so checks made after loading can point at the spot.

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Mub {

struct CatalogueLocation {
    std::string file;
    std::string path;
};

struct CatalogueSources {
    // Display name of the index file; the fallback location of everything.
    std::string indexFile;
    std::unordered_map<const void*, CatalogueLocation> where;
    // Every localisation term with where it was written.
    std::vector<std::pair<std::string, CatalogueLocation>> terms;

    // Returns where `thing` was written, or the index file when it is not known.
    CatalogueLocation of(const void* thing) const {
        auto found = where.find(thing);
        if (found != where.end()) return found->second;
        return {indexFile, ""};
    }
};

}  // namespace Mub
