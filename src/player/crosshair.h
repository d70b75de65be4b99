#pragma once
// Crosshair: the aiming reticle of the kit's third-person camera, worked out in the GUI pass of
// every frame.
//
// The reticle's spread follows the weapon's inaccuracy (camera shake, recoil bloom, gun error,
// movement error), eased over time; its sprite is picked from a list by the spread (tight to wide),
// and its on-screen size matches the spread angle at the camera's field of view. Each weapon type
// has its own look; a gun with its own reticle uses that.
//
// Showing it: the GUI pass of this engine has no immediate-mode drawing, so the crosshair keeps a
// reticle of its own on a screen-space canvas ("Crosshair Reticle", sorting order 1000, never a
// ray-cast target, so it never blocks a touch) and places it where the reticle goes: the sprite's
// rectangle, drawn as its strokes (four ticks from its edges towards the aim point and a dot, white
// on a dark edge), which stretch with the rectangle as the spread changes. The renderer draws it
// with the rest of the UI, so recorded frames and the window show it. `lastDraw()` is what the pass
// decided, for tests and probes.
//
// Sprite geometry: a sprite's pivot is measured from its region's lower-left corner (assets.h), so
// the pivot lands on the projected aim point with x = point.x − width × pivot.x / region.width and
// (GUI y down) y = screen height − point.y − size × (region.height − pivot.y) / region.height.

#include <vector>

#include "platform/engine.h"
#include "platform/kit/third_person_camera.h"
#include "platform/kit/weapon.h"

namespace redoubt {

class Image;

/// The kit's reticle settings (sprites by asset name, scale, angles, adaptation, multipliers).
using CrosshairSettings = kit::CrosshairSettings;

/// What one GUI pass decided to draw.
struct CrosshairDraw {
  bool visible = false;
  /// Index into the settings' sprites (-1 when nothing is drawn) and the sprite found for it.
  int spriteIndex = -1;
  const Sprite* sprite = nullptr;
  /// Height of the reticle in pixels; its rectangle in GUI coordinates (origin upper-left, y down).
  float size = 0.0f;
  Rect rect;
  /// White at the camera's crosshair alpha.
  Color color = Color::white();
};

class Crosshair : public Component {
 public:
  /// Scene-set looks (the scene sets the sprites).
  CrosshairSettings Default, Pistol, Rifle, Shotgun, Sniper;
  /// The kit camera on the same object; it also serves as the camera (field of view, projection).
  Ref<kit::ThirdPersonCamera> _thirdPersonCamera;
  Ref<kit::ThirdPersonCamera> _camera;
  /// The eased spread angle, degrees.
  float _fov = 0.0f;
  /// Used during a weapon change: construction values and no sprites, so nothing is drawn.
  CrosshairSettings _settings;
  /// The camera's crosshair alpha at the previous pass.
  float _previousAlpha = 0.0f;

  /// f = clamp((spread − LowAngle) / (HighAngle − LowAngle), 0, 1), 0 when LowAngle ≥ HighAngle.
  static float SpreadFraction(const CrosshairSettings& settings, float spread);
  /// Sprite index for the fraction f: f × (count − 1) truncated; -1 without sprites.
  static int SpriteIndex(const CrosshairSettings& settings, float f);
  /// Pixels: (LowAngle + (HighAngle − LowAngle) × f) × Scale × screenHeight / fieldOfView.
  static float SizeInPixels(const CrosshairSettings& settings, float f, float screenHeight, float fieldOfView);

  /// The settings the pass would pick now (see the type's notes).
  const CrosshairSettings& CurrentSettings() const;
  const CrosshairDraw& lastDraw() const { return draw_; }

  void Awake() override;
  void Start() override;
  void OnGUI() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Evaluate();
  void Present();
  void EnsureReticle();

  CrosshairDraw draw_;
  Ref<GameObject> reticleRoot_;
  Ref<Image> reticle_;
  std::vector<Ref<Image>> strokes_;  // the white strokes, tinted with the draw's colour
};

}  // namespace redoubt
