#pragma once
// The install-attribution SDK as the game sees it: a handle per account key, the app-store type,
// connect, the ad-mediation SDK's impressions and purchase transactions.
//
// Stand-in behaviour: what the SDK is told goes to the analytics event log (analytics_sdk.h) with
// the service "attribution" — "connect", "ad_impression" (one per paid ad of the mediation SDK once
// subscribed) and "transaction" — and so to the trace and analytics.jsonl. The account key is a
// secret of the build: it is never written anywhere; an empty key gets no handle.

#include <optional>
#include <string>
#include <string_view>

namespace redoubt::sdk {

enum class AppStoreType { Unspecified, GooglePlay, Amazon };

/// One attribution account. Handles stay valid until the stand-in is reset.
class AttributionInstance {
 public:
  void SetAppStoreType(AppStoreType type);
  AppStoreType appStoreType() const { return store_; }
  void Connect();
  bool IsConnected() const { return connected_; }
  /// Hears every paid ad of the ad-mediation SDK from now on (once, however often it is called).
  void SubscribeAppLovinImpressions();
  /// A purchase: `transactionId` and `signature` may be absent. The record carries the receipt and
  /// the signature as their lengths (Redacted).
  void Transaction(std::string_view productId, std::string_view currencyCode, int quantity, double unitPrice,
                   const std::optional<std::string>& transactionId, const std::optional<std::string>& receipt,
                   const std::optional<std::string>& signature);
  /// How a receipt or signature is recorded: its length only, never its text.
  static std::string Redacted(const std::string& secret);

 private:
  AppStoreType store_ = AppStoreType::Unspecified;
  bool connected_ = false;
  bool subscribed_ = false;
};

namespace Attribution {
/// The handle of the account `key`; null (with an error in the engine log) for an empty key.
AttributionInstance* GetInstance(std::string_view key);
/// Transactions reported since the last reset.
int TransactionCount();
}  // namespace Attribution

}  // namespace redoubt::sdk
