/*
 * Loads a catalogue folder into a GameDatabase in two passes and hands it over only when no issue
 * was reported. The first pass parses the index and its included files, creates the entries, and
 * queues each link by name together with the address it must be written to. The second pass,
 * resolve(), looks the names up once all files are read, so entries may refer to others defined
 * later. Localisation terms are checked next, and rules that walk the linked data run only on a
 * report that is still empty. CatalogueSources keeps the place of each object for messages.
 */
#include "data/catalogue/CatalogueLoader.hpp"

#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <unordered_map>

#include "data/catalogue/CatalogueJson.hpp"
#include "data/catalogue/CatalogueSources.hpp"
#include "data/catalogue/CatalogueValidator.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/ItemBoosterObject.hpp"
#include "data/catalogue/ItemMissionObject.hpp"
#include "data/catalogue/ItemPackage.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/catalogue/PackageCreatureObject.hpp"
#include "data/catalogue/ShopDatabase.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "economy/UnitDefineLevelAmount.hpp"

namespace Mub {

namespace fs = std::filesystem;

namespace {

const char* const kIndexFile = "catalogue.json";

// Reads a whole file; false when it cannot be opened.
bool readWholeFile(const fs::path& path, std::string& out) {
    // Binary mode keeps the bytes as stored, so that the parser's byte offsets match the text that
    // lineAndColumn() counts through.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    // An empty file counts as read and leaves `out` empty; the JSON parser then rejects the empty
    // text.
    return static_cast<bool>(in) || in.eof();
}

// Returns "line L, column C" of a byte offset of `text` (both counted from 1).
std::string lineAndColumn(const std::string& text, std::size_t byte) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < text.size() && i + 1 < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Tells whether `text` is a shop price such as "4.99": digits with at most one point.
bool isPriceText(const std::string& text) {
    // Tracked apart from the point so that "" and "." are refused, while ".5" and "5." pass. A
    // sign, a space or a second point ends the check with false.
    bool digit = false;
    bool point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

// Pairs of JSON spelling and enum value. An initializer_list does not own its elements; the tables
// below are declared directly from braces, which keeps their arrays alive as long as the tables,
// and passing one by value copies just the view.
template <class E>
using EnumNames = std::initializer_list<std::pair<const char*, E>>;

// Matches the text exactly, including case, against a short table. On a miss `out` keeps its value
// and the message lists the accepted spellings in table order, so a new table row shows up in the
// message by itself.
template <class E>
bool readEnum(const JsonNode& node, E& out, EnumNames<E> names) {
    std::string text;
    if (!node.read(text)) return false;
    for (const auto& [name, value] : names) {
        if (text == name) {
            out = value;
            return true;
        }
    }
    std::string choices;
    for (const auto& entry : names) {
        if (!choices.empty()) choices += ", ";
        choices += "\"" + std::string(entry.first) + "\"";
    }
    node.error("expected one of " + choices + ", found \"" + text + "\"");
    return false;
}

const EnumNames<CategoryItem> kCategories = {{"NONE", CategoryItem::NONE},
                                             {"COMMON", CategoryItem::COMMON},
                                             {"CREATURE", CategoryItem::CREATURE},
                                             {"PACKAGE_CREATURE", CategoryItem::PACKAGE_CREATURE}};

// Each name stands for one flag; readAttribute() combines several of them, whereas the other
// tables are used to pick a single value.
const EnumNames<AttributeItem> kAttributes = {{"None", AttributeItem::None},
                                              {"RestoreAble", AttributeItem::RestoreAble},
                                              {"Limit", AttributeItem::Limit},
                                              {"LimitLevel", AttributeItem::LimitLevel},
                                              {"Everything", AttributeItem::Everything}};

const EnumNames<TypePayment> kPayments = {{"Normal", TypePayment::Normal},
                                          {"IAP", TypePayment::IAP},
                                          {"WATCH_ADS", TypePayment::WATCH_ADS}};

const EnumNames<AlgrothimPriceItem> kAlgorithms = {
    {"StepConstrainEachLevel", AlgrothimPriceItem::StepConstrainEachLevel},
    {"ConstrainDefineFromeSpecifiedLevel", AlgrothimPriceItem::ConstrainDefineFromeSpecifiedLevel}};

const EnumNames<IncreaseBaseOn> kIncrease = {{"LevelItem", IncreaseBaseOn::LevelItem},
                                             {"CountBoughtItem", IncreaseBaseOn::CountBoughtItem}};

const EnumNames<ConditionType> kConditions = {{"MUB_UNLOCK", ConditionType::MUB_UNLOCK}};

const EnumNames<TypeItem> kWheelKinds = {{"CREATUREDOWN5", TypeItem::CREATUREDOWN5},
                                         {"CREATUREDOWN2", TypeItem::CREATUREDOWN2},
                                         {"GOLD", TypeItem::GOLD},
                                         {"BIG_GOLD", TypeItem::BIG_GOLD},
                                         {"DIAMOND", TypeItem::DIAMOND},
                                         {"SPIN", TypeItem::SPIN}};

// Reads JSON text into catalogue objects and collects every issue on the way.
class CatalogueParser {
  public:
    // Keeps references only: the database, sources and report must outlive the parser.
    CatalogueParser(GameDatabase& database, CatalogueSources& sources, CatalogueReport& report)
        : db_(database), sources_(sources), report_(report) {}

    // Call this once and then resolve() once; until resolve() has run, links between entries are
    // still unset.
    void readDirectory(const fs::path& directory);
    void resolve();

  private:
    // What a reference must point at.
    enum class Target { Item, Creature, PackageCreature, Map };

    // A link by ID waiting for resolve(). It owns copies of its strings because the JSON document
    // and its context are gone by then.
    struct PendingRef {
        std::string id;
        CatalogueLocation where;
        Target target;
        // Hides the pointer type of the slot, so links to creatures, maps and items can share one
        // queue.
        std::function<void(const BaseItemGame*)> assign;
    };

    // Shops are found by name and are not BaseItemGame entries in byID_, so their links wait in a
    // queue of their own.
    struct PendingShopRef {
        std::string name;
        CatalogueLocation where;
        // Written through in resolve(), so the pointed-to member has to stay at this address until
        // then.
        const ShopDatabase** slot;
    };

    // A zone ID used as a key, not as a link: resolve() only checks that the zone exists and
    // writes nothing.
    struct PendingZoneKey {
        std::string zoneID;
        CatalogueLocation where;
    };

    void readFile(const fs::path& path, const std::string& display, bool isIndex,
                  const fs::path& directory);
    void readSections(JsonObjectReader& root, bool isIndex, const fs::path& directory);
    void readIncludes(const JsonNode& node, const fs::path& directory);

    void readZones(const JsonNode& list);
    void readMaps(const JsonNode& list);
    void readCreatures(const JsonNode& list);
    void readItems(const JsonNode& list);
    void readTrees(const JsonNode& list);
    void readShops(const JsonNode& list);
    void readOffers(const JsonNode& node);
    void readWheel(const JsonNode& list);
    void readCases(const JsonNode& list, std::vector<ItemMagicCaseConfig>& out);
    void readMissions(const JsonNode& list);
    void readSettings(const JsonNode& node);
    void readVariables(const JsonNode& list);
    void readStartingItems(const JsonNode& list);

    void readBase(JsonObjectReader& reader, BaseItemGame& entry);
    void readCreatureFields(JsonObjectReader& reader, CreatureItem& creature);
    void readText(const JsonNode& node, KepaEngine::Tools::LocalizedString& out);
    template <class TState>
    void readStates(const JsonNode& node, std::vector<TState>& out);
    void readMachine(const JsonNode& node, MachineDesign& out);
    void readAttribute(const JsonNode& node, AttributeItem& out);
    bool readAmount(const JsonNode& node, std::string& out);
    void readLine(const JsonNode& node, ItemWithQuantity& out);
    void readLines(const JsonNode& node, std::vector<ItemWithQuantity>& out);
    void readPayments(const JsonNode& node, std::vector<PaymentWay>& out);
    void readOffer(const JsonNode& node, ShopItemInfo& offer);
    void readAssetAddress(const JsonNode& node, engine::AssetReference& out);
    template <class TLevel, class ReadUnit>
    void readLevel(const JsonNode& node, TLevel& level, ReadUnit readUnit);
    template <class T>
    void readPair(const JsonNode& node, T& out);

    // Lists an entry under its ID, reporting an ID given twice.
    void own(BaseItemGame* entry, const JsonNode& node);
    // Records the place under the object's address, so call it once the object is where it will
    // stay. A later call for the same address replaces the earlier place.
    void remember(const void* thing, const JsonNode& node) {
        sources_.where[thing] = {node.context().file, node.path()};
    }

    template <class T>
    void refer(const JsonNode& node, const T*& slot, Target target);
    void referShop(const JsonNode& node, const ShopDatabase*& slot);
    template <class T>
    void referList(const JsonNode& node, std::vector<const T*>& out, Target target);

    GameDatabase& db_;
    CatalogueSources& sources_;
    CatalogueReport& report_;
    // Names of the included files taken so far, used to refuse a second inclusion.
    std::vector<std::string> readFiles_;
    // Entries from all files that carry an ID, whatever their kind; on a duplicate the first entry
    // keeps the ID.
    std::unordered_map<std::string, BaseItemGame*> byID_;
    std::vector<PendingRef> refs_;
    std::vector<PendingShopRef> shopRefs_;
    std::vector<PendingZoneKey> zoneKeys_;
    // Held back until resolve(), which appends them to CreatureCollection after the plain
    // creatures of all files.
    std::vector<const CreatureItem*> packageCreatures_;
    // Packages that need the coin item, which may not have been read yet when the package is.
    std::vector<ItemPackageGold*> goldPackages_;
    // Settings and offers fill fixed members instead of growing a list, so a second section would
    // overwrite the first; these two flags span all files to catch that.
    bool settingsSeen_ = false;
    bool offersSeen_ = false;
};

void CatalogueParser::readDirectory(const fs::path& directory) {
    const std::string display = (directory / kIndexFile).generic_string();
    sources_.indexFile = display;
    readFile(directory / kIndexFile, display, true, directory);
}

// Parses one file and feeds its sections to the database. A file that cannot be opened or parsed
// gives one issue and returns, so the remaining files are still read and reported in the same run.
void CatalogueParser::readFile(const fs::path& path, const std::string& display, bool isIndex,
                               const fs::path& directory) {
    std::string text;
    if (!readWholeFile(path, text)) {
        report_.add(display, "", "cannot read the file");
        return;
    }
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        std::string what = error.what();
        // The library's message repeats its own position prefix; keep the explanation.
        const std::size_t cut = what.find(": ");
        const std::size_t second = cut == std::string::npos ? cut : what.find(": ", cut + 2);
        if (second != std::string::npos) what = what.substr(second + 2);
        report_.add(display, "",
                    "malformed JSON at " + lineAndColumn(text, error.byte) + ": " + what);
        return;
    }
    // Nodes point at the context only while this file is read; what outlives the file
    // (pending links, locations) keeps copies of the file name and path.
    JsonFileContext context{display, &report_};
    // The empty path is the JSON pointer of the whole document; childPath() builds on it, so the
    // first map becomes "/maps/0".
    JsonNode node(&context, &root, "");
    JsonObjectReader reader(node);
    // When the top level is not an object, the reader has reported it and no section is tried.
    if (reader.valid()) readSections(reader, isIndex, directory);
}

// Reads the files named by the index, in list order. A bad name is reported and skipped without
// stopping the rest. Files read from here get isIndex false, so an "include" of their own is not
// followed and comes out as an unknown field.
void CatalogueParser::readIncludes(const JsonNode& node, const fs::path& directory) {
    if (!node.expectArray()) return;
    for (std::size_t i = 0; i < node.size(); ++i) {
        JsonNode element = node.element(i);
        std::string name;
        if (!element.read(name)) continue;
        // Included files sit next to the index: a name that leaves the folder is refused.
        if (name.empty() || name.find('/') != std::string::npos ||
            name.find('\\') != std::string::npos || name == "." || name == ".." ||
            name == kIndexFile) {
            element.error("not a file of the catalogue folder: \"" + name + "\"");
            continue;
        }
        // Compares plain file names, which is enough because names with a folder part were refused
        // above.
        bool seen = false;
        for (const std::string& done : readFiles_)
            seen = seen || done == name;
        if (seen) {
            element.error("file included twice: \"" + name + "\"");
            continue;
        }
        // Listed before it is read, so a file that fails to load still counts as included and a
        // second mention is reported as a repeat.
        readFiles_.push_back(name);
        readFile(directory / name, (directory / name).generic_string(), false, directory);
    }
}

// Dispatches the top-level fields. An absent section arrives as an absent node, and the readers
// return on it at once. Links are resolved after all files, so the order of the calls does not
// decide what an entry may refer to, but it does decide the order in which issues are listed.
void CatalogueParser::readSections(JsonObjectReader& root, bool isIndex,
                                   const fs::path& directory) {
    // Included files come before the index's own sections, so their entries precede those of the
    // index in the shared collections.
    if (isIndex) {
        JsonNode include = root.field("include");
        if (include.exists()) readIncludes(include, directory);
    }
    readZones(root.field("zones"));
    readMaps(root.field("maps"));
    readCreatures(root.field("creatures"));
    readItems(root.field("items"));
    readTrees(root.field("treeCreature"));
    readShops(root.field("shops"));
    readOffers(root.field("offers"));
    readWheel(root.field("wheelMainConfig"));
    readCases(root.field("containerMagicCase"), db_.containerMagicCase);
    readCases(root.field("containerRewardADS"), db_.containerRewardADS);
    readMissions(root.field("missions"));
    readSettings(root.field("settings"));
    readVariables(root.field("variables"));
    readStartingItems(root.field("itemADDIfNotExist"));
    // Allows a free remark at the top of a file. Objects further down whose reader runs finish()
    // get no such exception.
    root.ignore("comment");
    root.finish();
}

// Call after readBase(), which fills itemID. The place is remembered first so that even an entry
// without an ID can be located in later messages.
void CatalogueParser::own(BaseItemGame* entry, const JsonNode& node) {
    remember(entry, node);
    // A missing or empty ID was already reported by readBase(); registering it would make two such
    // entries look like duplicates.
    if (entry->itemID.empty()) return;
    // emplace() leaves an existing entry alone, so with two entries "A" links go to the first and
    // the second is reported along with the place of the first.
    auto [found, added] = byID_.emplace(entry->itemID, entry);
    if (!added) {
        // The place of the entry that holds the ID, so that the message names both ends of the
        // clash.
        const CatalogueLocation first = sources_.of(found->second);
        node.error("duplicate ID \"" + entry->itemID + "\" (first given in " + first.file + " at " +
                   first.path + ")");
    }
}

// Accepts two forms: "Gold" is literal text, while {"normalString": "item/gold", "isLocalized":
// true} names a term. An absent field leaves the default text. Null is neither form and is
// reported as not being an object.
void CatalogueParser::readText(const JsonNode& node, KepaEngine::Tools::LocalizedString& out) {
    if (!node.exists()) return;
    if (node.json().is_string()) {
        // A plain string is shown as written; terms are written {"normalString", "isLocalized"}.
        node.read(out.normalString);
        out.isLocalized = false;
    } else {
        JsonObjectReader reader(node);
        if (!reader.valid()) return;
        reader.required("normalString", out.normalString);
        reader.optional("isLocalized", out.isLocalized);
        reader.finish();
    }
    // Terms are only collected here with their place; checkTerms() compares them with the strings
    // file after all reading is done.
    if (out.isLocalized && !out.normalString.empty()) {
        sources_.terms.push_back({out.normalString, {node.context().file, node.path()}});
    }
}

// Null is accepted as "no asset" and, like an absent field, leaves the reference unchanged.
void CatalogueParser::readAssetAddress(const JsonNode& node, engine::AssetReference& out) {
    if (!node.exists() || node.json().is_null()) return;
    std::string address;
    if (node.read(address)) out.setAddress(address);
}

template <class TState>
void CatalogueParser::readStates(const JsonNode& node, std::vector<TState>& out) {
    if (!node.exists()) return;
    if (!node.expectArray()) return;
    // Starts from fresh default states, one per element, so positions match the JSON list; an
    // element that is not an object keeps its default.
    out.assign(node.size(), TState{});
    for (std::size_t i = 0; i < node.size(); ++i) {
        JsonObjectReader reader(node.element(i));
        if (!reader.valid()) continue;
        reader.optional("State", out[i].State);
        readAssetAddress(reader.field("Icon"), out[i].Icon);
        JsonNode size = reader.field("size");
        if (size.exists()) {
            // No valid() test is needed: on a value that is not an object the constructor reports
            // it, the reads below find nothing and finish() returns at once.
            JsonObjectReader extent(size);
            extent.optional("x", out[i].size.x);
            extent.optional("y", out[i].size.y);
            extent.finish();
        }
        reader.finish();
    }
}

// Takes "kind" out and stores the rest of the object as raw JSON. finish() is left out on purpose,
// since it would report all those other fields as unknown. Without a "kind" the design stays
// unchanged.
void CatalogueParser::readMachine(const JsonNode& node, MachineDesign& out) {
    if (!node.exists() || node.json().is_null()) return;
    // The other fields belong to the module's own kind: they are kept, not checked here.
    JsonObjectReader reader(node);
    if (!reader.valid()) return;
    const JsonNode kind = reader.required("kind");
    if (!kind.exists()) return;
    kind.read(out.kind);
    // Copied in full, "kind" included, and the key is then erased from the copy; the parsed
    // document itself is const here.
    out.fields = node.json();
    out.fields.erase("kind");
}

// Combines a list of names into one flag set: ["RestoreAble", "Limit"] gives RestoreAble | Limit.
// An unknown name is reported and adds nothing. An absent field keeps the entry's default, whereas
// an empty list replaces it with None.
void CatalogueParser::readAttribute(const JsonNode& node, AttributeItem& out) {
    if (!node.exists()) return;
    if (!node.expectArray()) return;
    AttributeItem flags = AttributeItem::None;
    for (std::size_t i = 0; i < node.size(); ++i) {
        AttributeItem flag = AttributeItem::None;
        if (readEnum(node.element(i), flag, kAttributes)) flags = flags | flag;
    }
    out = flags;
}

// Uses parseAmountText() as a check only and keeps the text as written. Amounts must be JSON
// strings, so "100" can pass but the bare number 100 is a type error. On failure `out` keeps its
// old value.
bool CatalogueParser::readAmount(const JsonNode& node, std::string& out) {
    std::string text;
    if (!node.read(text)) return false;
    if (!parseAmountText(text).has_value()) {
        node.error("not an amount: \"" + text + "\"");
        return false;
    }
    out = text;
    return true;
}

// Queues a link instead of making it, since the target may be in a section or file not read yet.
// The closure keeps the address of `slot`, so a vector has to have its size before links to its
// elements are queued. `target` says what resolve() demands of the entry; the dynamic_cast then
// converts it to the slot's type.
template <class T>
void CatalogueParser::refer(const JsonNode& node, const T*& slot, Target target) {
    if (!node.exists()) return;
    std::string id;
    if (!node.read(id)) return;
    const T** where = &slot;
    refs_.push_back(
        {id, {node.context().file, node.path()}, target, [where](const BaseItemGame* entry) {
             *where = dynamic_cast<const T*>(entry);
         }});
}

template <class T>
void CatalogueParser::referList(const JsonNode& node, std::vector<const T*>& out, Target target) {
    if (!node.exists()) return;
    if (!node.expectArray()) return;
    // All slots are created before the first address is taken, because growth in the loop could
    // move them. They start as null and keep the order of the JSON list.
    out.assign(node.size(), nullptr);
    for (std::size_t i = 0; i < node.size(); ++i)
        refer(node.element(i), out[i], target);
}

// Counterpart of refer() for shops, resolved by name after all files are read.
void CatalogueParser::referShop(const JsonNode& node, const ShopDatabase*& slot) {
    if (!node.exists()) return;
    std::string name;
    if (!node.read(name)) return;
    shopRefs_.push_back({name, {node.context().file, node.path()}, &slot});
}

// Reads a value that depends on the level, with `readUnit` supplying the way to read one unit. The
// bare value 5 sets startUnit to 5. The object {"startUnit": 5, "unitDefines": [{"levelRequire":
// 10, "unit": 20}]} also fills one table row with 10 and 20. Fields left out keep the defaults of
// `level`.
template <class TLevel, class ReadUnit>
void CatalogueParser::readLevel(const JsonNode& node, TLevel& level, ReadUnit readUnit) {
    if (!node.exists()) return;
    // The object form is recognised by type alone, so this works for units written as a number or
    // an array but could not tell apart a unit that is itself an object.
    if (!node.json().is_object()) {
        // A bare value is a constant: the start value at every level.
        readUnit(node, level.startUnit);
        return;
    }
    JsonObjectReader reader(node);
    JsonNode start = reader.field("startUnit");
    if (start.exists()) readUnit(start, level.startUnit);
    JsonNode algorithm = reader.field("algrothimTypeUpgrade");
    if (algorithm.exists()) readEnum(algorithm, level.algrothimTypeUpgrade, kAlgorithms);
    JsonNode step = reader.field("stepUnit");
    if (step.exists()) readUnit(step, level.stepUnit);
    reader.optional("isSpecifiedUnit", level.isSpecifiedUnit);
    JsonNode table = reader.field("unitDefines");
    if (table.exists() && table.expectArray()) {
        // Sized before the rows are read: for payment ways, readUnit queues addresses inside these
        // rows, and growing the table later would move them. A row that is not an object stays in
        // place with default values.
        level.unitDefines.resize(table.size());
        for (std::size_t i = 0; i < table.size(); ++i) {
            JsonObjectReader row(table.element(i));
            if (!row.valid()) continue;
            row.required("levelRequire", level.unitDefines[i].levelRequire);
            JsonNode unit = row.required("unit");
            if (unit.exists()) {
                readUnit(unit, level.unitDefines[i].unit);
            }
            row.finish();
        }
    }
    reader.finish();
}

// Demands exactly two elements, so [3] is reported and leaves `out` alone. The two are read
// independently: [1, "b"] sets x to 1 and reports y.
template <class T>
void CatalogueParser::readPair(const JsonNode& node, T& out) {
    if (!node.exists()) return;
    if (!node.expectArray()) return;
    if (node.size() != 2) {
        node.error("expected two integers [x, y]");
        return;
    }
    node.element(0).read(out.x);
    node.element(1).read(out.y);
}

// Reads one line of item, payment type and quantity. The payment type is taken before the quantity
// because it decides how the quantity is checked, whatever the order of the fields in the JSON.
void CatalogueParser::readLine(const JsonNode& node, ItemWithQuantity& out) {
    JsonObjectReader reader(node);
    if (!reader.valid()) return;
    JsonNode item = reader.required("item");
    if (item.exists()) {
        refer(item, out.item, Target::Item);
    }
    JsonNode payment = reader.field("typePayment");
    // An unknown name leaves typePayment at its previous value, and the quantity below is then
    // judged by that value.
    if (payment.exists()) readEnum(payment, out.typePayment, kPayments);
    JsonNode quantity = reader.field("quantity");
    if (quantity.exists()) {
        if (out.typePayment == TypePayment::IAP) {
            // A store product's line holds its price as shown ("0.99"), not an amount.
            std::string price;
            if (quantity.read(price)) {
                if (isPriceText(price)) {
                    out.quantity = price;
                } else {
                    quantity.error("not a price: \"" + price + "\"");
                }
            }
        } else {
            readAmount(quantity, out.quantity);
        }
    }
    reader.finish();
}

void CatalogueParser::readLines(const JsonNode& node, std::vector<ItemWithQuantity>& out) {
    if (!node.exists()) return;
    if (!node.expectArray()) return;
    // One resize before the loop, since readLine() queues the address of each line's item pointer.
    out.resize(node.size());
    for (std::size_t i = 0; i < node.size(); ++i)
        readLine(node.element(i), out[i]);
}

// Serves as the `readUnit` of readLevel() for offers. expectArray() already answers false for an
// absent node, so no separate test is needed.
void CatalogueParser::readPayments(const JsonNode& node, std::vector<PaymentWay>& out) {
    if (!node.expectArray()) return;
    out.resize(node.size());
    for (std::size_t i = 0; i < node.size(); ++i) {
        JsonObjectReader reader(node.element(i));
        if (!reader.valid()) continue;
        reader.optional("groupID", out[i].groupID);
        readLines(reader.field("exchangeItems"), out[i].exchangeItems);
        reader.finish();
    }
}

// Reads the fields shared by all entry kinds. It runs neither finish() nor own(): the caller still
// has its own fields to read through the same reader, and finishing here would report them as
// unknown.
void CatalogueParser::readBase(JsonObjectReader& reader, BaseItemGame& entry) {
    // required() returns true only when a string was read, so a missing ID and an empty one each
    // give a single, distinct issue.
    if (reader.required("itemID", entry.itemID) && entry.itemID.empty()) {
        reader.node().error("empty \"itemID\"");
    }
    readText(reader.field("displayNameItem"), entry.displayNameItem);
    readText(reader.field("descriptionItem"), entry.descriptionItem);
    reader.optional("variantItem", entry.variantItem);
    reader.optional("variantLevel", entry.variantLevel);
    reader.optional("defaultLevel", entry.defaultLevel);
    JsonNode category = reader.field("categoryItem");
    // Without a valid category the entry keeps what it had, which lets a caller set its default
    // before calling readBase().
    if (category.exists()) readEnum(category, entry.categoryItem, kCategories);
    readAttribute(reader.field("attribute"), entry.attribute);
    readStates(reader.field("icons"), entry.icons);
    readStates(reader.field("model"), entry.model);
    // Adapters from JsonNode::read() to the readUnit shape; read() has already reported a wrong
    // type, so the result can be dropped.
    auto readInt = [](const JsonNode& unit, std::int32_t& value) { unit.read(value); };
    auto readFloat = [](const JsonNode& unit, float& value) { unit.read(value); };
    readLevel(reader.field("limitInInventory"), entry.limitInInventory, readInt);
    readLevel(reader.field("timeToRestore"), entry.timeToRestore, readFloat);
    readLevel(reader.field("quantityRestore"), entry.quantityRestore, readInt);
    readMachine(reader.field("machine"), entry.machineDesign);
    reader.optional("score", entry.score);
    reader.optional("limitLevel", entry.limitLevel);
    // Must be an object, but its keys are free and are not checked here.
    JsonNode blackBoard = reader.field("blackBoardVariable");
    if (blackBoard.exists() && blackBoard.expectObject())
        entry.blackBoardVariable = blackBoard.json();
}

// Fields shared by plain creatures and package creatures, read after readBase() and before
// finish() on the same reader.
void CatalogueParser::readCreatureFields(JsonObjectReader& reader, CreatureItem& creature) {
    referList(reader.field("creatureChilds"), creature.creatureChilds, Target::Creature);
    JsonNode gold = reader.field("goldAFKReward");
    if (gold.exists() && gold.expectObject()) {
        // The keys are zone IDs, not fixed field names, so the object is walked directly; a
        // JsonObjectReader would report them as unknown. The node is built by hand to give each
        // amount its own path in messages.
        for (auto it = gold.json().begin(); it != gold.json().end(); ++it) {
            JsonNode value(&gold.context(), &it.value(), childPath(gold.path(), it.key()));
            std::string amount;
            if (readAmount(value, amount)) creature.goldAFKReward[it.key()] = amount;
            // Queued even when the amount was bad, so a wrong amount and an unknown zone show up
            // in the same run.
            zoneKeys_.push_back({it.key(), {value.context().file, value.path()}});
        }
    }
}

// Sets the pattern that the other entry readers follow: create the object, read the base fields,
// read the special ones, call finish(), then own(), then add to the collection. A list element
// that is not an object creates no entry.
void CatalogueParser::readZones(const JsonNode& list) {
    if (!list.exists() || !list.expectArray()) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonNode node = list.element(i);
        JsonObjectReader reader(node);
        if (!reader.valid()) continue;
        // The entry goes to the database before it is read and is used through the returned
        // pointer from then on, so queued links can point into it.
        ZoneObject* zone = db_.adopt(std::make_unique<ZoneObject>());
        readBase(reader, *zone);
        JsonNode packages = reader.field("packages");
        if (packages.exists() && packages.expectArray()) {
            // Sized up front because the loop queues the address of each package pointer.
            zone->packages.resize(packages.size());
            for (std::size_t p = 0; p < packages.size(); ++p) {
                JsonObjectReader entry(packages.element(p));
                if (!entry.valid()) continue;
                entry.required("id", zone->packages[p].id);
                JsonNode package = entry.required("package");
                if (package.exists()) {
                    refer(package, zone->packages[p].package, Target::PackageCreature);
                }
                entry.finish();
            }
        }
        refer(reader.field("coinBank"), zone->coinBank, Target::Item);
        referShop(reader.field("shopCreature"), zone->shopCreature);
        JsonNode money = reader.field("moneyToUnlock");
        if (money.exists()) readAmount(money, zone->moneyToUnlock);
        reader.optional("factorTap", zone->factorTap);
        reader.finish();
        own(zone, node);
        // Added even when the ID is a duplicate; the reported issue already keeps the database
        // from being returned.
        db_.ZoneCollection.push_back(zone);
    }
}

// Maps go to byID_ and MapCollection but not to the inventory collection, so a link that asks for
// an item cannot end at a map.
void CatalogueParser::readMaps(const JsonNode& list) {
    if (!list.exists() || !list.expectArray()) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonNode node = list.element(i);
        JsonObjectReader reader(node);
        if (!reader.valid()) continue;
        MapObject* map = db_.adopt(std::make_unique<MapObject>());
        readBase(reader, *map);
        referList(reader.field("childCreatures"), map->childCreatures, Target::Creature);
        reader.optional("limitSlot", map->limitSlot);
        reader.finish();
        own(map, node);
        db_.MapCollection.push_back(map);
    }
}

