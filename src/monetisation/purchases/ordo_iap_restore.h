#pragma once
// OrdoIAPRestore: the restore button's component. It listens to every purchase result from before
// its first frame for as long as it lives: each success (restored or newly bought) raises
// `onRestoreSuccess` with the product identifier, and the build's remove-ads product removes ads;
// each failure raises `onRestoreFail` with the empty text.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/events.h"
#include "platform/sdk/store/store_sdk.h"

namespace redoubt::OrdoNativeIAP {

struct IAPRestoreIDs;

class OrdoIAPRestore : public Component {
 public:
  SceneEventOf<std::string> onRestoreSuccess;
  SceneEventOf<std::string> onRestoreFail;

  void Start() override;
  /// Its listeners end with it.
  void OnDestroy() override;

  /// Bound to the restore button.
  void fetchRestoreIds();
  void registerCallbacks();
  void deregisterCallbacks();
  /// Does nothing.
  void callOnRestoreFetch(const IAPRestoreIDs& restoreIds);

  void callRestoreSuccess(const sdk::PurchaseEventArgs& args);
  void callRestoreFail(const std::string& errorMsg);

 private:
  ListenerId successListener_ = 0, failListener_ = 0;
};

}  // namespace redoubt::OrdoNativeIAP
