// Attribution: connected at start with the Google Play store type and the mediation SDK's
// impressions; purchases reported only for Google Play receipts, whatever else a receipt holds.

#include "analytics/attribution_settings.h"
#include "analytics/tenjin_sdk_initializer.h"
#include "analytics_fixture.h"
#include "monetisation/ads_manager.h"
#include "platform/sdk/analytics/attribution_sdk.h"

namespace redoubt::testing {
namespace {

// Drives the attribution component through its life and reads the result from the shared analytics
// log. MakeInitializer builds a live TenjinSdkInitializer with a given key, the test then shows an
// ad or hands over a purchase, and the log holds whatever was reported. Purchases go in either as
// a store receipt, which the component must parse and may turn down, or as a direct report with
// ready arguments. The log grows through a test, so the receipt cases compare counts taken before
// and after each purchase.
class Attribution : public AnalyticsTest {
 protected:
  // The object stays inactive until the key is set, so the component is not woken with its key
  // still missing. The single frame after activation lets it start, which is why callers can look
  // at instance at once.
  TenjinSdkInitializer* MakeInitializer(std::string key = "TESTKEY123") {
    GameObject* go = GameObject::Create("Tenjin");
    go->SetActive(false);
    auto* t = go->AddComponent<TenjinSdkInitializer>();
    t->tenjinKey = std::move(key);
    go->SetActive(true);
    Frames(1, kFrame);
    return t;
  }
  // Points into the log itself rather than at copies, so use a list before anything more is logged
  // and fetch a new one after each report.
  static std::vector<const sdk::AnalyticsEvent*> Transactions() {
    std::vector<const sdk::AnalyticsEvent*> out;
    for (auto& e : sdk::AnalyticsLog::Events())
      if (e.service == "attribution" && e.name == "transaction") out.push_back(&e);
    return out;
  }
};

TEST_F(Attribution, ConnectsAtStartAndHearsPaidAds) {
  MakeShell();
  TenjinSdkInitializer* t = MakeInitializer();
  EXPECT_EQ(TenjinSdkInitializer::initializer.get(), t);
  ASSERT_NE(t->instance, nullptr);
  EXPECT_TRUE(t->instance->IsConnected());
  EXPECT_EQ(t->instance->appStoreType(), sdk::AppStoreType::GooglePlay);
  Run(3);
  AdsManager::ShowRewardedAd(nullptr, "Revive");
  Run(3);
  // The whole list is compared, so a second connect, or an impression before the rewarded ad's,
  // would fail here.
  EXPECT_EQ(Events("attribution"), (std::vector<std::string>{"connect", "ad_impression"}));
  // The account key is written nowhere.
  for (auto& e : sdk::AnalyticsLog::Events())
    for (auto& [k, v] : e.parameters) EXPECT_NE(v, Variant("TESTKEY123"));
}

TEST_F(Attribution, WithoutAKeyNothingConnectsAndPurchasesAreNotReported) {
  LogCapture log;
  TenjinSdkInitializer* t = MakeInitializer("");
  EXPECT_EQ(t->instance, nullptr);
  EXPECT_TRUE(log.Contains("attribution stays off", LogLevel::Info));
  // Having no key is a normal state: it is logged as information and must not show up as an error.
  EXPECT_FALSE(log.Contains("attribution", LogLevel::Error));
  // The same form of receipt is reported in OnlyGooglePlayReceiptsAreReported, so only the missing
  // key can keep this one out of the log.
  t->OnProcessPurchase({"gold_pack", 0.99, "USD", R"({"Store":"GooglePlay","Payload":"{}"})"});
  EXPECT_TRUE(Transactions().empty());
}

// The key is a setting of the build: a scene leaves the field empty and the content folder's
// attribution.json names it; a file that says nothing usable is no key, and a broken one is named.
TEST_F(Attribution, TheKeyComesFromTheBuildsSettings) {
  // A null error means that no attribution error may be logged. An empty key, an absent member and
  // an absent file all count as having no key, while a wrong type is an error that names the
  // member.
  const struct {
    const char* what;
    const char* file;  // nullptr: no file
    bool connects;
    const char* error;
  } cases[] = {
      {"a key", R"({"tenjinKey": "BUILDKEY42"})", true, nullptr},
      {"no file", nullptr, false, nullptr},
      {"an empty key", R"({"tenjinKey": ""})", false, nullptr},
      {"no key member", R"({})", false, nullptr},
      {"a key that is no text", R"({"tenjinKey": 42})", false, "attribution.json: tenjinKey: expects a text"},
      {"no JSON object", R"(["BUILDKEY42"])", false, "attribution.json: expects a JSON object"},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the initializer of the previous case, so only this case's component is alive.
    World::Reset();
    std::filesystem::remove(root_ / "content/attribution.json");
    if (c.file) WriteContent("attribution.json", c.file);
    // Must come after the file is changed and before the initializer is made, or the case could be
    // answered from settings read for the case before.
    AttributionSettings::Reset();
    LogCapture log;
    // The component's own key is left empty, so a connection can only come from the file.
    TenjinSdkInitializer* t = MakeInitializer("");
    EXPECT_EQ(t->instance != nullptr, c.connects);
    if (c.connects) {
      EXPECT_TRUE(t->instance->IsConnected());
    }
    if (c.error) {
      EXPECT_TRUE(log.Contains(c.error, LogLevel::Error));
    } else {
      EXPECT_FALSE(log.Contains("attribution", LogLevel::Error));
    }
  }
  // Leaves no settings from the last case behind for the tests that follow.
  AttributionSettings::Reset();
}

// A receipt or signature as the record carries it: its length, not its text.
Variant Redact(const Variant& clear) {
  // The pointer is null when the Variant holds no text, and an absent value then stays an empty
  // Variant. The signature "c2ln" becomes "[4 characters]", whereas a receipt without a signature
  // expects no value at all.
  const std::string* text = clear.as<std::string>();
  return text ? Variant(sdk::AttributionInstance::Redacted(*text)) : Variant();
}

TEST_F(Attribution, OnlyGooglePlayReceiptsAreReported) {
  struct Case {
    const char* receipt;
    bool reported;
    Variant json;
    Variant signature;
  };
  // Payload is JSON written as text inside JSON, hence the doubled escapes: the first case unpacks
  // to a json text of 19 characters, {"orderId":"GPA.1"}. An empty payload object still counts as
  // a receipt, but a payload given as an object instead of text does not.
  const Case cases[] = {
      {R"({"Store":"GooglePlay","Payload":"{\"json\":\"{\\\"orderId\\\":\\\"GPA.1\\\"}\",\"signature\":\"c2ln\"}"})",
       true, Variant(R"({"orderId":"GPA.1"})"), Variant("c2ln")},
      {R"({"Store":"GooglePlay","Payload":"{\"json\":\"data\"}"})", true, Variant("data"), Variant()},
      {R"({"Store":"GooglePlay","Payload":"{}"})", true, Variant(), Variant()},
      {R"({"Store":"AppleAppStore","Payload":"MIIT..."})", false, {}, {}},
      {R"({"Store":"GooglePlay"})", false, {}, {}},
      {R"({"Payload":"{}"})", false, {}, {}},
      {R"({"Store":"GooglePlay","Payload":"not json"})", false, {}, {}},
      {R"({"Store":"GooglePlay","Payload":{"json":"x"}})", false, {}, {}},
      {R"(["GooglePlay"])", false, {}, {}},
      {"", false, {}, {}},
      {"{\"Store\":", false, {}, {}},
  };
  TenjinSdkInitializer* t = MakeInitializer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.receipt);
    const size_t before = Transactions().size();
    t->OnProcessPurchase({"remove_ads", 2.49, "EUR", c.receipt});
    const auto after = Transactions();
    // Stops the test on a mismatch, because after.back() below needs the new transaction to exist.
    ASSERT_EQ(after.size() - before, c.reported ? 1u : 0u);
    if (!c.reported) continue;
    // A store receipt always stands for a quantity of one and carries no transaction id. The full
    // record is compared, so an additional parameter fails too.
    const VariantRecord expected = {{"product_id", Variant("remove_ads")},
                                    {"currency", Variant("EUR")},
                                    {"quantity", Variant(1)},
                                    {"unit_price", Variant(2.49)},
                                    {"transaction_id", Variant()},
                                    {"receipt", Redact(c.json)},
                                    {"signature", Redact(c.signature)}};
    EXPECT_EQ(after.back()->parameters, expected);
  }
}

