#pragma once
// OrdoIAPAndroid: the direct bridge to the native billing plug-in on Android (one per process).
// On first use it creates the native bridge object (class: the build setting
// PurchaseSettings::BillingBridgeClass), hands it the application context and the current activity,
// and starts its billing SDK. The plug-in's answers come back on OrdoIAPListener's entry points, so a
// purchase bought here is granted only once the store confirms it, like any other.

#include <string_view>

#include "platform/engine/events.h"

namespace redoubt::OrdoNativeIAP {

class OrdoIAPListener;

class OrdoIAPAndroid {
 public:
  /// The bridge, created on first use. Dropped by World::Reset.
  static OrdoIAPAndroid& getInstance();

  void purchaseThisProduct(std::string_view productId);
  void getProductPrice(std::string_view productId);
  /// Only when running on Android.
  void restorePurchases();

  /// The native object (0 when its class does not exist in this build).
  int nativeBridge() const { return bridge_; }
  /// Declared; nothing reads it.
  OrdoIAPListener* _ordoIAPListener = nullptr;

  OrdoIAPAndroid(const OrdoIAPAndroid&) = delete;
  OrdoIAPAndroid& operator=(const OrdoIAPAndroid&) = delete;
  ~OrdoIAPAndroid();

 private:
  OrdoIAPAndroid();
  int bridge_ = 0;
  ListenerId prices_ = 0, purchased_ = 0, failed_ = 0, restored_ = 0;
};

}  // namespace redoubt::OrdoNativeIAP
