// Save files damaged on purpose, one or two at a time, then the game started on them: cut
// short, bytes flipped, values of the wrong type, huge and negative numbers, NaN, deep
// nesting, giant strings, missing files, folders and unreadable files in their place, their
// backups damaged too. Every start must survive (the sanitizers watch), report and keep aside
// every damaged file it could not use, set nothing else aside, and lose nothing a good copy
// still held: with a good backup the whole game comes back as it was. What the game then
// writes must read again without a single complaint.
//
// Cases run in forked children, a few at a time, so a crash is counted (with its case's seed)
// instead of ending the run.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ReliabilityRun.hpp"
#include "core/GameManager.hpp"
#include "core/SaveRouting.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/CreatureInfoSaved.hpp"
#include "data/player/CreatureInstanceSaved.hpp"
#include "data/player/DatabaseLinks.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/SavedJson.hpp"
#include "data/player/WorldDataInstanced.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "economy/BigAmount.hpp"
#include "engine/log/Log.hpp"
#include "engine/save/SaveStore.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "support/TempDir.hpp"
#include "timers/TimeCounterInfo.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Outcome = engine::SaveFolder::Incident::Outcome;

const std::vector<std::string> kFiles{"Inventory.es", "WordData.es", "CreatureInfo.es",
                                      "TimeData.es3", "MubMiscInfo.es"};

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// One game manager on its own engine over `folder`, as the app starts it.
class Game {
  public:
    explicit Game(const fs::path& folder) : engine_(std::make_unique<engine::Engine>()) {
        Mub::SaveRouting::of(*engine_).openFolder(folder);
        engine::SceneObject* holder = engine_->activeScene().createObject("GameManager");
        manager_ = holder->addComponent<Mub::GameManager>();
    }
    ~Game() {
        engine_.reset();
        Mub::resetDatabaseLinks();
    }
    Mub::GameManager& manager() { return *manager_; }
    Mub::SaveRouting& routing() { return Mub::SaveRouting::of(*engine_); }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            engine_->tick(1.0 / 60.0);
    }
    // Quits as the app does (saving).
    void quit() { engine_->applicationQuit(); }

    // The parts of the database, by the file each is saved in.
    std::map<std::string, json> parts() {
        Mub::GameDatabaseInstanced& db = manager_->Database();
        return {{"Inventory.es", json(db.inventory)},
                {"WordData.es", json(db.worldData)},
                {"CreatureInfo.es", json{{"Data", db.creatureInfos}, {"Data1", db.zoneInfos}}},
                {"TimeData.es3", json(db.timeRestore)}};
    }

  private:
    std::unique_ptr<engine::Engine> engine_;
    Mub::GameManager* manager_ = nullptr;
};

// The save every case starts from: a game with coins and creatures, saved twice, so each
// file has a backup equal to it.
struct BaseSave {
    std::map<std::string, std::string> files;
    std::map<std::string, json> parts;  // as a start on the sound save loads them
    int generateID = 0;
};

BaseSave makeBaseSave() {
    mubtest::TempDir dir;
    {
        Game game(dir.path());
        Mub::GameDatabaseInstanced& db = game.manager().Database();
        db.getItem("Coin")->addQuantity(Mub::BigAmount(123456), true);
        for (int i = 0; i < 6; ++i) {
            const int id = game.manager().GenerateID();
            game.manager().GenerateID(id + 1);
            db.worldData.addCreature(std::make_unique<Mub::CreatureInstanceSaved>(
                                         std::to_string(id), i < 4 ? "Mub1" : "Mub2"),
                                     game.manager().ZoneChoosed());
        }
        for (const std::string& file : kFiles)
            game.routing().markDirty(file);
        game.manager().SaveGame();
        for (const std::string& file : kFiles)
            game.routing().markDirty(file);
        game.manager().SaveGame();
    }
    BaseSave base;
    for (const std::string& file : kFiles)
        base.files[file] = readText(dir.path() / file);
    Game game(dir.path());
    base.parts = game.parts();
    base.generateID = game.manager().GenerateID();
    return base;
}