void CatalogueParser::readCreatures(const JsonNode& list) {
    if (!list.exists() || !list.expectArray()) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonNode node = list.element(i);
        JsonObjectReader reader(node);
        if (!reader.valid()) continue;
        CreatureItem* creature = db_.adopt(std::make_unique<CreatureItem>());
        readBase(reader, *creature);
        readCreatureFields(reader, *creature);
        reader.finish();
        own(creature, node);
        db_.CreatureCollection.push_back(creature);
        // Creatures are listed as inventory entries too, which is what lets a link that asks for
        // an item, such as "itemSell", name one.
        db_.ItemInventoryCollection.push_back(creature);
    }
}

// Chooses the class to create from the "kind" field, reads the base fields and then those of that
// class. All kinds meet again at the end for finish(), own() and the inventory collection, so a
// new branch has to set `entry`.
void CatalogueParser::readItems(const JsonNode& list) {
    if (!list.exists() || !list.expectArray()) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonNode node = list.element(i);
        JsonObjectReader reader(node);
        if (!reader.valid()) continue;
        // Used when the field is absent. A "kind" of the wrong type is reported and the element is
        // then read as a plain item.
        std::string kind = "Item";
        reader.optional("kind", kind);
        BaseItemGame* entry = nullptr;
        // Generic because the package classes are passed as their own types; called after
        // readBase() in the four branches that use it.
        auto readPackageFlag = [&reader](auto& package) {
            reader.optional("extraWhenClaimed", package.extraWhenClaimed);
        };
        if (kind == "Item") {
            entry = db_.adopt(std::make_unique<BaseItemGame>());
            // Set before readBase() so that a "categoryItem" in the JSON still takes precedence.
            entry->categoryItem = CategoryItem::COMMON;
            readBase(reader, *entry);
        } else if (kind == "ItemPackageSimple") {
            auto* package = db_.adopt(std::make_unique<ItemPackageSimple>());
            readBase(reader, *package);
            readPackageFlag(*package);
            readLines(reader.field("items"), package->item.items);
            entry = package;
        } else if (kind == "PackageRamdom") {
            auto* package = db_.adopt(std::make_unique<PackageRamdom>());
            readBase(reader, *package);
            readPackageFlag(*package);
            // Random packages have lines with a range, quantityFrom to quantityTo, instead of one
            // quantity and a payment type, so readLines() does not fit here. The lines are sized
            // before links to them are queued.
            JsonNode lines = reader.field("items");
            if (lines.exists() && lines.expectArray()) {
                package->item.items.resize(lines.size());
                for (std::size_t l = 0; l < lines.size(); ++l) {
                    JsonObjectReader line(lines.element(l));
                    if (!line.valid()) continue;
                    ItemWithQuantityRamdom& target = package->item.items[l];
                    JsonNode item = line.required("item");
                    if (item.exists()) {
                        refer(item, target.item, Target::Item);
                    }
                    JsonNode from = line.field("quantityFrom");
                    if (from.exists()) readAmount(from, target.quantityFrom);
                    JsonNode to = line.field("quantityTo");
                    if (to.exists()) readAmount(to, target.quantityTo);
                    line.finish();
                }
            }
            entry = package;
        } else if (kind == "ItemPackageGold") {
            auto* package = db_.adopt(std::make_unique<ItemPackageGold>());
            readBase(reader, *package);
            readPackageFlag(*package);
            reader.optional("isRandom", package->item.isRandom);
            reader.optional("secAFK", package->item.secAFK);
            readPair(reader.field("secAFKRandom"), package->item.secAFKRandom);
            // The coin is not named in the JSON; resolve() fills it in once all items are known.
            goldPackages_.push_back(package);
            entry = package;
        } else if (kind == "PackRandomCreature") {
            auto* package = db_.adopt(std::make_unique<PackRandomCreature>());
            readBase(reader, *package);
            readPackageFlag(*package);
            readPair(reader.field("indexRamdom"), package->item.indexRamdom);
            entry = package;
        } else if (kind == "PackageCreatureObject") {
            auto* package = db_.adopt(std::make_unique<PackageCreatureObject>());
            // Package creatures are creatures with extra fields, so they share this reader, but
            // their links to other creatures still have to name plain ones.
            readBase(reader, *package);
            readCreatureFields(reader, *package);
            refer(reader.field("parentMap"), package->parentMap, Target::Map);
            referList(reader.field("creatureExtra"), package->creatureExtra, Target::Creature);
            packageCreatures_.push_back(package);
            entry = package;
        } else if (kind == "ItemBoosterObject" || kind == "ItemUpgradeObject") {
            // Both kinds fill the same fields, so the object is created by kind and then handled
            // through the booster type.
            std::unique_ptr<ItemBoosterObject> made;
            if (kind == "ItemBoosterObject") {
                made = std::make_unique<ItemBoosterObject>();
            } else {
                made = std::make_unique<ItemUpgradeObject>();
            }
            auto* booster = db_.adopt(std::move(made));
            readBase(reader, *booster);
            reader.optional("boosterID", booster->boosterID);
            JsonNode board = reader.field("blackBoard");
            if (board.exists() && board.expectObject()) booster->blackBoard = board.json();
            entry = booster;
        } else {
            // Asks for the field again just to get its path. No entry is created, so links to this
            // element's ID will be reported as unknown too.
            reader.field("kind").error("unknown item kind \"" + kind + "\"");
            reader.finish();
            continue;
        }
        reader.finish();
        own(entry, node);
        db_.ItemInventoryCollection.push_back(entry);
    }
}

