/*
 * Drives two dialogs that freeze the game through the global time scale and release it when they
 * close. In the first, a star press sets the index and unlocks the rate button, and the rate
 * button acts on that index before it closes the dialog. The second has no choice to make: its
 * Update counts down a loading phase and then swaps the loading text for the OK text. Scene
 * references are tested before use, so a dialog with parts left unset still runs.
 */
#include "monetisation/policy/rate_dialogs.h"

#include <charconv>
#include <string>

#include "monetisation/policy/ad_constants.h"
#include "monetisation/policy/inapp_review_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/io/assets.h"
#include "platform/engine/io/device.h"
#include "platform/engine/io/ui.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/time.h"

namespace redoubt {
namespace {

const TypeRegistration<NativeAndroidRateDialogListener> kNativeAndroidRateDialogListener =
    Reflect<NativeAndroidRateDialogListener>("NativeAndroidRateDialogListener")
        .Field("rateButton", &NativeAndroidRateDialogListener::rateButton)
        .Field("exitButton", &NativeAndroidRateDialogListener::exitButton)
        .Field("title", &NativeAndroidRateDialogListener::title)
        .Field("stars", &NativeAndroidRateDialogListener::stars)
        .Field("activeStar", &NativeAndroidRateDialogListener::activeStar)
        .Field("passiveStar", &NativeAndroidRateDialogListener::passiveStar)
        .Field("finalPanel", &NativeAndroidRateDialogListener::finalPanel)
        .Field("index", &NativeAndroidRateDialogListener::index)
        .Method("starsClicked", &NativeAndroidRateDialogListener::starsClicked)
        .Method("rateInStoreClicked", &NativeAndroidRateDialogListener::rateInStoreClicked)
        .Method("laterBtnClicked", &NativeAndroidRateDialogListener::laterBtnClicked);

const TypeRegistration<IOSRateMenuSupportManager> kIOSRateMenuSupportManager =
    Reflect<IOSRateMenuSupportManager>("IOSRateMenuSupportManager")
        .Field("txt_Loading", &IOSRateMenuSupportManager::txt_Loading)
        .Field("txt_Ok", &IOSRateMenuSupportManager::txt_Ok)
        .Field("timer", &IOSRateMenuSupportManager::timer)
        .Method("okButtonCLicked", &IOSRateMenuSupportManager::okButtonCLicked);

template <class T>
void SetShown(const Ref<T>& part, bool shown) {
  if (part) part->gameObject()->SetActive(shown);
}

}  // namespace

// NativeAndroidRateDialogListener ------------------------------------------------------------------------

void NativeAndroidRateDialogListener::Start() {
  Time::SetTimeScale(0);
  // Locked until starsClicked accepts a star, because index starts at 1 and would otherwise pass
  // for a choice the user never made.
  if (rateButton) rateButton->interactable = false;
  if (title) title->text = "Enjoying " + Application::productName();
}

void NativeAndroidRateDialogListener::starsClicked(GameObject* star) {
  if (!star) return;
  const std::string& name = star->name();
  int chosen = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), chosen);
  // The whole name has to be the number: "3" gives 3, while "3a" stops before its end and "Star3"
  // fails at its first letter. Both are refused before index is touched, so an earlier choice
  // stays in force.
  if (name.empty() || ec != std::errc() || end != name.data() + name.size()) {
    Debug::LogError("NativeAndroidRateDialogListener: the star '" + name + "' is not named after its index");
    return;
  }
  index = chosen;
  for (size_t i = 0; i < stars.size(); ++i)
    if (Image* image = stars[i].get()) image->sprite = static_cast<int>(i) <= index ? activeStar : passiveStar;
  if (rateButton) rateButton->interactable = true;
  // The index is 0-based, so above 2 means the fourth or fifth star.
  if (index > 2 && finalPanel) finalPanel->SetActive(true);
}

void NativeAndroidRateDialogListener::rateInStoreClicked() {
  if (index > 2) {
    // The store's sheet takes the app to the background: its return is no occasion for an app-open ad.
    AdConstants::IsAdWasShowing = true;
    // The review routine is started on the ad controller's component, not on this dialog, so it is
    // not tied to the object destroyed below.
    if (InappReviewManager* review = InappReviewManager::Current()) review->showRateMenu();
    AdConstants::userHasRatedApp();
  }
  laterBtnClicked();
}

void NativeAndroidRateDialogListener::laterBtnClicked() {
  Time::SetTimeScale(1);
  Destroy(gameObject());
}

// IOSRateMenuSupportManager ----------------------------------------------------------------------------------

void IOSRateMenuSupportManager::Start() {
  Time::SetTimeScale(0);
  SetShown(txt_Loading, true);
  SetShown(txt_Ok, false);
}

void IOSRateMenuSupportManager::Update() {
  // Set again each frame, so that other code changing the time scale cannot resume the game behind
  // the overlay for long.
  Time::SetTimeScale(0);
  if (timer < 0) return;
  // Unscaled time is needed here: with the time scale at 0, scaled frame time would be 0 and the
  // countdown would never end. Once the timer is negative the test above returns early, so the
  // texts are swapped a single time.
  timer -= 1.2f * Time::unscaledDeltaTime();
  if (timer < 0) {
    SetShown(txt_Loading, false);
    SetShown(txt_Ok, true);
  }
}

void IOSRateMenuSupportManager::okButtonCLicked() {
  Time::SetTimeScale(1);
  Destroy(gameObject());
}

}  // namespace redoubt