// --- mutations ---

enum class Damage {
    Truncate,
    FlipBytes,
    WrongType,
    HugeNumber,
    Negative,
    NaN,
    DeepNest,
    GiantString,
    Missing,
    Folder,
    Unreadable,
    Count
};

const char* nameOf(Damage damage) {
    static const char* names[] = {"truncate", "flip bytes", "wrong type", "huge number",
                                  "negative", "NaN",        "deep nest",  "giant string",
                                  "missing",  "folder",     "unreadable"};
    return names[static_cast<int>(damage)];
}

// Every value inside `node`, depth first (the node itself included).
void collect(json& node, std::vector<json*>& out) {
    out.push_back(&node);
    if (node.is_structured()) {
        for (json& child : node)
            collect(child, out);
    }
}

json* randomNode(json& document, std::mt19937_64& random, bool leavesOnly) {
    std::vector<json*> nodes;
    collect(document, nodes);
    if (leavesOnly) {
        std::erase_if(nodes, [](const json* node) { return node->is_structured(); });
    }
    nodes.erase(std::remove(nodes.begin(), nodes.end(), &document), nodes.end());
    if (nodes.empty()) return nullptr;
    return nodes[std::uniform_int_distribution<std::size_t>(0, nodes.size() - 1)(random)];
}

// Returns `text` damaged as `damage` says, for the kinds that change the text; the kinds that
// change what stands in the file's place are made by the caller.
std::string damaged(const std::string& text, Damage damage, std::mt19937_64& random) {
    auto pick = [&random](std::size_t most) {
        return std::uniform_int_distribution<std::size_t>(0, most)(random);
    };
    json document = json::parse(text, nullptr, false);
    switch (damage) {
        case Damage::Truncate:
            return text.substr(0, pick(text.size() > 0 ? text.size() - 1 : 0));
        case Damage::FlipBytes: {
            std::string out = text;
            const std::size_t flips = 1 + pick(4);
            for (std::size_t i = 0; i < flips && !out.empty(); ++i)
                out[pick(out.size() - 1)] ^= static_cast<char>(1 << pick(7));
            return out;
        }
        case Damage::WrongType:
        case Damage::HugeNumber:
        case Damage::Negative:
        case Damage::GiantString:
        case Damage::DeepNest: {
            if (document.is_discarded()) return text;
            json* node = randomNode(document, random, damage != Damage::WrongType);
            if (node == nullptr) return "{}";
            if (damage == Damage::WrongType) {
                const json kinds[] = {json("text"),
                                      json(7),
                                      json(2.5),
                                      json(true),
                                      json(nullptr),
                                      json::array({1, 2}),
                                      json::object({{"k", 1}})};
                *node = kinds[pick(6)];
            } else if (damage == Damage::HugeNumber) {
                const json huge[] = {
                    json(1e308),  json(18446744073709551615ULL), json(std::string(400, '9')),
                    json(-1e308), json(9223372036854775807LL),   json(std::string(12000, '8'))};
                *node = huge[pick(5)];
            } else if (damage == Damage::Negative) {
                const json negative[] = {json(-1), json("-1"), json("-100"),
                                         json("-" + std::string(300, '9')), json(-2147483648LL)};
                *node = negative[pick(4)];
            } else if (damage == Damage::GiantString) {
                *node = std::string((1u << 20) + pick(3u << 20), 'K');
            } else {
                const std::size_t depth = 100 + pick(100000);
                const std::string nested = std::string(depth, '[') + std::string(depth, ']');
                *node = "@@NEST@@";
                std::string out = document.dump();
                const std::size_t at = out.find("\"@@NEST@@\"");
                return out.replace(at, 10, nested);
            }
            return document.dump();
        }
        case Damage::NaN: {
            if (document.is_discarded()) return text;
            json* node = randomNode(document, random, true);
            if (node == nullptr) return text;
            *node = "@@NAN@@";
            std::string out = document.dump();
            const std::size_t at = out.find("\"@@NAN@@\"");
            const char* nans[] = {"NaN", "nan", "Infinity", "-Infinity", "1e999"};
            return out.replace(at, 9, nans[pick(4)]);
        }
        default:
            return text;
    }
}

