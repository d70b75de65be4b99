// The store settings file: what a good file gives, and that every bad one is refused whole with an
// error naming the file and the place.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/sdk/store/store_settings.h"

namespace redoubt::sdk {
namespace {

// Turns JSON text into StoreSettings with ParseStoreSettings, and files on disk with
// LoadStoreSettings, and checks the result field by field. A good text returns true and fills the
// settings; a bad one returns false, writes an error and leaves the caller's store value as it
// was. The file name handed to the parser is the label its errors start with, so the parsing cases
// need no file. A path that does not exist is no error and gives the defaults.
TEST(StoreSettings, ReadsEveryKey) {
  StoreSettings s;
  std::string error;
  ASSERT_TRUE(ParseStoreSettings(R"({
    "store": "AppleAppStore", "initialiseSeconds": 0.5, "initialiseFailure": "AppNotKnown",
    "purchaseSeconds": 2, "deferredSeconds": 3,
    "products": [
      {"id": "com.a.coins", "price": "$0.99", "amount": 0.99, "currency": "USD", "title": "Coins"},
      {"id": "com.a.noads", "price": "2,99 €", "amount": 2.99, "currency": "EUR", "available": false,
       "outcome": "failed", "failure": "PaymentDeclined"}],
    "owned": ["com.a.noads"],
    "removeAdsProductId": "com.a.noads", "billingBridgeClass": "com.a.Bridge"})",
                                 "store.json", s, &error))
      << error;
  EXPECT_EQ(s.store, "AppleAppStore");
  EXPECT_FLOAT_EQ(s.initialiseSeconds, 0.5f);
  // No key sets this flag directly: naming a reason in initialiseFailure is what makes the start
  // fail.
  EXPECT_TRUE(s.initialiseFails);
  EXPECT_EQ(s.initialiseFailure, InitializationFailureReason::AppNotKnown);
  EXPECT_FLOAT_EQ(s.purchaseSeconds, 2);
  EXPECT_FLOAT_EQ(s.deferredSeconds, 3);
  // Stops here on a wrong count, because the checks below index both products.
  ASSERT_EQ(s.products.size(), 2u);
  EXPECT_EQ(s.products[0].price, "$0.99");
  // The first product gives no outcome, so this is the default.
  EXPECT_EQ(s.products[0].outcome, PurchaseOutcome::Success);
  EXPECT_EQ(s.products[1].currency, "EUR");
  EXPECT_FALSE(s.products[1].available);
  EXPECT_EQ(s.products[1].outcome, PurchaseOutcome::Failed);
  EXPECT_EQ(s.owned, std::vector<std::string>{"com.a.noads"});
  EXPECT_EQ(s.removeAdsProductId, "com.a.noads");
  EXPECT_EQ(s.billingBridgeClass, "com.a.Bridge");
}

TEST(StoreSettings, RefusesBadFilesWholeNamingThePlace) {
  struct Case {
    const char* text;
    const char* error;  // a fragment of the one error
  };
  // Broken JSON is placed by line, as in store.json:1:, and a wrong value by its key path with
  // indexes from zero: the second of two products with id "a" is reported at products[1].id. The
  // owned row fails on a link between keys, since "b" is not among the products.
  const Case cases[] = {
      {"{\"store\": ", "store.json:1:"},
      {"[]", "store.json: expects a record"},
      {R"({"stores": "GooglePlay"})", "store.json: stores: unknown key"},
      {R"({"store": "Steam"})", "store.json: store: expects one of"},
      {R"({"purchaseSeconds": -1})", "store.json: purchaseSeconds: expects seconds"},
      {R"({"initialiseSeconds": "soon"})", "store.json: initialiseSeconds: expects seconds"},
      {R"({"initialiseFailure": "Broken"})", "store.json: initialiseFailure: expects \"\" or one of"},
      {R"({"products": {}})", "store.json: products: expects a list"},
      {R"({"products": [{"price": "$1"}]})", "store.json: products[0]: a product needs an \"id\""},
      {R"({"products": [{"id": "a b"}]})", "store.json: products[0].id: expects a product identifier"},
      {R"({"products": [{"id": "a"}, {"id": "a"}]})", "store.json: products[1].id: repeats"},
      {R"({"products": [{"id": "a", "amount": -2}]})", "store.json: products[0].amount"},
      {R"({"products": [{"id": "a", "currency": "usd"}]})", "store.json: products[0].currency"},
      {R"({"products": [{"id": "a", "outcome": "maybe"}]})", "store.json: products[0].outcome: expects one of"},
      {R"({"products": [{"id": "a", "failure": "Nope"}]})", "store.json: products[0].failure"},
      {R"({"products": [{"id": "a", "available": 1}]})", "store.json: products[0].available: expects true or false"},
      {R"({"products": [{"id": "a", "colour": 1}]})", "store.json: products[0].colour: unknown key"},
      {R"({"owned": ["b"], "products": [{"id": "a"}]})", "store.json: owned[0]: names no product"},
      {R"({"removeAdsProductId": "no/ads"})", "store.json: removeAdsProductId: expects a product identifier"},
  };
  for (const Case& c : cases) {
    StoreSettings s;
    // A marker that is neither the default nor an accepted store name, so a parser that reset or
    // half filled the settings before failing would show, even for texts without a store key.
    s.store = "unchanged";
    std::string error;
    EXPECT_FALSE(ParseStoreSettings(c.text, "store.json", s, &error)) << c.text;
    // Searches for a fragment, so the wording after it may change without breaking the row.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    EXPECT_EQ(s.store, "unchanged") << c.text;
  }
}

TEST(StoreSettings, AMissingFileIsTheDefaultsAndTheShippedFileReads) {
  StoreSettings s;
  // Here the marker must vanish: loading a missing file has to overwrite old values with the
  // defaults, not leave them standing.
  s.store = "unchanged";
  std::string error;
  EXPECT_TRUE(LoadStoreSettings("/nonexistent/store.json", s, &error));
  EXPECT_EQ(s.store, "GooglePlay");
  EXPECT_TRUE(s.products.empty());

  const char* source = std::getenv("REDOUBT_SOURCE_DIR");
  // The variable must be set by whoever runs the tests; stopping here keeps a null pointer out of
  // the std::string below.
  ASSERT_NE(source, nullptr);
  const std::string shipped = std::string(source) + "/content/store.json";
  // Checked separately because LoadStoreSettings also returns true for a missing file, which would
  // hide a wrong path.
  ASSERT_TRUE(std::filesystem::exists(shipped));
  ASSERT_TRUE(LoadStoreSettings(shipped, s, &error)) << error;
  EXPECT_FALSE(s.products.empty());
  // The remove-ads id has to name a product in the shipped list, as Find gives null for an id it
  // does not hold.
  EXPECT_NE(s.Find(s.removeAdsProductId), nullptr);
}

}  // namespace
}  // namespace redoubt::sdk
