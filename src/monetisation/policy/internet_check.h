#pragma once
// InternetCheck: watches the network. While the device is online it looks again every frame; when
// it is offline it logs "No internet connection" and opens the native alert "No Internet
// Connection" / "Check Your Internet Connection And Try Again.", and looks again when the alert is
// closed, so the alert comes back until the connection is. `Retry_Btn_Clicked` looks at once.
//
// One look is pending at a time: a retry while online does not start a second chain of looks, and
// a look while our alert is still open leaves that alert as it is.

#include "platform/engine/component.h"

namespace redoubt {

class InternetCheck : public Component {
 public:
  /// Our alert while it is open (its id), 0 otherwise.
  int alert = 0;

  void Start() override;
  void OnDestroy() override;
  /// Runs CheckConnection (scheduled by name with no delay).
  void Internet();
  void CheckConnection();
  void Retry_Btn_Clicked();
};

}  // namespace redoubt