// Counts the fields of `text`'s records that the game's readers would not read, as the
// readers themselves see them: a file accepted with any of them lost those fields quietly.
int unreadFields(const std::string& file, const std::string& text) {
    const json document = json::parse(text, nullptr, false);
    if (!document.is_object()) return 0;
    Mub::SavedJson::StrictReading strict;
    try {
        const json data = document.value("Data", json());
        if (file == "Inventory.es") {
            (void)data.get<std::vector<std::unique_ptr<Mub::BaseItemGameInstanced>>>();
        } else if (file == "WordData.es") {
            (void)data.get<Mub::WorldDataInstanced>();
        } else if (file == "TimeData.es3") {
            (void)data.get<std::vector<std::shared_ptr<Mub::TimeCounterInfo>>>();
        } else if (file == "CreatureInfo.es") {
            (void)data.get<std::vector<std::unique_ptr<Mub::CreatureInfoSaved>>>();
            (void)document.value("Data1", json::array())
                .get<std::vector<std::unique_ptr<Mub::ZoneInfoSaved>>>();
        }
    } catch (const std::exception&) {
        return 1;
    }
    return strict.problems();
}

// Everything in `folder` as it stands: each name with what it is (a file's bytes, a link's
// target, a folder's own listing), so two snapshots are equal only when nothing changed.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> found;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        const fs::file_status status = fs::symlink_status(entry.path(), error);
        if (fs::is_symlink(status))
            found[name] = "link to " + fs::read_symlink(entry.path(), error).string();
        else if (fs::is_directory(status))
            found[name] = "folder";
        else
            found[name] = "file: " + readText(entry.path());
    }
    return found;
}

// --- one case ---

struct CaseResult {
    bool failed = false;
    bool lost = false;
    std::string why;
};

