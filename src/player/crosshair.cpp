#include "player/crosshair.h"

#include <cmath>

#include "platform/engine/io/device.h"
#include "platform/engine/io/ui.h"
#include "platform/kit/character_motor.h"
#include "platform/kit/geometry.h"
#include "platform/kit/gun.h"

namespace redoubt {
namespace {
// Under the scene's own canvases (order 0): the HUD's touch areas are clear, so the reticle shows
// through them in play, and the game's screens (win, fail, pop-ups) cover it, as they cover the
// world. The enemies' floating bars, which go on the last canvas made, stay under them too.
constexpr int kReticleSortingOrder = -1;
}

float Crosshair::SpreadFraction(const CrosshairSettings& s, float spread) {
  // Equal angles would divide by zero and reversed ones flip the sign; the negated test also
  // catches NaN limits. With angles 2 and 10, a spread of 4 gives 0.25.
  if (!(s.LowAngle < s.HighAngle)) return 0.0f;
  return Mathf::Clamp01((spread - s.LowAngle) / (s.HighAngle - s.LowAngle));
}

int Crosshair::SpriteIndex(const CrosshairSettings& s, float f) {
  if (s.Sprites.empty()) return -1;
  const int last = static_cast<int>(s.Sprites.size()) - 1;
  // With 5 sprites `last` is 4, so f = 0.6 gives 2.4 and index 2; the widest sprite appears only
  // at f = 1.
  return Mathf::Clamp(static_cast<int>(f * static_cast<float>(last)), 0, last);
}

float Crosshair::SizeInPixels(const CrosshairSettings& s, float f, float screenHeight, float fieldOfView) {
  if (fieldOfView <= 0.0f) return 0.0f;
  // Angles 2 and 10 with f = 0.5 give 6 degrees; at Scale 1, a screen height of 1080 and a 60
  // degree view that is 108 pixels.
  return (s.LowAngle + (s.HighAngle - s.LowAngle) * f) * s.Scale * screenHeight / fieldOfView;
}

void Crosshair::Awake() {
  if (!_thirdPersonCamera) _thirdPersonCamera = GetComponent<kit::ThirdPersonCamera>();
  if (!_camera) _camera = _thirdPersonCamera;
}

void Crosshair::Start() { EnsureReticle(); }

// The reticle drawn as its strokes: four ticks from the edges of the sprite's rectangle towards the
// aim point and a dot on it, each a white bar over a dark one a little wider, so it reads on sand
// and sky alike. The strokes stretch over parts of the reticle's rectangle, so they follow its size.
namespace {
struct Stroke {
  Vector2 anchorMin, anchorMax;
  bool vertical;  // thin across x (a vertical bar), else thin across y
};
constexpr Stroke kStrokes[] = {
    {{0.5f, 0.62f}, {0.5f, 1.0f}, true},  {{0.5f, 0.0f}, {0.5f, 0.38f}, true},
    {{0.0f, 0.5f}, {0.38f, 0.5f}, false}, {{0.62f, 0.5f}, {1.0f, 0.5f}, false},
    {{0.5f, 0.5f}, {0.5f, 0.5f}, true},  // the dot
};
constexpr float kStrokeWidth = 2.0f;    // pixels
constexpr float kOutlineWidth = 1.0f;   // pixels of dark edge on each side
constexpr Color kOutline{0.0f, 0.0f, 0.0f, 0.6f};

Image* AddStroke(Transform* parent, const Stroke& stroke, float width, Color color) {
  GameObject* go = GameObject::Create("Stroke", parent);
  RectTransform* rt = go->AddComponent<RectTransform>();
  rt->SetAnchorMin(stroke.anchorMin);
  rt->SetAnchorMax(stroke.anchorMax);
  const bool dot = stroke.anchorMin == stroke.anchorMax;
  rt->SetSizeDelta(dot ? Vector2{width, width} : stroke.vertical ? Vector2{width, 0} : Vector2{0, width});
  rt->SetAnchoredPosition({0, 0});
  Image* image = go->AddComponent<Image>();
  image->raycastTarget = false;
  image->color = color;
  return image;
}
}  // namespace

void Crosshair::EnsureReticle() {
  if (reticle_) return;
  GameObject* root = GameObject::Create("Crosshair Reticle");
  Canvas* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kReticleSortingOrder;
  GameObject* go = GameObject::Create("Reticle", root->transform());
  RectTransform* rt = go->AddComponent<RectTransform>();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetPivot({0, 0});
  // The sprite's own image carries the sprite and the colour; it draws nothing itself (clear), the
  // strokes below draw the reticle.
  Image* image = go->AddComponent<Image>();
  image->raycastTarget = false;
  image->SetEnabled(false);
  for (const Stroke& stroke : kStrokes) AddStroke(go->transform(), stroke, kStrokeWidth + 2 * kOutlineWidth, kOutline);
  strokes_.clear();
  for (const Stroke& stroke : kStrokes) strokes_.emplace_back(AddStroke(go->transform(), stroke, kStrokeWidth, Color::white()));
  go->SetActive(false);
  reticleRoot_ = root;
  reticle_ = image;
}

const CrosshairSettings& Crosshair::CurrentSettings() const {
  const kit::ThirdPersonCamera* cam = _thirdPersonCamera.get();
  const kit::CharacterMotor* motor = cam ? cam->Target.get() : nullptr;
  if (!motor) return Default;
  // While the weapon changes and the alpha is not rising, the sprite-less `_settings` hide the
  // reticle; a rise from 0.2 to 0.3 lets the look of the weapon below through.
  if (motor->IsChangingWeapon() && !(cam->CrosshairAlpha() > _previousAlpha)) return _settings;
  // The weapon in the hands, even while it is being drawn, so the new weapon's look fades in.
  const kit::Gun* gun = motor->EquippedWeapon().Gun.get();
  if (!gun) return Default;
  if (gun->UseCustomCrosshair) return gun->CustomCrosshair;
  switch (gun->Type) {
    case kit::WeaponType::Pistol: return Pistol;
    case kit::WeaponType::Rifle: return Rifle;
    case kit::WeaponType::Shotgun: return Shotgun;
    case kit::WeaponType::Sniper: return Sniper;
    default: return Default;
  }
}

void Crosshair::Evaluate() {
  draw_ = CrosshairDraw{};
  kit::ThirdPersonCamera* cam = _thirdPersonCamera.get();
  if (!cam) return;
  // Must come before `_previousAlpha` is overwritten below: afterwards the alpha could not exceed
  // it and a fade-in would go unnoticed.
  const CrosshairSettings& settings = CurrentSettings();
  const float alpha = cam->CrosshairAlpha();
  _previousAlpha = alpha;
  if (settings.Sprites.empty()) return;

  const kit::CharacterMotor* motor = cam->Target.get();
  float target = settings.ShakeMultiplier * cam->ShakeOffset();
  if (motor) {
    target += settings.RecoilMultiplier * motor->Bloom() * 3.14f;
    if (const kit::Gun* gun = motor->ActiveWeapon().Gun.get())
      target += gun->CurrentError() * (motor->IsZooming() ? motor->ZoomErrorMultiplier : 1.0f);
    target += motor->MovementError();
  }
  _fov += (target - _fov) * kit::SmoothFactor(settings.Adaptation, Time::deltaTime());

  // Tested after the easing, so `_fov` keeps following the gun while the scope hides the reticle
  // and is current when it returns.
  if (motor && motor->IsScoping()) return;

  const float f = SpreadFraction(settings, _fov);
  const int index = SpriteIndex(settings, f);
  const Sprite* sprite = Assets::FindSprite(settings.Sprites[static_cast<size_t>(index)]);
  if (!sprite || sprite->rect.height <= 0.0f || sprite->rect.width <= 0.0f) return;

  const float screenHeight = static_cast<float>(Screen::height());
  const float size = SizeInPixels(settings, f, screenHeight, cam->FieldOfView);
  const Vector3 point = cam->WorldToScreenPoint(cam->CalculateAimTarget(true));
  if (point.z <= 0.0f) return;  // behind the camera: no place on the screen
  const float width = size * sprite->rect.width / sprite->rect.height;
  draw_.visible = true;
  draw_.spriteIndex = index;
  draw_.sprite = sprite;
  draw_.size = size;
  // A 64 by 64 sprite with its pivot at 32, 32 drawn at size 100 starts 50 pixels left of the aim
  // point and 50 above it.
  draw_.rect = Rect{point.x - width * sprite->pivot.x / sprite->rect.width,
                    screenHeight - point.y - size * (sprite->rect.height - sprite->pivot.y) / sprite->rect.height, width, size};
  draw_.color = Color{1, 1, 1, alpha};
}

void Crosshair::Present() {
  EnsureReticle();
  Image* image = reticle_.get();
  if (!image) return;
  image->gameObject()->SetActive(draw_.visible);
  if (!draw_.visible) return;
  image->sprite = draw_.sprite;
  image->color = Color{1, 1, 1, 0};
  for (auto& stroke : strokes_)
    if (Image* s = stroke.get()) s->color = draw_.color;
  RectTransform* rt = image->gameObject()->GetComponent<RectTransform>();
  const float screenHeight = static_cast<float>(Screen::height());
  rt->SetSizeDelta({draw_.rect.width, draw_.rect.height});
  // The UI's screen has y up: the GUI rectangle's top edge is y, so its lower edge sits below.
  rt->SetAnchoredPosition({draw_.rect.x, screenHeight - draw_.rect.y - draw_.rect.height});
}

void Crosshair::OnGUI() {
  Evaluate();
  Present();
}

void Crosshair::OnDisable() {
  draw_ = CrosshairDraw{};
  if (Image* image = reticle_.get()) image->gameObject()->SetActive(false);
}

void Crosshair::OnDestroy() {
  // The canvas root was created without a parent, so it has to be destroyed by hand; the image
  // goes with it as its child.
  if (GameObject* root = reticleRoot_.get()) Object::Destroy(root);
}

// CrosshairSettings is registered by the kit (a gun's custom reticle holds one).
static const TypeRegistration<Crosshair> kCrosshairType = Reflect<Crosshair>("Crosshair")
                                                              .Field("Default", &Crosshair::Default)
                                                              .Field("Pistol", &Crosshair::Pistol)
                                                              .Field("Rifle", &Crosshair::Rifle)
                                                              .Field("Shotgun", &Crosshair::Shotgun)
                                                              .Field("Sniper", &Crosshair::Sniper)
                                                              .Field("_fov", &Crosshair::_fov)
                                                              .Field("_previousAlpha", &Crosshair::_previousAlpha);

}  // namespace redoubt
