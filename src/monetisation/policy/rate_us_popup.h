#pragma once
// RateUsPopup: the in-game star pop-up. It counts game time while it is hidden and shows itself
// after 60 s of play the first time ever, then every `Rate_us_popup` seconds (remote, default 60).
// Four or five stars send "Rate_US_<n>_Star", mark the game rated for good, open the store's review
// flow and close the pop-up a second later; fewer stars show the thank-you panel after half a second
// and send "Rate_US_Less_Then_4". A rated game destroys the pop-up as soon as it is created.
//
// Stored (ints, as 0/1): "RateUsPopup_IsRated" [0] and "IsFirstTimeRateUsDisplayed" [0].
//
// What closes the thank-you panel is the scene's business; the pop-up counts again once its
// background and the thank-you panel are both hidden.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/events.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace redoubt {

class GameObject;

class RateUsPopup : public Component {
 public:
  // Scene-set fields -------------------------------------------------------------------------------
  Ref<GameObject> rateUsBG;
  Ref<GameObject> rateUsPanel;
  Ref<GameObject> thankYouPanel;
  /// Filled-star images, in order.
  std::vector<Ref<GameObject>> stars;
  /// Seconds of game time since the last display.
  float timerCount = 0;
  /// Declared; nothing raises it.
  SceneEvent ShowRateUS;

  /// The pop-up received four or five stars.
  static bool IsRated();
  static void SetIsRated(bool value);
  /// The pop-up has been shown once.
  static bool IsFirstTimeRateUsDisplayed();
  static void SetIsFirstTimeRateUsDisplayed(bool value);

  void Awake() override;
  void Update() override;

  /// Star `index` (0-based) chosen: stars up to it shown, then the rating.
  void StarClick(int index);

 private:
  void Show();
  Routine Rate(int index);

  RoutineHandle rating_;
  /// A high rating is under way: the game is rated and the pop-up is about to close.
  bool rated_ = false;
};

}  // namespace redoubt