TEST_F(Attribution, DirectReportsCarryTheirOwnArguments) {
  TenjinSdkInitializer* t = MakeInitializer();
  t->CompletedAndroidPurchase("gold", "USD", 2, 1.5, "receipt", "sig");
  t->CompletedIosPurchase("gold", "USD", 3, 1.5, "tx-1", "receipt");
  auto tx = Transactions();
  ASSERT_EQ(tx.size(), 2u);
  // Wrapping the records in a Variant allows lookup by parameter name instead of by position.
  const Variant android(tx[0]->parameters), ios(tx[1]->parameters);
  EXPECT_EQ(*android.find("quantity"), Variant(2));
  // The parameter is present but empty: the Android call takes no transaction id, just as the iOS
  // call takes no signature.
  EXPECT_EQ(*android.find("transaction_id"), Variant());
  EXPECT_EQ(*android.find("signature"), Variant("[3 characters]")) << "a signature is never recorded in the clear";
  EXPECT_EQ(*android.find("receipt"), Variant("[7 characters]"));
  EXPECT_EQ(*ios.find("quantity"), Variant(3));
  EXPECT_EQ(*ios.find("transaction_id"), Variant("tx-1"));
  EXPECT_EQ(*ios.find("signature"), Variant());
}

}  // namespace
}  // namespace redoubt::testing
