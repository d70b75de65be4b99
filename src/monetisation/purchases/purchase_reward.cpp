/*
 * Adds a fixed amount to a balance in PlayerPrefs and mirrors that balance in a label. Grant
 * reads, adds, limits and saves, then calls Show, which reads storage again, so the label gives
 * the stored result and not the unlimited sum.
 */
#include "monetisation/purchases/purchase_reward.h"

#include <limits>

#include "platform/engine/prefs.h"
#include "platform/engine/reflect.h"

namespace redoubt {
namespace {

const TypeRegistration<PurchaseReward> kReward = Reflect<PurchaseReward>("PurchaseReward")
                                                     .Field("currencyKey", &PurchaseReward::currencyKey)
                                                     .Field("amount", &PurchaseReward::amount)
                                                     .Field("label", &PurchaseReward::label)
                                                     .Method("Grant", &PurchaseReward::Grant)
                                                     .Method("Show", &PurchaseReward::Show);

}  // namespace

void PurchaseReward::Start() { Show(); }

void PurchaseReward::Grant() {
  // Saturate rather than wrap: a huge balance must not turn negative.
  const int64_t total = static_cast<int64_t>(PlayerPrefs::GetInt(currencyKey, 0)) + amount;
  // The sum is taken in 64 bits, where two 32-bit values cannot overflow: 2147483647 + 100 gives
  // 2147483747, which is above `most`, so 2147483647 is stored. A negative `amount` subtracts and
  // stops at `least`.
  const int64_t most = std::numeric_limits<int32_t>::max(), least = std::numeric_limits<int32_t>::min();
  PlayerPrefs::SetInt(currencyKey, static_cast<int32_t>(total > most ? most : total < least ? least : total));
  PlayerPrefs::Save();
  Show();
}

void PurchaseReward::Show() {
  if (Text* t = label.get()) t->text = std::to_string(PlayerPrefs::GetInt(currencyKey, 0));
}

}  // namespace redoubt
