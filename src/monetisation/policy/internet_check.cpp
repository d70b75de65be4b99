/*
 * Keeps looking at the connection by two routes back into CheckConnection. While the device is
 * online a call scheduled by name renews itself; while it is offline the alert's close callback
 * takes over.  The alert id links the two, telling a look that its own alert may still be up.
 */
#include "monetisation/policy/internet_check.h"

#include "monetisation/policy/ad_constants.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/sdk/dialogs/native_alert.h"

namespace redoubt {
namespace {
const TypeRegistration<InternetCheck> kInternetCheck =
    Reflect<InternetCheck>("InternetCheck")
        .Field("alert", &InternetCheck::alert)
        .Method("Internet", &InternetCheck::Internet)
        .Method("CheckConnection", &InternetCheck::CheckConnection)
        .Method("Retry_Btn_Clicked", &InternetCheck::Retry_Btn_Clicked);
}  // namespace

void InternetCheck::Start() { Invoke("Internet", 0); }

void InternetCheck::OnDestroy() {
  // The alert outlives us on screen; its completion finds no one (the listener holds a weak handle).
  alert = 0;
}

void InternetCheck::Internet() { CheckConnection(); }

void InternetCheck::CheckConnection() {
  if (AdConstants::isInternetReachable()) {
    if (!IsInvoking("Internet")) Invoke("Internet", 0);
    return;
  }
  if (alert != 0 && sdk::NativeAlert::IsOpen()) return;
  Debug::Log("No internet connection");
  Ref<InternetCheck> self(this);
  alert =
      sdk::NativeAlert::Show("No Internet Connection", "Check Your Internet Connection And Try Again.", "OK", [self] {
        InternetCheck* check = self.get();
        if (!check) return;
        // Cleared before the new look, so that the open-alert test cannot stop it from showing the
        // alert again when the device is still offline.
        check->alert = 0;
        check->CheckConnection();
      });
}

void InternetCheck::Retry_Btn_Clicked() { CheckConnection(); }

}  // namespace redoubt
