/*
 * Keeps a demo coin balance in the preferences and mirrors it, with the latest purchase result,
 * into two optional labels. The purchase handlers are reflected by name so that scene events can
 * call them. Price requests go out through the native bridge, while prices are picked up
 * separately from the listener's static event, from Start until OnDestroy.
 */
#include "monetisation/purchases/ordo_iap_example.h"

#include "monetisation/ordo_debuger.h"
#include "monetisation/purchases/ordo_iap_android.h"
#include "monetisation/purchases/ordo_iap_listener.h"
#include "platform/engine/prefs.h"
#include "platform/engine/reflect.h"
#include "platform/engine/saturating.h"

namespace redoubt::OrdoNativeIAP {
namespace {

constexpr std::string_view kCoinsKey = "dummycoins";

const TypeRegistration<OrdoIAPExample> kExample =
    Reflect<OrdoIAPExample>("OrdoIAPExample")
        .Field("coinsText", &OrdoIAPExample::coinsText)
        .Field("statusText", &OrdoIAPExample::statusText)
        .Method("itemPurchaseSuccess", &OrdoIAPExample::itemPurchaseSuccess)
        .Method("itemPurchaseFail", &OrdoIAPExample::itemPurchaseFail)
        .Method("getItemPrice", &OrdoIAPExample::getItemPrice);

}  // namespace

void OrdoIAPExample::Start() {
  ShowCoins();
  // The event is static and outlives this component, so the id is kept for OnDestroy to remove.
  // The callback captures nothing and only logs.
  priceListener_ = OrdoIAPListener::OnProductPriceSuccess.Add([](const std::string& id, const std::string& price) {
    const std::string line = "OrdoIAPExample: OrdoIAPListener_OnProductPriceSuccess: " + id;
    OrdoDebuger::Log(line);
    OrdoDebuger::Log(line + price);
  });
}

void OrdoIAPExample::OnDestroy() { OrdoIAPListener::OnProductPriceSuccess.Remove(priceListener_); }

void OrdoIAPExample::ShowCoins() {
  if (Text* t = coinsText.get()) t->text = std::to_string(PlayerPrefs::GetInt(kCoinsKey, 0));
}

void OrdoIAPExample::Status(const std::string& text) {
  if (Text* t = statusText.get()) t->text = text;
}

void OrdoIAPExample::itemPurchaseSuccess(int id) {
  // Indexed directly by id; slot 0 is filler because id 0 grants no coins. With 50 stored, id 2
  // stores 80.
  static constexpr int kCoins[] = {0, 120, 30, 100};
  if (id == 0) {
    Status("Item Purchase Successfully");
  } else if (id >= 1 && id <= 3) {
    // Saturating, so a huge balance stays at the limit instead of wrapping negative.
    PlayerPrefs::SetInt(kCoinsKey, SaturatingAdd(PlayerPrefs::GetInt(kCoinsKey, 0), kCoins[id]));
    Status(std::to_string(kCoins[id]) + " coins purchased");
  }
  // Runs for unknown ids too, which change neither balance nor status.
  ShowCoins();
}

void OrdoIAPExample::itemPurchaseFail() { Status("Fail To Purchase Item"); }

void OrdoIAPExample::callThisEventResponse(const IAPRestoreIDs& obj) { Status(obj.ToString()); }

void OrdoIAPExample::getItemPrice(std::string productID) { OrdoIAPAndroid::getInstance().getProductPrice(productID); }

}  // namespace redoubt::OrdoNativeIAP
