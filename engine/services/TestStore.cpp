/*
 * Sells products without charging anything, and defines the shared parts of Store: the kind names,
 * the product lookup and the access through ServiceSlot. A purchase goes from buy(), which parks
 * the product in waiting_ and opens the view, to confirm(), which empties waiting_ and closes the
 * view, and on to answerLater(), which posts the outcome to the engine. Refused purchases skip
 * straight to answerLater(), so the listener is never called from inside buy(). Posted functions
 * can outlive the store, so each checks a weak pointer to alive_ before touching it.
 */
#include "engine/services/TestStore.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/services/ServiceSlot.hpp"

namespace engine {

namespace {

// Matches against productKindName(), so the accepted words are spelled in one place. The match is
// case-sensitive, and a new kind must be added to this list too.
std::optional<ProductKind> parseKind(const std::string& word) {
    for (ProductKind kind :
         {ProductKind::Consumable, ProductKind::NonConsumable, ProductKind::Subscription}) {
        if (productKindName(kind) == word) return kind;
    }
    return std::nullopt;
}

}  // namespace

std::string_view productKindName(ProductKind kind) {
    switch (kind) {
        case ProductKind::Consumable:
            return "consumable";
        case ProductKind::NonConsumable:
            return "one-time";
        case ProductKind::Subscription:
            break;
    }
    return "subscription";
}

Store& Store::of(Engine& engine) {
    return ServiceSlot<Store>::of(engine);
}

Store* Store::find(const Engine& engine) {
    return ServiceSlot<Store>::find(engine);
}

void Store::install(Engine& engine, std::unique_ptr<Store> backend) {
    ServiceSlot<Store>::install(engine, std::move(backend));
}

std::unique_ptr<Store> Store::makeDefault(Engine& engine) {
    return std::make_unique<TestStore>(engine);
}

// The first match wins when an ID is listed twice. The pointer goes into the backend's own list,
// so replacing the products invalidates it.
const StoreProduct* Store::product(const std::string& id) const {
    for (const StoreProduct& listed : products()) {
        if (listed.id == id) return &listed;
    }
    return nullptr;
}

TestStore::TestStore(Engine& engine) : engine_(engine) {}

TestStore::~TestStore() {
    *alive_ = false;
}

// Any other kind of backend is destroyed here, so references to it must not be kept across this
// call.
TestStore& TestStore::of(Engine& engine) {
    return ServiceSlot<Store>::as<TestStore>(engine);
}

bool TestStore::loadProducts(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        log().error("test store: cannot read the product list {}", path.string());
        return false;
    }
    // With exceptions turned off, malformed JSON gives a discarded value, which fails the
    // is_object() test below.
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (!root.is_object() || !root.contains("products") || !root["products"].is_array()) {
        log().error("test store: {} is not a product list (an object with a \"products\" array)",
                    path.string());
        return false;
    }
    // Collected aside, so products_ changes only once the file proved to be a list; an empty array
    // does empty it.
    std::vector<StoreProduct> read;
    for (std::size_t i = 0; i < root["products"].size(); ++i) {
        const nlohmann::json& entry = root["products"][i];
        // Missing keys and values of another type both read as empty text, so one check below
        // rejects them all.
        auto text = [&entry](const char* key) {
            return entry.is_object() && entry.contains(key) && entry[key].is_string()
                       ? entry[key].get<std::string>()
                       : std::string();
        };
        StoreProduct product{text("id"), ProductKind::Consumable, text("title"), text("price")};
        const std::optional<ProductKind> kind = parseKind(text("kind"));
        if (product.id.empty() || product.title.empty() || product.price.empty() || !kind) {
            log().error(
                "test store: {} products[{}] needs an id, a title, a price and a kind "
                "(consumable, one-time or subscription); left out",
                path.string(), i);
            continue;
        }
        product.kind = *kind;
        read.push_back(std::move(product));
    }
    products_ = std::move(read);
    return true;
}

void TestStore::buy(const std::string& id) {
    // Refused purchases count as asked too.
    ++asked_;
    if (waiting_) {
        answerLater(id, false, "another purchase is waiting for its confirmation");
        return;
    }
    const StoreProduct* listed = product(id);
    if (!initialized_ || listed == nullptr) {
        answerLater(
            id, false,
            initialized_ ? "the store sells no such product" : "the store is not initialised");
        return;
    }
    // A copy, because the product list may be replaced while the purchase waits.
    waiting_ = *listed;
    const std::uint64_t serial = ++serial_;
    log().info("test store: {} ({}) waits for confirmation", listed->id, listed->price);
    if (view_.open) view_.open(*waiting_);

    // Taken only by a purchase that got this far: a refused one leaves the plan for the next. A
    // plan wins over autoOutcome_.
    std::optional<bool> decided = std::exchange(planned_, std::nullopt);
    if (!decided) decided = autoOutcome_;
    if (decided) {
        std::weak_ptr<bool> alive = alive_;
        engine_.post([this, alive, serial, answer = *decided] {
            // The player may have answered first. If purchase 1 was confirmed by hand and purchase
            // 2 now waits, serial_ is 2 and the answer meant for 1 is dropped.
            if (!alive.expired() && waiting_ && serial_ == serial) confirm(answer);
        });
    }
}

bool TestStore::confirm(bool buy) {
    if (!waiting_) return false;
    // Emptied before the view closes, so a confirm() called from close finds nothing waiting and
    // cannot answer twice.
    const StoreProduct product = *std::exchange(waiting_, std::nullopt);
    if (view_.close) view_.close();
    if (buy) ++bought_;
    log().info("test store: {} {}", product.id,
               buy ? "bought (test purchase, nothing charged)" : "cancelled by the buyer");
    answerLater(product.id, buy, buy ? "" : "cancelled by the buyer");
    return true;
}

void TestStore::answerLater(const std::string& id, bool completed, const std::string& reason) {
    // Compares with the exact text confirm() passes; change both together, or ordinary
    // cancellations get logged as failures.
    if (!completed && reason != "cancelled by the buyer")
        log().warn("test store: purchase of {} failed: {}", id, reason);
    std::weak_ptr<bool> alive = alive_;
    engine_.post([this, alive, id, completed, reason] {
        if (!alive.expired()) tellOutcome(id, completed, reason);
    });
}

}  // namespace engine