void CatalogueParser::readTrees(const JsonNode& list) {
    if (!list.exists() || !list.expectArray()) return;
    // Sized before any link is taken, so the links stay valid.
    const std::size_t first = db_.treeCreature.size();
    db_.treeCreature.resize(first + list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonNode node = list.element(i);
        CreatureCollectionTree& tree = db_.treeCreature[first + i];
        JsonObjectReader reader(node);
        if (!reader.valid()) continue;
        JsonNode leader = reader.required("creatureLeader");
        // Without a leader the missing field has been reported and no link is queued; the same
        // goes for the map below.
        if (leader.exists()) {
            refer(leader, tree.creatureLeader, Target::Creature);
        }
        JsonNode map = reader.required("map");
        if (map.exists()) {
            refer(map, tree.map, Target::Map);
        }
        readText(reader.field("className"), tree.className);
        reader.optional("amountCreature", tree.amountCreature);
        readAssetAddress(reader.field("mixingEffect"), tree.mixingEffect);
        reader.finish();
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        remember(&db_.treeCreature[first + i], list.element(i));
    }
}

// Reads one offer, either from a shop's list or from one of the fixed offers. The address of
// `offer` is remembered and links are queued into it, so it must already be at its final place.
void CatalogueParser::readOffer(const JsonNode& node, ShopItemInfo& offer) {
    JsonObjectReader reader(node);
    if (!reader.valid()) return;
    remember(&offer, node);
    reader.optional("isVisibleItem", offer.isVisibleItem);
    JsonNode condition = reader.field("conditionShow");
    if (condition.exists()) {
        // A condition of the wrong type is reported by this reader, and the rest of the offer is
        // still read.
        JsonObjectReader check(condition);
        if (check.valid()) {
            JsonNode type = check.field("typeCondition");
            if (type.exists()) readEnum(type, offer.conditionShow.typeCondition, kConditions);
            check.optional("goalMub", offer.conditionShow.goalMub);
            check.optional("forAllZone", offer.conditionShow.forAllZone);
            check.finish();
        }
    }
    reader.optional("limitUpgrade", offer.limitUpgrade);
    JsonNode sold = reader.required("itemSell");
    if (sold.exists()) {
        refer(sold, offer.itemSell, Target::Item);
    }
    JsonNode increase = reader.field("typeIncrease");
    if (increase.exists()) readEnum(increase, offer.typeIncrease, kIncrease);
    // An array here is the bare form: the same ways at every level. An object holds such arrays
    // under "startUnit", "stepUnit" and the "unit" of its table rows.
    readLevel(
        reader.field("paymentWays"), offer.paymentWays,
        [this](const JsonNode& unit, std::vector<PaymentWay>& ways) { readPayments(unit, ways); });
    reader.finish();
}

