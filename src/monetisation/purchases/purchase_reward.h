#pragma once
// PurchaseReward: what a purchase button's success event grants in a scene — an amount added to a
// stored currency ("Cash" or "Gold" by default), saved at once so that a paid item survives a crash,
// and shown in an optional label.

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/io/ui_graphics.h"

namespace redoubt {

class PurchaseReward : public Component {
 public:
  /// The stored currency the reward adds to.
  std::string currencyKey = "Cash";
  int32_t amount = 0;
  /// Shows the stored amount (optional).
  Ref<Text> label;

  void Start() override;
  /// Adds `amount` to `currencyKey` and saves; bound to a purchase button's success.
  void Grant();
  /// Shows the stored amount in `label`.
  void Show();
};

}  // namespace redoubt
