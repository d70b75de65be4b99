#pragma once
// Components that keep the ad controller company:
// - `GenericSingletonClass<T>`: a base for single-instance components that survive scene loads;
//   `Instance()` finds the component in the loaded scenes or makes an object (named after the type)
//   to carry one. The app-open launcher and the empty managers below derive from it.
// - `PluginCallbacksTest`: the app's receiver of the controller's hooks (no rewarded ad, cancelled
//   reward, the rate dialog, fetched remote values).
// - `TestingAds`: the developer test panel; each handler forwards one request to the controller.
//   Its `logText` is kept for the panel's layout; the engine offers no second log listener that could
//   be attached and detached safely, so the panel does not mirror the log into it.

#include <cstdint>
#include <string>
#include <string_view>

#include "monetisation/ad_controller.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"

namespace redoubt {

class Text;

template <class T>
class GenericSingletonClass : public Component {
 public:
  /// The recorded instance; else the first one in the loaded scenes; else a new object named after
  /// the type, carrying one.
  static T* Instance();

  /// Survives scene loads; a second one destroys itself, the first is recorded.
  void Awake() override {
    DontDestroyOnLoad(gameObject());
    T* self = static_cast<T*>(this);
    if (T* recorded = recorded_.get(); recorded && recorded != self) {
      Destroy(this);
      return;
    }
    recorded_ = self;
  }

  /// The name objects made by Instance() get: the type's registered name.
  static std::string TypeName() {
    const TypeInfo* type = TypeOf<T>();
    return type ? type->name : std::string("Singleton");
  }

 protected:
  static inline Ref<T> recorded_;
};

namespace OrdoAdmobOpenAds {
/// Single instance that survives scene loads; does nothing else.
class AppOpenAdLauncher : public GenericSingletonClass<AppOpenAdLauncher> {};
}  // namespace OrdoAdmobOpenAds

/// Empty single-instance managers, kept for the scenes that carry them.
class AdmobInitlizationManager : public GenericSingletonClass<AdmobInitlizationManager> {};
class AdmobRewardedInterstitialManager : public GenericSingletonClass<AdmobRewardedInterstitialManager> {};
class IdleMrecManager : public GenericSingletonClass<IdleMrecManager> {};
class LowIntersititialManager : public GenericSingletonClass<LowIntersititialManager> {};

class PluginCallbacksTest : public Component {
 public:
  /// Remote keys that are substrings of this text set `dummyDefaultRemoteValue`.
  std::string dummyRemoteKey;
  int32_t dummyDefaultRemoteValue = 0;

  static inline Ref<PluginCallbacksTest> instance;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void NoRewardedVideo();
  void CancelRewardedAd();
  /// While the rate prompt may be offered: the rate dialog for the screen's orientation, MREC hidden.
  void ShowReviewDialog();
  void OnRemoteConfigFetched(const RemoteConfigValues& values);

 private:
  ListenerId noVideo_ = 0, cancel_ = 0, review_ = 0, remote_ = 0;
};

class TestingAds : public Component {
 public:
  /// The panel's text.
  Ref<Text> logText;

  void ShowAppOpenAd();
  void ShowMediationDebugger();
  void ShowBanner();
  void ShowAdaptiveBanner();
  void ShowMrec();
  void HideBanner();
  void HideMrec();
  void DestroyBanner();
  void DestroyMrec();
  void LoadStaticAd();
  void ShowStaticAd();
  void LoadInterstitialAd();
  void ShowInterstitialAd();
  /// Loads a rewarded ad only when none is available.
  void LoadRewardedAd();
  void ShowRewardedAd();
  void ShowRewardedInterstitialAd();
  void ShowRateMenu();
  /// Logs whether a rewarded ad is available.
  void CheckRewardedAd();
  void SendTestEvent();
};

// GenericSingletonClass ----------------------------------------------------------------------------

template <class T>
T* GenericSingletonClass<T>::Instance() {
  if (T* recorded = recorded_.get()) return recorded;
  T* found = nullptr;
  World::ForEachGameObject([&](GameObject* go) {
    if (!found) found = go->GetComponent<T>();
  });
  if (found) return found;
  GameObject* go = GameObject::Create(TypeName());
  return go->AddComponent<T>();
}

}  // namespace redoubt