void CatalogueParser::readShops(const JsonNode& list) {
    if (!list.exists() || !list.expectArray()) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonNode node = list.element(i);
        JsonObjectReader reader(node);
        if (!reader.valid()) continue;
        ShopDatabase* shop = db_.adoptShop(std::make_unique<ShopDatabase>());
        remember(shop, node);
        if (reader.required("nameShop", shop->nameShop)) {
            // Looked up before this shop is added to ShopCollection at the end of the loop body. A
            // duplicate is reported but still read, so that problems in its offers are found in
            // the same run.
            if (db_.getShop(shop->nameShop) != nullptr) {
                reader.field("nameShop").error("duplicate shop name \"" + shop->nameShop + "\"");
            }
        }
        JsonNode offers = reader.field("items");
        if (offers.exists() && offers.expectArray()) {
            // readOffer() stores addresses inside these elements, so the list gets its full size
            // first.
            shop->items.resize(offers.size());
            for (std::size_t o = 0; o < offers.size(); ++o)
                readOffer(offers.element(o), shop->items[o]);
        }
        reader.finish();
        db_.ShopCollection.push_back(shop);
    }
}

// Fills three fixed offers, each optional. Lists such as zones may be spread over several files,
// but this section may appear once in the whole catalogue.
void CatalogueParser::readOffers(const JsonNode& node) {
    if (!node.exists()) return;
    if (offersSeen_) {
        node.error("section \"offers\" given twice");
        return;
    }
    // Set before the type check, so a first section that is not an object still counts as given.
    offersSeen_ = true;
    JsonObjectReader reader(node);
    if (!reader.valid()) return;
    JsonNode first = reader.field("packageMultiplyBonus1");
    if (first.exists()) readOffer(first, db_.packageMultiplyBonus1);
    JsonNode second = reader.field("packageMultiplyBonus2");
    if (second.exists()) readOffer(second, db_.packageMultiplyBonus2);
    JsonNode kit = reader.field("startedKit");
    if (kit.exists()) readOffer(kit, db_.startedKit);
    reader.finish();
}

