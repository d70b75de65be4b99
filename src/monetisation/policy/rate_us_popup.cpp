/*
 * Decides when to ask for a rating and handles the answer. Update accumulates game time while the
 * pop-up is hidden and calls Show, StarClick restarts the Rate coroutine for the tapped star, and
 * Rate either closes the pop-up for good or moves on to the thank-you panel. Two stored flags
 * carry the rated and first-display states between sessions, while rated_ and rating_ guard taps
 * within one display.
 */
#include "monetisation/policy/rate_us_popup.h"

#include <cstdint>
#include <string>

#include "monetisation/analytics_service.h"
#include "monetisation/ordo_remote_config.h"
#include "monetisation/policy/inapp_review_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/prefs.h"
#include "platform/engine/reflect.h"
#include "platform/engine/time.h"

namespace redoubt {
namespace {

const TypeRegistration<RateUsPopup> kRateUsPopup = Reflect<RateUsPopup>("RateUsPopup")
                                                       .Field("rateUsBG", &RateUsPopup::rateUsBG)
                                                       .Field("rateUsPanel", &RateUsPopup::rateUsPanel)
                                                       .Field("thankYouPanel", &RateUsPopup::thankYouPanel)
                                                       .Field("stars", &RateUsPopup::stars)
                                                       .Field("timerCount", &RateUsPopup::timerCount)
                                                       .Field("ShowRateUS", &RateUsPopup::ShowRateUS)
                                                       .Method("StarClick", &RateUsPopup::StarClick);

constexpr std::string_view kIsRatedKey = "RateUsPopup_IsRated";
constexpr std::string_view kFirstTimeKey = "IsFirstTimeRateUsDisplayed";
/// Seconds of play before the very first display.
constexpr float kFirstDisplaySeconds = 60;

bool Visible(const Ref<GameObject>& go) { return go && go->activeSelf(); }
void SetVisible(const Ref<GameObject>& go, bool visible) {
  if (go) go->SetActive(visible);
}
void Send(const std::string& eventName) {
  if (AnalyticsService* hub = AnalyticsService::Current()) hub->CustomEvent(eventName);
}

}  // namespace

bool RateUsPopup::IsRated() { return PlayerPrefs::GetInt(kIsRatedKey, 0) == 1; }
void RateUsPopup::SetIsRated(bool value) { PlayerPrefs::SetInt(kIsRatedKey, value ? 1 : 0); }
bool RateUsPopup::IsFirstTimeRateUsDisplayed() { return PlayerPrefs::GetInt(kFirstTimeKey, 0) == 1; }
void RateUsPopup::SetIsFirstTimeRateUsDisplayed(bool value) { PlayerPrefs::SetInt(kFirstTimeKey, value ? 1 : 0); }

void RateUsPopup::Awake() {
  if (IsRated()) Destroy(gameObject());
}

void RateUsPopup::Update() {
  if (IsRated() || Visible(rateUsBG) || Visible(thankYouPanel)) return;
  timerCount += Time::deltaTime();
  // The stored flag is raised before showing, so this branch is taken once per installation's
  // preferences. With a remote value of 90, the first display comes at 60 counted seconds and
  // later ones after 90 each.
  if (!IsFirstTimeRateUsDisplayed() && timerCount >= kFirstDisplaySeconds) {
    SetIsFirstTimeRateUsDisplayed(true);
    Show();
  } else if (timerCount >= static_cast<float>(OrdoRemoteConfig::Rate_us_popup)) {
    Show();
  }
}

void RateUsPopup::Show() {
  timerCount = 0;
  for (const Ref<GameObject>& star : stars) SetVisible(star, false);
  SetVisible(thankYouPanel, false);
  SetVisible(rateUsBG, true);
  SetVisible(rateUsPanel, true);
}

void RateUsPopup::StarClick(int index) {
  // Once a high rating went out (event sent, game rated) the pop-up is closing: a second tap would
  // report it twice. A low rating still waiting for its thank-you gives way to the new choice.
  if (rated_) return;
  if (rating_) StopCoroutine(rating_);
  // Stars above the index are hidden as well, so a lower second choice takes back the earlier one:
  // after 3 and then 1, only stars 0 and 1 remain.
  for (size_t i = 0; i < stars.size(); ++i) SetVisible(stars[i], static_cast<int>(i) <= index);
  rating_ = StartCoroutine(Rate(index));
}

Routine RateUsPopup::Rate(int index) {
  if (index >= 3) {
    // Set before the wait below, so that a tap during the closing second is turned away by
    // StarClick and cannot stop this routine.
    rated_ = true;
    // The event carries the 1-based count: index 3 sends "Rate_US_4_Star".
    Send("Rate_US_" + std::to_string(static_cast<int64_t>(index) + 1) + "_Star");
    SetIsRated(true);
    if (InappReviewManager* review = InappReviewManager::Current()) review->showRateMenu();
    co_await WaitForSeconds{1.0f};
    Destroy(gameObject());
    co_return;
  }
  co_await WaitForSeconds{0.5f};
  // Only the panel is hidden. The background stays as it is, and Update does not count while it or
  // the thank-you panel is active.
  SetVisible(rateUsPanel, false);
  SetVisible(thankYouPanel, true);
  timerCount = 0;
  Send("Rate_US_Less_Then_4");
}

}  // namespace redoubt