CaseResult runCase(const BaseSave& base, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    auto pick = [&random](std::size_t most) {
        return std::uniform_int_distribution<std::size_t>(0, most)(random);
    };
    // The damage is in what the files hold, not in the disk: a folder in memory spares every
    // case the syncs of its writes.
    mubtest::TempDir dir{mubtest::TempDir::Place::Memory};
    const fs::path folder = dir.path();
    for (const auto& [file, text] : base.files) {
        writeText(folder / file, text);
        writeText(folder / (file + ".bak"), text);
    }

    // What is damaged, and how.
    std::map<std::string, Damage> damage;
    std::map<std::string, bool> backupDamaged;
    const std::size_t count = pick(3) == 0 ? 2 : 1;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& file = kFiles[pick(kFiles.size() - 1)];
        damage[file] = static_cast<Damage>(pick(static_cast<std::size_t>(Damage::Count) - 1));
        backupDamaged[file] = pick(4) == 0;
    }
    std::ostringstream story;
    story << "seed " << seed << ":";
    for (const auto& [file, kind] : damage) {
        story << ' ' << file << '=' << nameOf(kind) << (backupDamaged[file] ? "+backup" : "");
        const fs::path path = folder / file;
        fs::remove(path);
        switch (kind) {
            case Damage::Missing:
                break;
            case Damage::Folder:
                fs::create_directories(path / "inside");
                break;
            case Damage::Unreadable:
                fs::create_symlink("/proc/self/mem", path);
                break;
            default:
                writeText(path, damaged(base.files.at(file), kind, random));
        }
        if (backupDamaged[file])
            writeText(folder / (file + ".bak"),
                      damaged(base.files.at(file), Damage::Truncate, random));
    }
    const std::map<std::string, std::string> folderBefore = snapshot(folder);
    std::map<std::string, std::string> before;
    for (const std::string& file : kFiles) {
        std::error_code error;
        if (fs::is_regular_file(fs::symlink_status(folder / file, error)))
            before[file] = readText(folder / file);
    }

    CaseResult result;
    auto fail = [&](const std::string& why) {
        result.failed = true;
        if (result.why.empty()) result.why = story.str() + ": " + why;
    };

    bool held = false;
    {
        Game game(folder);
        game.frames(3);
        const engine::SaveStore& store = game.routing().store();
        std::map<std::string, Outcome> outcomes;
        held = game.manager().savingHeld();
        for (const auto& incident : store.incidents()) {
            outcomes[incident.file] = incident.outcome;
            if (!damage.contains(incident.file)) fail(incident.file + " was reported, not damaged");
            if (held) {
                // A run that saves nothing moves nothing aside either.
                if (!incident.keptAs.empty())
                    fail(incident.file + " was set aside while saving was held");
            } else if (incident.outcome != Outcome::Held) {
                // The damaged copy is kept aside as it was.
                const fs::path aside = folder / incident.keptAs;
                std::error_code error;
                if (incident.keptAs.empty() ||
                    fs::symlink_status(aside, error).type() == fs::file_type::not_found)
                    fail(incident.file + " was not kept aside");
                else if (before.contains(incident.file) && fs::is_regular_file(aside) &&
                         readText(aside) != before[incident.file])
                    fail(incident.file + " was kept aside changed");
            }
        }
        for (const auto& [file, kind] : damage) {
            const bool cannotBe = kind == Damage::Folder || kind == Damage::Unreadable ||
                                  (before.contains(file) && !json::accept(before[file]));
            if (cannotBe && !outcomes.contains(file)) fail(file + " was damaged but not reported");
            if (kind == Damage::Unreadable && !backupDamaged[file] &&
                outcomes[file] != Outcome::Restored)
                fail(file + " was unreadable and its good backup not used");
            if (!outcomes.contains(file) && before.contains(file) &&
                unreadFields(file, before[file]) > 0)
                fail(file + " was accepted with fields the game cannot read");
        }

        // Nothing a good copy held is lost: with every damaged file restored (or left as a
        // text the game still reads as its own), the game is the base game.
        const bool allRestored = std::all_of(damage.begin(), damage.end(), [&](const auto& entry) {
            return outcomes.contains(entry.first) && outcomes[entry.first] == Outcome::Restored;
        });
        if (allRestored) {
            const auto parts = game.parts();
            for (const auto& [file, part] : base.parts) {
                if (parts.at(file) != part) {
                    fail(file + "'s part differs from the save its backup held");
                    result.lost = true;
                }
            }
            if (game.manager().GenerateID() != base.generateID) {
                fail("next ID " + std::to_string(game.manager().GenerateID()) + " instead of " +
                     std::to_string(base.generateID));
                result.lost = true;
            }
        }

        // The game's own rules hold whatever the files said.
        Mub::GameDatabaseInstanced& db = game.manager().Database();
        for (const auto& record : db.inventory) {
            if (record && record->QuantityBig() < 0) fail(record->itemID + " is negative");
        }
        const long long highest = db.worldData.highestInstanceID();
        if (highest >= 0 && highest < 2147483647 && game.manager().GenerateID() <= highest)
            fail("next ID not above the world's");

        // Play on a little and save, as a player would.
        db.getItem("Coin")->addQuantity(Mub::BigAmount(1), true);
        game.frames(3);
        game.quit();
    }

    if (held) {
        // Nothing at all changed on disk: no file written, restored, moved aside or added.
        const std::map<std::string, std::string> folderAfter = snapshot(folder);
        for (const auto& [name, what] : folderBefore) {
            const auto now = folderAfter.find(name);
            if (now == folderAfter.end())
                fail(name + " was moved while saving was held");
            else if (now->second != what)
                fail(name + " was written while saving was held");
        }
        for (const auto& [name, what] : folderAfter) {
            if (!folderBefore.contains(name)) fail(name + " was made while saving was held");
        }
        return result;
    }
    // What the game wrote reads again without a complaint.
    Game again(folder);
    for (const auto& incident : again.routing().store().incidents())
        fail("the game's own " + incident.file + " did not read again: " + incident.problem);
    return result;
}

struct Totals {
    long tried = 0;
    long failed = 0;
    long lost = 0;
};

