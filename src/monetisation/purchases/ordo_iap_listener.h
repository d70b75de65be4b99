#pragma once
// OrdoIAPListener: turns the store's results into four static events that the purchase UI
// subscribes to. Its entry points are called by the store purchaser and by the native billing
// bridge (OrdoIAPAndroid).
//
// A success is raised only for a purchase the store confirms: its receipt must be one the store
// issued for that product (sdk::StoreSdk::ValidateReceipt), and each transaction is raised once —
// a forged or altered receipt, or the same transaction delivered a second time, grants nothing and
// leaves a warning (which never quotes the receipt).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/events.h"
#include "platform/sdk/store/store_sdk.h"

namespace redoubt::OrdoNativeIAP {

/// A restore report of the native bridge; JSON with the same field names.
struct IAPRestoreIDs {
  int32_t status = -1;
  int32_t count = 0;
  std::vector<std::string> productIds;

  /// "status: 1 count: 2 productIds:  [0] a :  [1] b : "
  std::string ToString() const;
};

class OrdoIAPListener : public Component {
 public:
  /// Declared for the bridge's price messages; nothing uses it.
  struct ProductPriceInfo {
    std::string productID;
    std::string productPrice;
  };

  // Static events; each goes to all current subscribers. Cleared by World::Reset.
  /// A purchase completed: the product (identifier, metadata, receipt).
  static inline Event<const sdk::PurchaseEventArgs&> purchaseSuccess;
  /// A purchase failed: the failure reason's name.
  static inline Event<const std::string&> purchaseFail;
  static inline Event<const IAPRestoreIDs&> purchaseRestore;
  /// A localised price for a product: (productID, productPrice).
  static inline Event<const std::string&, const std::string&> OnProductPriceSuccess;

  /// Survives scene loads from its first frame.
  void Start() override;

  // Entry points ------------------------------------------------------------------------------------
  /// Raises `purchaseSuccess` when the store confirms the purchase (see the top of this file).
  static void purchaseSuccessfull(const sdk::PurchaseEventArgs& args);
  static void purchaseFailed(std::string_view error);
  /// Reads `jsonData` as IAPRestoreIDs and raises `purchaseRestore`; malformed data raises nothing
  /// and logs an error naming the place.
  static void purchaseRestored(std::string_view jsonData);
  static void productPriceSuccessFull(std::string_view productID, std::string_view localizedPrice);

  /// Reads a restore report; false with `error` naming the place when it is malformed.
  static bool ReadRestoreIds(std::string_view jsonData, IAPRestoreIDs& out, std::string* error);

  // By-name forms of the entry points that take one text, for messages from native code.
  void purchaseFailedMessage(std::string error) { purchaseFailed(error); }
  void purchaseRestoredMessage(std::string jsonData) { purchaseRestored(jsonData); }
};

}  // namespace redoubt::OrdoNativeIAP