void CatalogueParser::readWheel(const JsonNode& list) {
    if (!list.exists() || !list.expectArray()) return;
    const std::size_t first = db_.wheelMainConfig.size();
    db_.wheelMainConfig.resize(first + list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        // An element that is not an object leaves a default symbol at its index, so the others
        // keep their positions.
        JsonNode node = list.element(i);
        WheelConfig& symbol = db_.wheelMainConfig[first + i];
        JsonObjectReader reader(node);
        if (!reader.valid()) continue;
        JsonNode type = reader.required("itemType");
        if (type.exists()) {
            readEnum(type, symbol.itemType, kWheelKinds);
        }
        JsonNode chances = reader.field("percentRoll");
        if (chances.exists() && chances.expectArray()) {
            // percentRoll is indexed by position, so a list of another length is refused as a
            // whole instead of being filled in part.
            if (chances.size() != 3) {
                chances.error("expected three chances [one reel, two reels, three reels]");
            } else {
                for (std::size_t c = 0; c < 3; ++c)
                    chances.element(c).read(symbol.percentRoll[c]);
            }
        }
        readAssetAddress(reader.field("icon"), symbol.icon);
        reader.optional("change", symbol.change);
        reader.finish();
        remember(&symbol, node);
    }
}

// Shared by two sections; `out` selects the database list to append to. "item" and "rate" are both
// demanded, and a missing one does not stop the other from being read.
void CatalogueParser::readCases(const JsonNode& list, std::vector<ItemMagicCaseConfig>& out) {
    if (!list.exists() || !list.expectArray()) return;
    const std::size_t first = out.size();
    out.resize(first + list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonNode node = list.element(i);
        JsonObjectReader reader(node);
        if (!reader.valid()) continue;
        JsonNode item = reader.required("item");
        if (item.exists()) {
            refer(item, out[first + i].item, Target::Item);
        }
        reader.required("rate", out[first + i].rate);
        reader.finish();
    }
    for (std::size_t i = 0; i < list.size(); ++i)
        remember(&out[first + i], list.element(i));
}

