// Every product the catalogue sells for money is one the shipped store list has, so no dialog
// shows an empty price or asks for a purchase the store refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>

#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/ShopDatabase.hpp"
#include "data/catalogue/ShopItemInfo.hpp"
#include "engine/services/TestStore.hpp"
#include "support/RunningGame.hpp"

namespace {

std::string lowerCase(std::string id) {
    std::transform(id.begin(), id.end(), id.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return id;
}

class StoreProductsTest : public mubtest::RunningGame {};

TEST_F(StoreProductsTest, EveryItemSoldForMoneyIsInTheStoresList) {
    engine::TestStore& store = engine::TestStore::of(engine());
    ASSERT_TRUE(
        store.loadProducts(std::filesystem::path(MUB_SOURCE_DIR) / "content/store/products.json"));
    std::set<std::string> sold;
    auto collect = [&sold](const Mub::ShopItemInfo& row) {
        for (const auto& way : row.getCurrentPrice()) {
            for (const auto& line : way.exchangeItems) {
                if (line.IAP() && row.itemSell != nullptr)
                    sold.insert(lowerCase(row.itemSell->itemID));
            }
        }
    };
    for (const Mub::ShopDatabase* shop : catalogue().ShopCollection) {
        if (shop == nullptr) continue;
        for (const Mub::ShopItemInfo& row : shop->items)
            collect(row);
    }
    collect(catalogue().startedKit);
    // Sold by their own dialogs rather than a shop row.
    sold.insert("evolutionpack");
    ASSERT_FALSE(sold.empty());
    for (const std::string& id : sold) {
        SCOPED_TRACE(id);
        EXPECT_NE(store.product(id), nullptr);
        EXPECT_FALSE(game().localizedPrice(id).empty());
    }
}

}  // namespace
