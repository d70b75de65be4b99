#pragma once
// HealthBar: the floating bar over an enemy, drawn on the scene's screen-space canvas.
//
// At creation the bar picks its canvas (the last enabled, active screen-space overlay canvas found)
// and reads the linked health as its full value. Before its first frame it puts an instance of
// `HealthbarPrefab` under the canvas's shared "HealthbarRoot" (made when missing) and takes the
// instance's children "Health" (fill), "Background" (trailing fill) and "HealthInfo" (text).
//
// Each physics step the bar follows the object's screen point, fills to health / defaultHealth,
// lets the trailing fill catch up (never more than 0.3 of the bar ahead) and hides itself at 0.
// Each frame it fades by its AlphaSettings (hidden, dead, damaged, full), and sizes itself by the
// camera distance.
//
// Without a template the bar logs a warning and stays inert; without a usable canvas it logs an
// error and stays inert.

#include <string>

#include "platform/engine.h"
#include "platform/kit/third_person_camera.h"

namespace redoubt {

class Character_Health;
class HealthbarRoot;

/// An integer field of a component, read by its registered name.
struct RemoteIntHealth {
  Ref<Component> targetScript;
  std::string fieldName;
  /// The field's current value; 0 when the component is missing, has no such field or it is not a number.
  int Get() const;
};

enum class HealthInfoAlignment { top = 0, center = 1, bottom = 2 };

struct OnHit {
  float fadeSpeed = 0.1f;   ///< opacity per frame toward defaultAlpha once the hit has passed
  float onHitAlpha = 1.0f;  ///< opacity while a hit shows
  float duration = 1.0f;    ///< scaled seconds a hit shows
};

/// Opacity rules; every speed is opacity units per frame (0 or less: jump to the target).
struct AlphaSettings {
  float defaultAlpha = 0.7f;  ///< a damaged, living character
  float defaultFadeSpeed = 0.1f;  ///< fading out while hidden
  float fullAplpha = 1.0f;    ///< at full health
  float fullFadeSpeed = 0.1f;
  float nullAlpha = 0.0f;     ///< after death
  float nullFadeSpeed = 0.1f;
  OnHit onHit;
};

class HealthBar : public Component {
 public:
  // Scene-set -----------------------------------------------------------------------------------
  /// The health shown (in practice the character's Character_Health.Health).
  RemoteIntHealth healthLink;
  /// Bar template with children "Health", "Background" (filled images) and "HealthInfo" (text).
  Ref<GameObject> HealthbarPrefab;
  float yOffset = 0.0f;       ///< metres above the object's origin
  bool keepSize = true;       ///< the bar shrinks with camera distance
  float scale = 1.0f;         ///< size divisor
  Vector2 sizeOffsets;        ///< per-axis size correction, hundredths
  bool DrawOFFDistance = false;
  float drawDistance = 10.0f;  ///< metres along the view beyond which the bar fades out
  float damagbgSpeed = 0.3f;   ///< catch-up speed of the trailing fill
  HealthInfoAlignment healthInfoAlignment = HealthInfoAlignment::center;
  float healthInfoSize = 10.0f;  ///< info text size, tenths of the bar size
  AlphaSettings alphaSettings;

  // State ---------------------------------------------------------------------------------------
  float defaultHealth = 0.0f;  ///< full health (raised whenever the health exceeds it)
  float lastHealth = 0.0f;
  float camDistance = 0.0f;    ///< metres along the camera's view axis
  float dist = 0.0f;           ///< current size divisor
  float rate = 0.0f;           ///< scaled time until which the on-hit opacity holds
  float maxDifference = 0.1f;  ///< lead of the trailing fill; every step forces it to 0.3
  Vector2 healthbarSize;       ///< the template's size, pixels
  Vector2 healthInfoPosition;

  Ref<Canvas> canvas;
  Ref<kit::ThirdPersonCamera> cam;
  Ref<HealthbarRoot> healthbarRoot;
  Ref<GameObject> healthBarInstance;
  Ref<CanvasGroup> canvasGroup;
  Ref<Image> healthVolume;
  Ref<Image> backGround;
  Ref<Text> healthInfo;
  Ref<Character_Health> characterHealthComponent;

  /// Hides the bar 0.5 s (scaled) later.
  void RemoveHealthBar();
  /// Logs "Removing HelthBar" and hides the bar.
  void DelayedRemoveHealthBar();
  /// Hides the bar at once.
  void DisableHealthBar();
  /// What a death outside the damage path (a tutorial target) calls: RemoveHealthBar().
  void OnDied() { RemoveHealthBar(); }
  float GetDefaultHealth() const { return defaultHealth; }
  /// The linked value.
  float GetCurrentHealth() const { return static_cast<float>(healthLink.Get()); }
  /// Whether the bar is beyond its draw distance.
  bool OutDistance() const;
  /// Whether the bar is shown: its instance active and not faded out.
  bool IsVisible() const;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void FadeTo(float target, float speed);
  bool OnScreen() const;
  bool ready_ = false;
};

}  // namespace redoubt