TEST(SaveFuzz, EveryDamagedSaveIsKeptAsideReportedAndCostsOnlyItsPart) {
    namespace rel = mubtest::reliability;
    engine::setLogLevel(spdlog::level::off);
    const long cases = rel::tries(150, 100000);
    const int workers = rel::workers(3, 8);
    const std::uint64_t seed = rel::seed("save-fuzz");
    const BaseSave base = makeBaseSave();
    ASSERT_FALSE(base.files.at("Inventory.es").empty());

    // Each worker is a forked child that runs every workers-th case and writes one line per
    // failure, then its totals, into a file of its own (a pipe would stall every worker whose
    // lines wait while the first one's are read).
    const mubtest::TempDir reports{mubtest::TempDir::Place::Memory};
    auto reportOf = [&reports](int w) { return reports.path() / ("worker-" + std::to_string(w)); };
    std::vector<pid_t> running;
    for (int w = 0; w < workers; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            FILE* out = std::fopen(reportOf(w).c_str(), "w");
            if (out == nullptr) std::_Exit(2);
            Totals totals;
            for (long c = w; c < cases; c += workers) {
                const std::uint64_t caseSeed = seed + static_cast<std::uint64_t>(c);
                // The case's seed goes out first: a crash leaves it as the last line.
                std::fprintf(out, "case %llu\n", static_cast<unsigned long long>(caseSeed));
                std::fflush(out);
                const CaseResult result = runCase(base, caseSeed);
                ++totals.tried;
                totals.failed += result.failed ? 1 : 0;
                totals.lost += result.lost ? 1 : 0;
                if (result.failed) std::fprintf(out, "fail %s\n", result.why.c_str());
            }
            std::fprintf(out, "totals %ld %ld %ld\n", totals.tried, totals.failed, totals.lost);
            std::fclose(out);
            std::_Exit(0);
        }
        running.push_back(pid);
    }

    Totals totals;
    std::vector<std::string> failures;
    for (int w = 0; w < workers; ++w) {
        int status = 0;
        ::waitpid(running[static_cast<std::size_t>(w)], &status, 0);
        std::ifstream in(reportOf(w));
        std::string lastCase;
        bool finished = false;
        std::string text;
        while (std::getline(in, text)) {
            if (text.rfind("case ", 0) == 0) {
                lastCase = text.substr(5);
            } else if (text.rfind("fail ", 0) == 0) {
                if (failures.size() < 12) failures.push_back(text.substr(5));
            } else if (text.rfind("totals ", 0) == 0) {
                std::istringstream numbers(text.substr(7));
                Totals part;
                numbers >> part.tried >> part.failed >> part.lost;
                totals.tried += part.tried;
                totals.failed += part.failed;
                totals.lost += part.lost;
                finished = true;
            }
        }
        if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            // The worker died on a case: that case failed, and its share was not finished.
            ++totals.failed;
            failures.push_back("worker died (status " + std::to_string(status) + ") on seed " +
                               lastCase);
        }
    }
    engine::setLogLevel(spdlog::level::info);

    rel::report("save fuzz: damaged save files", totals.tried, totals.failed, totals.lost);
    std::ostringstream text;
    for (const std::string& failure : failures)
        text << failure << '\n';
    EXPECT_EQ(totals.failed, 0) << text.str();
    EXPECT_EQ(totals.lost, 0);
    EXPECT_EQ(totals.tried, cases);
}

// Runs one case by its seed, for a failure the fuzzer reported:
// MUB_SAVE_FUZZ_SEED=N test_reliability --gtest_filter=SaveFuzz.OneCase
TEST(SaveFuzz, OneCase) {
    const char* seed = std::getenv("MUB_SAVE_FUZZ_SEED");
    if (seed == nullptr) GTEST_SKIP() << "set MUB_SAVE_FUZZ_SEED to run one case";
    const BaseSave base = makeBaseSave();
    const CaseResult result = runCase(base, std::strtoull(seed, nullptr, 10));
    EXPECT_FALSE(result.failed) << result.why;
}

}  // namespace
