#pragma once

// Store: the outside service that sells the game's products for real money. The game asks
// through this interface only; a backend talks to a platform's store, or is the test store
// (TestStore, the default) that charges nothing.
//
// Contract for every backend:
//  - initialize() makes the product list known; product() answers a product by ID exactly
//    as listed, with its localised price text ("$4.99").
//  - buy() starts a purchase and returns at once. Every purchase started ends exactly once in
//    the outcome listener, on the main thread in a later frame than buy(): the product's ID
//    as the store lists it (its letter case may differ from the ID asked for), whether the
//    purchase completed, and on failure a reason for the log.
//  - Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

enum class ProductKind { Consumable, NonConsumable, Subscription };

// Returns the kind's name as product lists write it ("consumable", "one-time", "subscription").
std::string_view productKindName(ProductKind kind);

struct StoreProduct {
    std::string id;
    ProductKind kind = ProductKind::Consumable;
    // The name the store shows the buyer.
    std::string title;
    // The price as the store shows it, in the buyer's currency ("$4.99").
    std::string price;
};

class Store {
  public:
    using Outcome = std::function<void(const std::string& productId, bool completed,
                                       const std::string& reason)>;

    virtual ~Store() = default;

    // Returns the backend of `engine`, making the test store on first use.
    static Store& of(Engine& engine);
    // Returns the backend of `engine` made so far, or nullptr.
    static Store* find(const Engine& engine);
    // Replaces the backend of `engine`.
    static void install(Engine& engine, std::unique_ptr<Store> backend);
    // Returns the default backend: a TestStore without products.
    static std::unique_ptr<Store> makeDefault(Engine& engine);

    // Starts the service.
    virtual void initialize() = 0;
    virtual bool isInitialized() const = 0;
    // Returns every product the store sells, in its order.
    virtual const std::vector<StoreProduct>& products() const = 0;
    // Returns the product `id` (exactly as listed), or nullptr.
    const StoreProduct* product(const std::string& id) const;
    // Starts buying the product `id`; the outcome comes through the listener.
    virtual void buy(const std::string& id) = 0;

    // Sets the one listener of purchase outcomes (empty: nobody listens).
    void setOutcomeListener(Outcome listener) { outcome_ = std::move(listener); }

  protected:
    // Tells the listener, if any, of an outcome; backends call it on the main thread.
    void tellOutcome(const std::string& productId, bool completed, const std::string& reason) {
        if (outcome_) outcome_(productId, completed, reason);
    }

  private:
    Outcome outcome_;
};

}  // namespace engine
