#pragma once

// TestStore sells the products of a product list without charging anything, so purchases can
// be tried on any machine. Every purchase asks for confirmation first: the game sets a View,
// which the store opens with the product (it must say plainly that this is a test purchase
// and no money is charged) and closes again; its Buy and Cancel buttons call confirm(). A
// cancelled purchase fails. Without a view a purchase waits for confirm() all the same.
//
// A script or a test may answer instead of the player: planNext() for the next purchase
// only, setAutoOutcome() for every one; the dialog then opens and the answer comes at the
// start of the next frame. One purchase waits for its answer at a time; asking for another
// meanwhile, or for a product the list does not have, fails. Ownership is not tracked: a
// one-time product or a subscription may be bought again, and the game keeps what it gave.
//
// The product list is JSON: {"products":[{"id":"blockads","kind":"one-time",
// "title":"No ads","price":"$4.99"}, ...]} with kind "consumable", "one-time" or
// "subscription". Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/Store.hpp"

namespace engine {

class TestStore final : public Store {
  public:
    struct View {
        std::function<void(const StoreProduct&)> open;
        std::function<void()> close;
    };

    explicit TestStore(Engine& engine);
    ~TestStore() override;
    TestStore(const TestStore&) = delete;
    TestStore& operator=(const TestStore&) = delete;

    // Returns the backend of `engine` when it is a test store; otherwise installs a new one
    // (for tests and tools that mean to steer it) and returns that.
    static TestStore& of(Engine& engine);

    // Reads the product list at `path`, replacing the products; false (logged, products kept)
    // when it cannot be read or is not a product list. An entry without an ID, title or price,
    // or with an unknown kind, is left out (logged).
    bool loadProducts(const std::filesystem::path& path);
    // Replaces the products.
    void setProducts(std::vector<StoreProduct> products) { products_ = std::move(products); }

    void initialize() override { initialized_ = true; }
    bool isInitialized() const override { return initialized_; }
    const std::vector<StoreProduct>& products() const override { return products_; }
    void buy(const std::string& id) override;

    // Answers the purchase waiting for confirmation: bought (true) or cancelled (false).
    // Returns false when none waits.
    bool confirm(bool buy);
    // Returns the product waiting for confirmation, or nothing.
    const std::optional<StoreProduct>& waiting() const { return waiting_; }

    // Answers the next purchase as confirm() would, at the start of the frame after its
    // dialog opens. Replaces an earlier plan.
    void planNext(bool buy) { planned_ = buy; }
    std::optional<bool> plannedNext() const { return planned_; }
    // Answers every purchase from now on as planNext does; none (the default) waits for the
    // player.
    void setAutoOutcome(std::optional<bool> buy) { autoOutcome_ = buy; }

    // Sets the view that asks for confirmation (replacing an earlier one).
    void setView(View view) { view_ = std::move(view); }
    void clearView() { view_ = {}; }

    // Returns how many purchases were asked for, and how many completed.
    int askedCount() const { return asked_; }
    int boughtCount() const { return bought_; }

  private:
    void answerLater(const std::string& id, bool completed, const std::string& reason);

    Engine& engine_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool initialized_ = false;
    std::vector<StoreProduct> products_;
    std::optional<StoreProduct> waiting_;
    std::uint64_t serial_ = 0;
    std::optional<bool> planned_;
    std::optional<bool> autoOutcome_;
    View view_;
    int asked_ = 0;
    int bought_ = 0;
};

}  // namespace engine
