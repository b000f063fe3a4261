#include "boosters/BoosterKinds.hpp"

#include <cmath>
#include <utility>

#include "core/GameManager.hpp"
#include "data/catalogue/CatalogueServices.hpp"
#include "engine/log/Log.hpp"

namespace Mub {

namespace {

std::map<std::string, BoosterRegistry::Maker>& kinds() {
    static std::map<std::string, BoosterRegistry::Maker> registered;
    return registered;
}

// Returns the number under `key`, or none when it is missing or not a number.
std::optional<float> fractionOf(const nlohmann::json& blackBoard, const char* key) {
    if (!blackBoard.is_object() || !blackBoard.contains(key) || !blackBoard[key].is_number()) {
        return std::nullopt;
    }
    return blackBoard[key].get<float>();
}

// The income factor a super income gives now and how much of its time it runs.
struct SuperIncomeTerms {
    float factor = 2.0f;
    double divisor = 1.0;
};

SuperIncomeTerms superIncomeTerms(const nlohmann::json& blackBoard) {
    GameManager* game = GameManager::InstanceRaw();
    const float current = game != nullptr ? game->getFactorIncome().value : 1.0f;
    const bool fixed = blackBoard.is_object() && blackBoard.contains("fixed");
    if (current < 2.0f || fixed) return {};
    // Already doubled: four times the income, but only for a sixtieth of the time.
    return {4.0f, 60.0};
}

void refuse(const char* kind, const nlohmann::json& blackBoard) {
    engine::log().warn("booster {}: its black-board {} lacks what it needs; nothing runs", kind,
                       blackBoard.dump());
}

// Runs one of the two fraction boosts through `apply` on the game manager.
void runFraction(const char* kind, const nlohmann::json& blackBoard,
                 void (GameManager::*apply)(float, double)) {
    const std::optional<float> value = fractionOf(blackBoard, kind);
    const std::optional<double> time = boosterTime(blackBoard);
    GameManager* game = GameManager::InstanceRaw();
    if (!value || !time) return refuse(kind, blackBoard);
    if (game != nullptr) (game->*apply)(*value, *time);
}

}  // namespace

const std::map<std::string, BoosterRegistry::Maker>& BoosterRegistry::boosterType() {
    return kinds();
}

void BoosterRegistry::add(const std::string& name, Maker maker) {
    if (!maker || kinds().count(name) != 0) return;
    kinds().emplace(name, std::move(maker));
    engine::log().info("register Type{}", name);
}

std::unique_ptr<IBoosterExecute> BoosterRegistry::make(const std::string& name) {
    const auto found = kinds().find(name);
    if (found == kinds().end()) return nullptr;
    return found->second();
}

void registerBoosterKinds() {
    BoosterRegistry::add(BoosterSuperInCome::kName,
                         [] { return std::make_unique<BoosterSuperInCome>(); });
    BoosterRegistry::add(BoosterDiscountCreature::kName,
                         [] { return std::make_unique<BoosterDiscountCreature>(); });
    BoosterRegistry::add(BoosterReduceTimeEgg::kName,
                         [] { return std::make_unique<BoosterReduceTimeEgg>(); });
    BoosterRegistry::add(BoosterNoAds::kName, [] { return std::make_unique<BoosterNoAds>(); });
}

std::optional<double> boosterTime(const nlohmann::json& blackBoard) {
    if (!blackBoard.is_object() || !blackBoard.contains("time")) return std::nullopt;
    const nlohmann::json& time = blackBoard["time"];
    if (time.is_number()) return time.get<double>();
    if (time.is_array() && time.size() == 2 && time[0].is_number_integer() &&
        time[1].is_number_integer()) {
        return catalogueRandom(time[0].get<int>(), time[1].get<int>());
    }
    return std::nullopt;
}

// --- SuperInCome ---

void BoosterSuperInCome::Excute(const nlohmann::json& blackBoard) {
    const std::optional<double> time = boosterTime(blackBoard);
    if (!time) return refuse(kName, blackBoard);
    GameManager* game = GameManager::InstanceRaw();
    if (game == nullptr) return;
    const SuperIncomeTerms terms = superIncomeTerms(blackBoard);
    game->addFactorSuperIncome(terms.factor, *time / terms.divisor);
}

std::string BoosterSuperInCome::getContent(const nlohmann::json& blackBoard) {
    const std::optional<double> time = boosterTime(blackBoard);
    if (!time) return "";
    const double seconds = *time / superIncomeTerms(blackBoard).divisor;
    // Whole hours, not the hour of the day: a day-long boost must not read as "0M"; and the
    // sixtieth of a short boost is seconds long, which "0M" would hide too.
    const auto hours = static_cast<long long>(std::floor(seconds / 3600.0));
    if (hours != 0) return std::to_string(hours) + "H";
    const auto minutes = static_cast<long long>(std::floor(seconds / 60.0));
    if (minutes != 0) return std::to_string(minutes) + "M";
    return std::to_string(static_cast<long long>(std::floor(seconds))) + "S";
}

// --- DiscountCreature, ReduceTimeEgg ---

void BoosterDiscountCreature::Excute(const nlohmann::json& blackBoard) {
    runFraction(kName, blackBoard, &GameManager::DiscountCreature);
}

std::string BoosterDiscountCreature::getContent(const nlohmann::json& /*blackBoard*/) {
    return "Discount";
}

void BoosterReduceTimeEgg::Excute(const nlohmann::json& blackBoard) {
    runFraction(kName, blackBoard, &GameManager::ReduceTimeEgg);
}

std::string BoosterReduceTimeEgg::getContent(const nlohmann::json& /*blackBoard*/) {
    return "Reduce Time Egg";
}

// --- NoAds ---

void BoosterNoAds::Excute(const nlohmann::json& /*blackBoard*/) {
    GameManager::saveSetting("BlockADS", GameManager::loadSetting<int>("BlockADS", 0) + 1);
}

std::string BoosterNoAds::getContent(const nlohmann::json& /*blackBoard*/) {
    return "Block ADS";
}

}  // namespace Mub
