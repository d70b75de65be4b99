#pragma once
// ShowMrec: a scene component that shows the medium rectangle while it is enabled.

#include <string>

#include "platform/engine/component.h"

namespace redoubt {

class ShowMrec : public Component {
 public:
  /// Gate the ad by the remote switch named `placement` (OrdoRemoteConfig::PlacementSwitch).
  bool useRC = false;
  /// The placement the ad is shown at, e.g. "Mrec_location" or "Mrec_gotohom".
  std::string placement;

  /// Shows the MREC at `placement`, unless `useRC` is set and the placement's switch is off.
  void OnEnable() override;
  /// Hides the MREC, whether or not this component showed it.
  void OnDisable() override;
};

}  // namespace redoubt
