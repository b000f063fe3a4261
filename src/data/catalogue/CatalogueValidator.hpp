#pragma once

// The game's own design rules over a loaded catalogue: what must hold beyond types and links
// for the code to work on it (the IDs the code names, pages that form straight chains, eras
// that never leave a zone without a choice, creature shops that price every kind). The loader
// runs them after linking; every break is added to the report with the file and JSON path of
// the entry at fault.

namespace Mub {

class CatalogueReport;
class GameDatabase;
struct CatalogueSources;

// Checks the game's design rules over a loaded, linked catalogue and adds what breaks them.
void checkCatalogueRules(const GameDatabase& database, const CatalogueSources& sources,
                         CatalogueReport& report);
// Checks only that the kinds form one tree below "Mub1", which initialisation walks.
void checkCatalogueTree(const GameDatabase& database, const CatalogueSources& sources,
                        CatalogueReport& report);

}  // namespace Mub