// Missions share the ID space of all entries, so their IDs may not repeat those of items or maps,
// yet they stay out of the inventory collection and cannot be the target of an item link.
void CatalogueParser::readMissions(const JsonNode& list) {
    if (!list.exists() || !list.expectArray()) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonNode node = list.element(i);
        JsonObjectReader reader(node);
        if (!reader.valid()) continue;
        auto* mission = db_.adopt(std::make_unique<ItemMissionObject>());
        readBase(reader, *mission);
        reader.optional("timeMission", mission->timeMission);
        readLines(reader.field("itemReward"), mission->itemReward);
        reader.finish();
        own(mission, node);
        db_.missionContainer.push_back(mission);
    }
}

// Both values are optional and keep the database defaults when absent. Like "offers", the section
// may appear once over all files.
void CatalogueParser::readSettings(const JsonNode& node) {
    if (!node.exists()) return;
    if (settingsSeen_) {
        node.error("section \"settings\" given twice");
        return;
    }
    settingsSeen_ = true;
    JsonObjectReader reader(node);
    reader.optional("timeAFKShowBoxTreasure", db_.timeAFKShowBoxTreasure);
    reader.optional("timeMinToShowBoxBank", db_.timeMinToShowBoxBank);
    reader.finish();
}

// Reads named values that depend on the level. Their names are compared among themselves only and
// are not entered in byID_, so one may equal an item ID.
void CatalogueParser::readVariables(const JsonNode& list) {
    if (!list.exists() || !list.expectArray()) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonNode node = list.element(i);
        JsonObjectReader reader(node);
        if (!reader.valid()) continue;
        auto* variable = db_.adoptVariable(std::make_unique<UnitDefineLevelIntVariable>());
        remember(variable, node);
        // The lookup runs only when an id was read, and before this variable is added to the list
        // at the end of the loop body.
        if (reader.required("id", variable->id) && db_.getIntVariable(variable->id) != nullptr) {
            reader.field("id").error("duplicate shared value \"" + variable->id + "\"");
        }
        JsonNode value = reader.required("value");
        if (value.exists()) {
            readLevel(value, variable->value,
                      [](const JsonNode& unit, std::int32_t& out) { unit.read(out); });
        }
        reader.finish();
        db_.variables.push_back(variable);
    }
}

