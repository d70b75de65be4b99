#pragma once
// A clean engine with the store stand-in selling three products (a consumable pack of coins, the
// remove-ads product and a starter pack), a shell object holding the listener and the purchaser,
// and helpers to make buttons whose scene events count what they did.

#include <functional>
#include <string>
#include <vector>

#include "monetisation/ordo_remote_config.h"
#include "monetisation/policy/ad_constants.h"
#include "monetisation/purchases/ordo_iap_button.h"
#include "monetisation/purchases/ordo_iap_listener.h"
#include "monetisation/purchases/ordo_iap_restore.h"
#include "monetisation/purchases/store_purchaser.h"
#include "platform/engine/engine_fixture.h"
#include "platform/engine/io/device.h"
#include "platform/sdk/analytics/analytics_sdk.h"
#include "platform/sdk/store/store_sdk.h"

namespace redoubt::testing {

inline constexpr const char* kCoins = "com.redoubt.coins_120";
inline constexpr const char* kRemoveAds = "com.redoubt.removeads";
inline constexpr const char* kStarter = "com.redoubt.starter";

class PurchasesTest : public EngineTest {
 public:
  static constexpr float kFrame = 1.0f / 20.0f;

 protected:
  void SetUp() override {
    EngineTest::SetUp();
    sdk::StoreSdk::SetSettings(TestSettings());
    OrdoRemoteConfig::logcat = true;
  }

  static sdk::StoreSettings TestSettings() {
    sdk::StoreSettings s;
    s.purchaseSeconds = 0.5f;
    s.products = {{kCoins, "$0.99", 0.99, "USD", "120 Coins"},
                  {kRemoveAds, "$2.99", 2.99, "USD", "Remove Ads"},
                  {kStarter, "€4,99", 4.99, "EUR", "Starter Pack"}};
    s.removeAdsProductId = kRemoveAds;
    s.billingBridgeClass = "com.redoubt.billing.Bridge";
    return s;
  }

  static void Store(const std::function<void(sdk::StoreSettings&)>& change) {
    sdk::StoreSettings s = sdk::StoreSdk::Settings();
    change(s);
    sdk::StoreSdk::SetSettings(s);
  }

  /// The shell object with the listener and the purchaser (coins and the starter pack consumable,
  /// remove-ads not), started and, after a second, initialised.
  StorePurchaser* MakePurchaser(bool run = true) {
    GameObject* go = GameObject::Create("IAP");
    go->SetActive(false);
    auto* listener = go->AddComponent<OrdoNativeIAP::OrdoIAPListener>();
    purchaser = go->AddComponent<StorePurchaser>();
    purchaser->IAP_SKUS_Consumables = {kCoins, kStarter};
    purchaser->IAP_SKUS_NonConsumables = {kRemoveAds};
    purchaser->_ordoIAPListener = Ref<OrdoNativeIAP::OrdoIAPListener>(listener);
    go->SetActive(true);
    if (run) Run(1);
    return purchaser;
  }

  struct Counts {
    int success = 0, fail = 0;
  };

  /// A purchase button for `product`; its scene events count into the returned record.
  OrdoNativeIAP::OrdoIAPButton* MakeButton(const std::string& product, Counts& counts, Text** label = nullptr) {
    GameObject* go = GameObject::Create("Buy " + product);
    auto* button = go->AddComponent<OrdoNativeIAP::OrdoIAPButton>();
    button->productId = product;
    if (label) {
      *label = go->AddComponent<Text>();
      button->_priceTxt = Ref<Text>(*label);
    }
    button->onPurchaseSuccess.AddListener([&counts] { ++counts.success; });
    button->onPurchaseFail.AddListener([&counts] { ++counts.fail; });
    return button;
  }

  OrdoNativeIAP::OrdoIAPRestore* MakeRestore(std::vector<std::string>& restored, int& failures) {
    auto* r = GameObject::Create("Restore")->AddComponent<OrdoNativeIAP::OrdoIAPRestore>();
    r->onRestoreSuccess.AddListener([&restored](std::string id) { restored.push_back(std::move(id)); });
    r->onRestoreFail.AddListener([&failures](std::string) { ++failures; });
    return r;
  }

  static void Run(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }

  static bool AdWasShowing() { return AdConstants::IsAdWasShowing; }

  /// The events the analytics service received directly.
  static std::vector<sdk::AnalyticsEvent> Analytics() {
    std::vector<sdk::AnalyticsEvent> out;
    for (auto& e : sdk::AnalyticsLog::Events())
      if (e.service == "analytics") out.push_back(e);
    return out;
  }

  static void SetPlatform(RuntimePlatform platform) {
    DeviceFacts facts = CurrentDeviceFacts();
    facts.platform = platform;
    SetDeviceFacts(facts);
  }

  void TearDown() override {
    ResetDeviceFacts();
    EngineTest::TearDown();
  }

  StorePurchaser* purchaser = nullptr;
};

}  // namespace redoubt::testing
