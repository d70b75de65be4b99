/*
 * Gives an enemy a health bar that follows it on a screen-space canvas, with a trailing image that
 * shrinks after a hit. Awake picks the canvas and takes the starting health as full; Start then
 * builds the bar from a template under a root shared by name, and sets `ready_` last. From there
 * FixedUpdate places the bar and sets its fill and trail, while Update chooses its opacity and
 * size. The two meet in shared state: both measure against `defaultHealth`, which Update can
 * raise, and Update reads the trail that FixedUpdate drains. The reflection tables at the end
 * expose the fields and methods by name.
 */
#include "enemy/health_bar.h"

#include <algorithm>

#include "enemy/character_health.h"
#include "enemy/healthbar_root.h"
#include "platform/render/ui_in_pictures.h"

namespace redoubt {
namespace {

// Depth first: a child is tested before its own descendants, and its whole branch before the next
// sibling. With duplicate names the first in that order wins; `root` itself is not tested.
GameObject* FindDescendant(GameObject* root, std::string_view name) {
  for (auto& child : root->children()) {
    if (child->name() == name) return child.get();
    if (GameObject* found = FindDescendant(child.get(), name)) return found;
  }
  return nullptr;
}

// The size divisor is a camera distance: at or behind the camera it would flip or blow up the bar.
constexpr float kMinDivisor = 0.01f;

}  // namespace

// Looks the field up by name through reflection at each call. No target, an empty name, an unknown
// field or a value that is not a number all give 0, which the bar cannot tell from real zero
// health. Fractions are cut toward zero, so 0.9 reads as 0.
int RemoteIntHealth::Get() const {
  Component* target = targetScript.get();
  if (!target || fieldName.empty()) return 0;
  const TypeInfo* type = target->typeInfo();
  if (!type || !type->FindField(fieldName)) return 0;
  Variant v = ReadField(target, fieldName);
  return v.isNumber() ? static_cast<int>(v.toDouble()) : 0;
}

// Runs before Start, which needs `canvas`. Setting both health values from one reading keeps the
// first Update from taking the starting health for a hit.
void HealthBar::Awake() {
  // The last usable canvas found wins, as the scene lists them.
  World::ForEachGameObject([this](GameObject* go) {
    Canvas* c = go->GetComponent<Canvas>();
    if (c && c->enabled() && go->activeInHierarchy() && c->renderMode == RenderMode::ScreenSpaceOverlay)
      canvas = Ref<Canvas>(c);
  });
  defaultHealth = lastHealth = GetCurrentHealth();
}

// Each early return leaves `ready_` false, which turns FixedUpdate and Update into no-ops instead
// of letting them meet a half-built bar.
void HealthBar::Start() {
  if (!HealthbarPrefab) {
    Debug::LogWarning("HealthBar on " + gameObject()->name() +
                       ": no health bar template; assign HealthbarPrefab to show a bar.");
    return;
  }
  if (!canvas) {
    Debug::LogError("HealthBar on " + gameObject()->name() +
                     ": the scene has no active screen-space canvas; create or activate one.");
    return;
  }
  Transform* canvasTransform = canvas->transform();
  GameObject* rootObject = nullptr;
  // The root is shared: the first bar to start creates it, and later ones on the same canvas find
  // it by this name.
  if (Transform* t = canvasTransform->Find("HealthbarRoot")) rootObject = t->gameObject();
  if (!rootObject) {
    rootObject = GameObject::Create("HealthbarRoot", canvasTransform);
    auto* rect = rootObject->AddComponent<RectTransform>();
    // Anchors at opposite corners with no extra size stretch the root over the whole canvas. That
    // is why its group must not block raycasts: it would otherwise cover the controls of the
    // canvas.
    rect->SetAnchorMin(Vector2(0, 0));
    rect->SetAnchorMax(Vector2(1, 1));
    rect->SetSizeDelta(Vector2(0, 0));
    rect->SetAnchoredPosition(Vector2(0, 0));
    auto* group = rootObject->AddComponent<CanvasGroup>();
    group->interactable = false;
    group->blocksRaycasts = false;
    rootObject->AddComponent<HealthbarRoot>();
  }
  // Done for a found root too, so every bar that starts puts the root back in first place among
  // the canvas's children.
  rootObject->transform()->SetAsFirstSibling();
  // The bars follow their enemies through the game's camera; the top-down pictures draw them over
  // the enemies themselves (enemy_drawers.h).
  render::UiInPictures::LeaveOut(rootObject);
  healthbarRoot = Ref<HealthbarRoot>(rootObject->GetComponent<HealthbarRoot>());

  // Parked far off the picture until FixedUpdate moves it to its enemy, so it does not flash in a
  // wrong place. Without a camera it stays there.
  GameObject* bar = Instantiate(HealthbarPrefab.get(), Vector3(-1000, -1000, 0), Quaternion::identity());
  if (!bar) return;
  bar->SetName("HealthBar");
  bar->transform()->SetParent(rootObject->transform(), true);
  healthBarInstance = Ref<GameObject>(bar);
  if (healthbarRoot) healthbarRoot->AddHealthItem(bar);

  canvasGroup = Ref<CanvasGroup>(bar->GetComponent<CanvasGroup>());
  if (!canvasGroup) canvasGroup = Ref<CanvasGroup>(bar->AddComponent<CanvasGroup>());
  // The template's parts are found by these object names. A missing fill or trail is skipped later
  // on, but Update does nothing at all without the text.
  if (GameObject* fill = FindDescendant(bar, "Health")) healthVolume = Ref<Image>(fill->GetComponent<Image>());
  if (GameObject* trail = FindDescendant(bar, "Background")) backGround = Ref<Image>(trail->GetComponent<Image>());
  if (GameObject* info = FindDescendant(bar, "HealthInfo")) healthInfo = Ref<Text>(info->GetComponent<Text>());
  if (healthInfo) {
    healthInfo->resizeTextForBestFit = true;
    healthInfo->resizeTextMinSize = 1;
    healthInfo->resizeTextMaxSize = 500;
    healthInfo->text.clear();
    if (auto* r = healthInfo->GetComponent<RectTransform>()) r->SetAnchoredPosition(Vector2(0, 0));
  }
  // The template's size, not the instance's, is the base for scaling: Update overwrites the
  // instance's size each frame and would otherwise compound it.
  if (auto* r = HealthbarPrefab->GetComponent<RectTransform>()) healthbarSize = r->sizeDelta();

  canvasGroup->alpha = Fraction(alphaSettings.fullAplpha);
  canvasGroup->interactable = false;
  canvasGroup->blocksRaycasts = false;
  cam = Ref<kit::ThirdPersonCamera>(kit::ThirdPersonCamera::Current());
  characterHealthComponent = Ref<Character_Health>(GetComponent<Character_Health>());
  ready_ = true;
}

// Works in fixed steps because the trail shrinks by `fixedDeltaTime`. The screen depth is dropped
// here; a point behind the camera is dealt with by OnScreen, which makes Update fade the bar.
void HealthBar::FixedUpdate() {
  GameObject* bar = healthBarInstance.get();
  if (!ready_ || !bar) return;
  if (cam) {
    Vector3 screen = cam->WorldToScreenPoint(transform()->position() + Vector3::up() * yOffset);
    bar->transform()->SetPosition(Vector3(screen.x, screen.y, 0));
  }
  float health = GetCurrentHealth();
  // Health 50 with a `defaultHealth` of 200 fills 0.25. The zero check avoids a division by zero,
  // and the clamp covers health above the maximum until Update raises it.
  float fill = defaultHealth > 0.0f ? Mathf::Clamp01(health / defaultHealth) : 0.0f;
  if (healthVolume) healthVolume->fillAmount = Fraction(fill);
  // Assigned on every step, so a value set through the registered field does not last.
  maxDifference = 0.3f;
  if (backGround) {
    // The trail may lead the fill by 0.3 at most. If the fill drops from 1 to 0.25, the trail
    // jumps to 0.55 and then shrinks: with speed 2, a step of 0.02 s and 200 health it loses 2 *
    // 0.02 * 100 / 200 = 0.02 per step, never passing the fill. After healing it snaps up to the
    // fill.
    float trail = std::min(static_cast<float>(backGround->fillAmount), fill + maxDifference);
    if (trail > fill && defaultHealth > 0.0f)
      trail = std::max(fill, trail - damagbgSpeed * Time::fixedDeltaTime() * 100.0f / defaultHealth);
    else
      trail = fill;
    backGround->fillAmount = Fraction(trail);
  }
  if (health <= 0.0f) bar->SetActive(false);
}

// Uses the depth stored by the last Update, so it is only as fresh as that call.
bool HealthBar::OutDistance() const { return DrawOFFDistance && camDistance > drawDistance; }

// Tests the single point the bar is anchored to, not its whole rectangle. The depth check is
// needed because a point behind the camera can still project inside the canvas.
bool HealthBar::OnScreen() const {
  if (!cam || !canvas) return false;
  Vector3 screen = cam->WorldToScreenPoint(transform()->position() + Vector3::up() * yOffset);
  Rect r = canvas->pixelRect();
  return screen.z > 0.0f && screen.x >= r.x && screen.x <= r.x + r.width && screen.y >= r.y &&
         screen.y <= r.y + r.height;
}

bool HealthBar::IsVisible() const {
  return healthBarInstance && healthBarInstance->activeInHierarchy() && canvasGroup &&
         static_cast<float>(canvasGroup->alpha) > 0.0f;
}

// `speed` is the change of alpha per call, not per second: 0.1 takes ten calls from 1 to 0. Zero
// or less jumps straight to the target. The caller must have checked `canvasGroup`.
void HealthBar::FadeTo(float target, float speed) {
  float alpha = static_cast<float>(canvasGroup->alpha);
  canvasGroup->alpha = Fraction(speed <= 0.0f ? target : Mathf::MoveTowards(alpha, target, speed));
}

void HealthBar::Update() {
  if (!ready_ || !healthBarInstance || !cam || !healthInfo || !canvasGroup) return;
  Transform* camera = cam->transform();
  // Depth along the view direction, not straight-line distance: an enemy 3 m aside and 4 m ahead
  // gives 4, and one behind the camera gives a negative value.
  camDistance = Vector3::Dot(transform()->position() - camera->position(), camera->forward());

  float health = GetCurrentHealth();
  // Any change opens the hit window, healing included. With a duration of 2, a change at time 10
  // holds the hit alpha until 12.
  if (health != lastHealth) {
    rate = Time::time() + alphaSettings.onHit.duration;
    lastHealth = health;
  }

  const AlphaSettings& a = alphaSettings;
  // The order sets the priority: being out of range or off screen beats everything, then zero
  // health, then damage, and full health comes last.
  if (OutDistance() || !OnScreen()) {
    FadeTo(0.0f, a.defaultFadeSpeed);
  } else if (health <= 0.0f) {
    // With a fade speed set, the fade waits until the trail has drained to zero, or starts at once
    // when there is no trail image.
    if (a.nullFadeSpeed <= 0.0f)
      canvasGroup->alpha = Fraction(a.nullAlpha);
    else if (!backGround || static_cast<float>(backGround->fillAmount) <= 0.0f)
      FadeTo(a.nullAlpha, a.nullFadeSpeed);
  } else if (health != defaultHealth) {
    if (rate > Time::time())
      canvasGroup->alpha = Fraction(a.onHit.onHitAlpha);
    else
      FadeTo(a.defaultAlpha, a.onHit.fadeSpeed);
  } else {
    FadeTo(a.fullAplpha, a.fullFadeSpeed);
  }

  // This changes the character's health itself, not only what the bar shows: -15 becomes 0.
  if (characterHealthComponent && characterHealthComponent->Health < 0) characterHealthComponent->Health = 0;

  // `dist` divides the template's size. With `keepSize` and scale 2, a 100-wide bar is 20 wide at
  // depth 10 (100 / 5) and 10 wide at depth 20; without it, 50 at any depth. So a larger scale
  // enlarges the bar in the first case and shrinks it in the second.
  dist = keepSize ? (scale != 0.0f ? camDistance / scale : 0.0f) : scale;
  Vector2 divisor(std::max(kMinDivisor, dist - sizeOffsets.x / 100.0f), std::max(kMinDivisor, dist - sizeOffsets.y / 100.0f));
  Vector2 size(healthbarSize.x / divisor.x, healthbarSize.y / divisor.y);
  if (auto* r = healthBarInstance->GetComponent<RectTransform>()) r->SetSizeDelta(size);
  if (auto* textRect = healthInfo->GetComponent<RectTransform>()) {
    Vector2 textSize = size * (healthInfoSize / 10.0f);
    textRect->SetSizeDelta(textSize);
    // Half the bar's height plus half the text's: 20 and 10 give 15, which puts the text just
    // beyond the bar's edge when both are centred on their pivots. The bottom case mirrors this.
    healthInfoPosition.y = size.y + (textSize.y - size.y) * 0.5f;
    switch (healthInfoAlignment) {
      case HealthInfoAlignment::top: textRect->SetAnchoredPosition(healthInfoPosition); break;
      case HealthInfoAlignment::center: textRect->SetAnchoredPosition(Vector2(0, 0)); break;
      case HealthInfoAlignment::bottom: textRect->SetAnchoredPosition(healthInfoPosition * -1.0f); break;
    }
  }
  // Health above the known maximum becomes the new maximum. It comes after the alpha choice, so
  // the bar counts as full only from the next frame.
  if (health > defaultHealth) defaultHealth = health;
}

// The call is made by name, so this string must change together with the method and its
// registration.
void HealthBar::RemoveHealthBar() { Invoke("DelayedRemoveHealthBar", 0.5f); }

void HealthBar::DelayedRemoveHealthBar() {
  Debug::Log("Removing HelthBar");
  DisableHealthBar();
}

// Only hides the bar; its entry in the shared root stays until OnDestroy.
void HealthBar::DisableHealthBar() {
  if (healthBarInstance) healthBarInstance->SetActive(false);
}

void HealthBar::OnDestroy() {
  if (healthbarRoot && healthBarInstance) healthbarRoot->RemoveHelthItem(healthBarInstance.get());
}

static const TypeRegistration<RemoteIntHealth> remoteReg = Reflect<RemoteIntHealth>("RemoteIntHealth")
                                                               .Field("targetScript", &RemoteIntHealth::targetScript)
                                                               .Field("fieldName", &RemoteIntHealth::fieldName);
static const ReflectEnum<HealthInfoAlignment> alignmentReg(
    "HealthInfoAlignment",
    {{"top", HealthInfoAlignment::top}, {"center", HealthInfoAlignment::center}, {"bottom", HealthInfoAlignment::bottom}});
static const TypeRegistration<OnHit> onHitReg = Reflect<OnHit>("OnHit")
                                                    .Field("fadeSpeed", &OnHit::fadeSpeed)
                                                    .Field("onHitAlpha", &OnHit::onHitAlpha)
                                                    .Field("duration", &OnHit::duration);
static const TypeRegistration<AlphaSettings> alphaReg = Reflect<AlphaSettings>("AlphaSettings")
                                                            .Field("defaultAlpha", &AlphaSettings::defaultAlpha)
                                                            .Field("defaultFadeSpeed", &AlphaSettings::defaultFadeSpeed)
                                                            .Field("fullAplpha", &AlphaSettings::fullAplpha)
                                                            .Field("fullFadeSpeed", &AlphaSettings::fullFadeSpeed)
                                                            .Field("nullAlpha", &AlphaSettings::nullAlpha)
                                                            .Field("nullFadeSpeed", &AlphaSettings::nullFadeSpeed)
                                                            .Field("onHit", &AlphaSettings::onHit);
// These strings are the keys reflection looks members up by, so their spelling, odd or not, must
// match whatever refers to them.
static const TypeRegistration<HealthBar> reg =
    Reflect<HealthBar>("HealthBar")
        .Field("healthLink", &HealthBar::healthLink)
        .Field("HealthbarPrefab", &HealthBar::HealthbarPrefab)
        .Field("yOffset", &HealthBar::yOffset)
        .Field("keepSize", &HealthBar::keepSize)
        .Field("scale", &HealthBar::scale)
        .Field("sizeOffsets", &HealthBar::sizeOffsets)
        .Field("DrawOFFDistance", &HealthBar::DrawOFFDistance)
        .Field("drawDistance", &HealthBar::drawDistance)
        .Field("damagbgSpeed", &HealthBar::damagbgSpeed)
        .Field("healthInfoAlignment", &HealthBar::healthInfoAlignment)
        .Field("healthInfoSize", &HealthBar::healthInfoSize)
        .Field("alphaSettings", &HealthBar::alphaSettings)
        .Field("defaultHealth", &HealthBar::defaultHealth)
        .Field("lastHealth", &HealthBar::lastHealth)
        .Field("camDistance", &HealthBar::camDistance)
        .Field("dist", &HealthBar::dist)
        .Field("rate", &HealthBar::rate)
        .Field("maxDifference", &HealthBar::maxDifference)
        .Method("RemoveHealthBar", &HealthBar::RemoveHealthBar)
        .Method("DelayedRemoveHealthBar", &HealthBar::DelayedRemoveHealthBar)
        .Method("DisableHealthBar", &HealthBar::DisableHealthBar)
        .Method("OnDied", &HealthBar::OnDied)
        .Method("GetDefaultHealth", &HealthBar::GetDefaultHealth)
        .Method("GetCurrentHealth", &HealthBar::GetCurrentHealth)
        .Method("OutDistance", &HealthBar::OutDistance)
        .Method("IsVisible", &HealthBar::IsVisible);

}  // namespace redoubt