void CatalogueParser::readStartingItems(const JsonNode& list) {
    if (!list.exists() || !list.expectArray()) return;
    const std::size_t first = db_.itemADDIfNotExist.size();
    db_.itemADDIfNotExist.resize(first + list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonNode node = list.element(i);
        StartingItem& start = db_.itemADDIfNotExist[first + i];
        JsonObjectReader reader(node);
        if (!reader.valid()) continue;
        JsonNode id = reader.required("itemID");
        if (id.exists()) {
            // The same field is kept as text and also queued as a link, so the entry holds both
            // the ID and, after resolve(), the item itself.
            id.read(start.itemID);
            refer(id, start.item, Target::Item);
        }
        JsonNode quantity = reader.field("quantity");
        if (quantity.exists()) readAmount(quantity, start.quantity);
        reader.optional("level", start.level);
        reader.finish();
    }
}

// Second pass, run once after all files: appends the package creatures, makes the queued links,
// then checks zone keys. A link that fails is reported and its slot is left alone, so the
// remaining links are still tried. A second run would append the package creatures again.
void CatalogueParser::resolve() {
    for (const CreatureItem* package : packageCreatures_)
        db_.CreatureCollection.push_back(package);

    auto isInventory = [this](const BaseItemGame* entry) {
        // Compares by address in a linear search, so membership of the collection decides and not
        // the class of the entry.
        for (const BaseItemGame* item : db_.ItemInventoryCollection) {
            if (item == entry) return true;
        }
        return false;
    };
    for (PendingRef& ref : refs_) {
        auto found = byID_.find(ref.id);
        // Null means the ID is unknown. The casts below turn null into null, so `fits` is then
        // false without a separate test.
        const BaseItemGame* entry = found != byID_.end() ? found->second : nullptr;
        const char* expected = "item";
        bool fits = false;
        switch (ref.target) {
            case Target::Item:
                // Creatures, packages, boosters and plain items qualify; zones, maps and missions
                // have IDs but are not in the inventory collection.
                fits = entry != nullptr && isInventory(entry);
                break;
            case Target::Creature:
                expected = "creature";
                // A package creature is also a CreatureItem, so the first cast alone would accept
                // it. The second one keeps it out: its ID in a map's "childCreatures" is reported
                // as the wrong kind.
                fits = dynamic_cast<const CreatureItem*>(entry) != nullptr &&
                       dynamic_cast<const PackageCreatureObject*>(entry) == nullptr;
                break;
            case Target::PackageCreature:
                expected = "package creature";
                fits = dynamic_cast<const PackageCreatureObject*>(entry) != nullptr;
                break;
            case Target::Map:
                expected = "map";
                fits = dynamic_cast<const MapObject*>(entry) != nullptr;
                break;
        }
        // An ID that does not exist and an ID of the wrong kind get different messages; the second
        // names the kind that was found.
        if (entry == nullptr) {
            report_.add(ref.where.file, ref.where.path,
                        std::string("unknown ") + expected + " \"" + ref.id + "\"");
        } else if (!fits) {
            report_.add(ref.where.file, ref.where.path,
                        "\"" + ref.id + "\" is a " + std::string(entry->kindName()) + ", not a " +
                            expected);
        } else {
            ref.assign(entry);
        }
    }
    for (PendingShopRef& ref : shopRefs_) {
        const ShopDatabase* shop = db_.getShop(ref.name);
        if (shop == nullptr) {
            report_.add(ref.where.file, ref.where.path, "unknown shop \"" + ref.name + "\"");
        } else {
            *ref.slot = shop;
        }
    }
    for (const PendingZoneKey& key : zoneKeys_) {
        if (db_.getZone(key.zoneID) == nullptr) {
            report_.add(key.where.file, key.where.path, "unknown zone \"" + key.zoneID + "\"");
        }
    }
    // Looked up once, after all items are in, and given to each gold package whichever file it
    // came from.
    const BaseItemGame* coin = db_.getItemInventory("Coin");
    for (ItemPackageGold* package : goldPackages_)
        package->item.coin = coin;
}

