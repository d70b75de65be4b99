#pragma once
// The two rate dialogs that pause the game while they are up (time scale 0, back to 1 when they
// close):
// - `NativeAndroidRateDialogListener`: the native-style rate dialog the ad controller's review hook
//   creates (templates "NativeAndroidRateDialogMenu" / "PotraitNativeAndroidRateDialogMenu", only
//   while "RATE_KEY" is 1). A star, named after its 0-based index, lights the stars up to it and
//   enables the rate button; four or five stars also show the final panel. The rate button then
//   opens the store's review flow and records that the user rated ("RATE_KEY" = 0, banner hidden)
//   — for four or five stars only — and closes the dialog, as the later button does.
// - `IOSRateMenuSupportManager`: an overlay around the iOS rating sheet, "loading" for about
//   0.83 s of real time (its timer of 1 runs down 1.2 times as fast as real time), then an OK button.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace redoubt {

class Button;
class GameObject;
class Image;
class Text;
struct Sprite;

class NativeAndroidRateDialogListener : public Component {
 public:
  // Set on the dialog ---------------------------------------------------------------------------------
  Ref<Button> rateButton;
  Ref<Button> exitButton;
  Ref<Text> title;
  /// Star images, in order; each star's object is named after its index ("0" … "4").
  std::vector<Ref<Image>> stars;
  const Sprite* activeStar = nullptr;
  const Sprite* passiveStar = nullptr;
  /// Shown for a rating of four or five.
  Ref<GameObject> finalPanel;
  /// The star chosen, 0-based.
  int index = 1;

  void Start() override;

  /// A star was pressed; `star` is its object, whose name is its index. A star whose name is no
  /// index is reported and changes nothing.
  void starsClicked(GameObject* star);
  void rateInStoreClicked();
  void laterBtnClicked();
};

class IOSRateMenuSupportManager : public Component {
 public:
  Ref<Text> txt_Loading;
  Ref<Text> txt_Ok;
  /// Seconds of loading, in units that run down at 1.2 per real second.
  float timer = 1;

  void Start() override;
  void Update() override;
  void okButtonCLicked();
};

}  // namespace redoubt
