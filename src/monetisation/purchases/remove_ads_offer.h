#pragma once
// RemoveAdsOffer: the shop's remove-ads button is offered only while ads are shown. Each time its
// object is enabled (the shop opening) it hides the object when the ads have been removed
// ("ADS_KEY" 0, by a purchase or a restore), so a player who paid never sees the offer again.

#include "platform/engine/component.h"

namespace redoubt {

class RemoveAdsOffer : public Component {
 public:
  void OnEnable() override;
  /// Hides the offer when ads are removed; true when it is still offered.
  bool Refresh();
};

}  // namespace redoubt