void checkTerms(const CatalogueSources& sources, const fs::path& stringsFile,
                CatalogueReport& report) {
    std::string text;
    // A strings file that cannot be read skips this check altogether, without an issue.
    if (!readWholeFile(stringsFile, text)) return;
    const std::string display = stringsFile.generic_string();
    // The last argument turns exceptions off: malformed text gives a discarded value, which is
    // reported below together with a top level that is not an object.
    nlohmann::json strings = nlohmann::json::parse(text, nullptr, false);
    if (strings.is_discarded() || !strings.is_object()) {
        report.add(display, "", "not a JSON object of terms");
        return;
    }
    for (const auto& [term, where] : sources.terms) {
        // The whole term is one key of the top-level object; a '/' in it does not lead into nested
        // objects. A key whose value is not a string counts as unknown.
        auto found = strings.find(term);
        if (found == strings.end() || !found->is_string()) {
            report.add(where.file, where.path,
                       "unknown localisation term \"" + term + "\" (not in " + display + ")");
        }
    }
}

}  // namespace

// Runs the stages in a fixed order: read, resolve, check terms, check rules. Reading goes on after
// issues so that one run lists as many as possible, but a single issue is enough to leave
// result.database null.
CatalogueLoadResult loadCatalogue(const fs::path& directory, const CatalogueLoadOptions& options) {
    CatalogueLoadResult result;
    auto database = std::make_unique<GameDatabase>();
    CatalogueSources sources;
    CatalogueParser parser(*database, sources, result.report);
    parser.readDirectory(directory);
    // Run even when files had issues, so broken links are listed in the same report; an entry that
    // failed to load can therefore also cause "unknown" messages here.
    parser.resolve();
    fs::path folder = directory;
    // A trailing slash leaves an empty last component, and parent_path() would then strip only the
    // slash. Removing it first makes "content/catalogue" and "content/catalogue/" both lead to
    // "content/strings/en.json".
    if (!folder.has_filename()) folder = folder.parent_path();  // "content/catalogue/"
    const fs::path strings = options.stringsFile.empty()
                                 ? folder.parent_path() / "strings" / "en.json"
                                 : options.stringsFile;
    checkTerms(sources, strings, result.report);
    // Design rules walk the evolution tree, which is only safe once every link is made.
    if (result.report.empty()) {
        // With design rules switched off the tree check still runs, so a returned database has
        // passed at least that one.
        if (options.checkDesignRules) {
            checkCatalogueRules(*database, sources, result.report);
        } else {
            checkCatalogueTree(*database, sources, result.report);
        }
    }
    // Tested again because the checks above may have added issues. The database is moved out only
    // now; until then the parser and the sources refer to objects inside it.
    if (result.report.empty()) result.database = std::move(database);
    return result;
}

// Does the full load and keeps just the report text; a database that loaded without issues is
// dropped with the result.
std::string validateCatalogue(const fs::path& directory, const CatalogueLoadOptions& options) {
    return loadCatalogue(directory, options).report.text();
}

}  // namespace Mub
