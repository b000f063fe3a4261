#pragma once

// Loading the catalogue from its JSON files, and the report of everything wrong with it.
//
// The catalogue folder holds an index, catalogue.json, which lists the files to read
// ("include") and may hold sections itself. Each file is an object of sections: "zones",
// "maps", "creatures", "items", "treeCreature", "shops", "offers", "wheelMainConfig",
// "containerMagicCase", "containerRewardADS", "missions", "settings", "variables",
// "itemADDIfNotExist". Entries name each other by ID; the links are made once every file is
// read. Amounts are text and may use the short form ("1.5K").
//
// Loading never throws and never stops at the first problem: malformed JSON, wrong types,
// unknown fields, broken references and broken design rules are all collected, each with its
// file and JSON path. A catalogue with any issue is not handed out.

#include <filesystem>
#include <memory>
#include <string>

#include "data/catalogue/CatalogueReport.hpp"
#include "data/catalogue/GameDatabase.hpp"

namespace Mub {

struct CatalogueLoadOptions {
    // Localisation file every name term is looked up in; empty means strings/en.json next to
    // the catalogue folder. No term is checked when the file does not exist.
    std::filesystem::path stringsFile;
    // Check the game's own design rules (required IDs, eras, pages, creature shops) besides
    // types and references. Small test catalogues turn this off; the evolution tree is still
    // checked to be a tree, since initialisation walks it.
    bool checkDesignRules = true;
};

struct CatalogueLoadResult {
    // The loaded catalogue, not yet initialised; none when the report is not empty.
    std::unique_ptr<GameDatabase> database;
    CatalogueReport report;
};

// Loads and checks the catalogue in `directory` (its catalogue.json and the files it lists).
CatalogueLoadResult loadCatalogue(const std::filesystem::path& directory,
                                  const CatalogueLoadOptions& options = {});

// Returns the report for the catalogue in `directory`, one issue a line; "" when it is sound.
std::string validateCatalogue(const std::filesystem::path& directory,
                              const CatalogueLoadOptions& options = {});

}  // namespace Mub
