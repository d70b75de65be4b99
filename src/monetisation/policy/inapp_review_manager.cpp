/*
 * Runs the store's review flow as a coroutine and logs how it ended. A caller finds the component
 * through the ad controller and calls showRateMenu, which starts the routine and hands nothing
 * back, so the caller cannot learn the outcome. Both steps are operations polled until done, and
 * an error in either one ends the routine.
 */
#include "monetisation/policy/inapp_review_manager.h"

#include <memory>
#include <string>

#include "monetisation/ad_controller.h"
#include "monetisation/policy/ad_constants.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/sdk/review/review_sdk.h"

namespace redoubt {
namespace {
const TypeRegistration<InappReviewManager> kInappReviewManager =
    Reflect<InappReviewManager>("InappReviewManager")
        .Method("showRateMenu", &InappReviewManager::showRateMenu)
        .Method("requireRate", &InappReviewManager::requireRate);

void LogError(sdk::ReviewErrorCode code) {
  Debug::Log(AdConstants::Colorize(sdk::ReviewErrorName(code), "orange", false));
}
}  // namespace

InappReviewManager* InappReviewManager::Current() {
  AdController* ads = AdController::instance.get();
  if (!ads) return nullptr;
  // The cast gives null both for an empty iapInstance and for a component of another type, so
  // callers must test the result.
  return dynamic_cast<InappReviewManager*>(ads->iapInstance.get());
}

void InappReviewManager::showRateMenu() { StartCoroutine(requireRate()); }

Routine InappReviewManager::requireRate() {
  co_await WaitForSecondsRealtime{0.1f};
  sdk::ReviewManager manager;
  std::shared_ptr<const sdk::ReviewOperation> request = manager.RequestReviewFlow();
  // The waits capture plain pointers: the operations live in this frame's locals meanwhile.
  const sdk::ReviewOperation* requested = request.get();
  co_await WaitUntil{[requested] { return requested->isDone; }};
  if (request->error != sdk::ReviewErrorCode::NoError) {
    LogError(request->error);
    co_return;
  }
  // The launch takes the finished request's result, so it has to come after the wait and the error
  // check above.
  std::shared_ptr<const sdk::ReviewOperation> launch = manager.LaunchReviewFlow(request->result);
  const sdk::ReviewOperation* launched = launch.get();
  co_await WaitUntil{[launched] { return launched->isDone; }};
  if (launch->error != sdk::ReviewErrorCode::NoError) {
    LogError(launch->error);
    co_return;
  }
  Debug::Log(AdConstants::Colorize("Rate Us operation successfull", "green", false));
}

}  // namespace redoubt
