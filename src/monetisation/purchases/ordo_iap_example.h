#pragma once
// OrdoIAPExample: the sample purchase screen. It shows the stored coins ("dummycoins"), the result
// of a purchase, and a restore report; it asks the native bridge for prices and logs them.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/events.h"
#include "platform/engine/io/ui_graphics.h"

namespace redoubt::OrdoNativeIAP {

struct IAPRestoreIDs;

class OrdoIAPExample : public Component {
 public:
  /// Shows the stored coins (optional).
  Ref<Text> coinsText;
  /// Shows the last result (optional).
  Ref<Text> statusText;

  void Start() override;
  void OnDestroy() override;

  /// 0: "Item Purchase Successfully"; 1, 2, 3: 120, 30, 100 coins added and said so.
  void itemPurchaseSuccess(int id);
  void itemPurchaseFail();
  void callThisEventResponse(const IAPRestoreIDs& obj);
  void getItemPrice(std::string productID);

 private:
  void ShowCoins();
  void Status(const std::string& text);
  ListenerId priceListener_ = 0;
};

/// An overlay shown while the store works; destroyMe() removes the top object of its hierarchy.
class InAppLoadingMenu : public Component {
 public:
  void destroyMe();
};

}  // namespace redoubt::OrdoNativeIAP
