// Kit characters (the player and every character driven by a CharacterMotor) in the world view:
// motor state and kit health (colours in kit_drawers.h). Registered at static initialisation: the
// library is linked whole.

#include "platform/kit/kit_drawers.h"

#include <array>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"
#include "platform/kit/actor_registry.h"
#include "platform/kit/character_health.h"
#include "platform/kit/character_motor.h"
#include "platform/kit/geometry.h"
#include "platform/kit/gun.h"
#include "platform/render/world_drawers.h"
#include "platform/render/world_painter.h"

namespace redoubt::kit {
namespace {

namespace C = KitViewColors;

constexpr Color FromArgb(uint32_t argb, float alpha = 1.0f) {
  return {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
          ((argb >> 24) & 0xFF) / 255.0f * alpha};
}

constexpr float kStateRingRadius = 0.62f;  // just outside the engine's capsule disc
constexpr float kAimLineMetres = 25.0f;    // a far aim target is shown this far only

// Shots counted per gun at the last picture: a gun that fired between two pictures (recorded every
// few frames) counts as firing though its interval has run out by now. By id: a new gun at a freed
// address is not the old one. The guns go with the world, and so do their counts.
std::unordered_map<ObjectId, int>& ShotCounts() {
  static std::unordered_map<ObjectId, int> counts;
  static const int listener = World::AddResetListener([] { counts.clear(); });
  (void)listener;
  return counts;
}

bool FiredSinceLastPicture(const Gun& gun) {
  auto [at, added] = ShotCounts().try_emplace(gun.id(), gun.ShotsFired());
  if (added) return gun.Cooldown() > 0;
  const bool fired = gun.ShotsFired() > at->second;
  at->second = gun.ShotsFired();
  return fired || gun.Cooldown() > 0;
}

// The words: "tall cover · crouch · aim · fire" in a fixed buffer (nothing allocated).
struct Words {
  std::array<char, 64> text{};
  size_t size = 0;
  void Add(std::string_view word) {
    if (size > 0) Append(" · ");
    Append(word);
  }
  void Append(std::string_view s) {
    for (char ch : s)
      if (size + 1 < text.size()) text[size++] = ch;
  }
  std::string_view view() const { return {text.data(), size}; }
};

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

// Words are about 10 px high and up to some 130 px wide.
constexpr float kCrowdedPixelsX = 130.0f, kCrowdedPixelsY = 26.0f;

void DrawMotor(render::WorldPainter& p, GameObject* go, const CharacterMotor& motor) {
  const Vector3 at = go->transform()->position();
  if (!p.Sees(at, kAimLineMetres)) return;
  const CharacterHealth* health = go->GetComponent<CharacterHealth>();
  if (!motor.IsAlive() || (health && health->IsDead())) {
    const Color grey = FromArgb(C::Dead);
    p.Circle(at, 0.45f, FromArgb(C::Dead, 0.9f));
    p.Line(at + Vector3{-0.35f, 0, -0.35f}, at + Vector3{0.35f, 0, 0.35f}, grey, 3.0f);
    p.Line(at + Vector3{-0.35f, 0, 0.35f}, at + Vector3{0.35f, 0, -0.35f}, grey, 3.0f);
    p.Label(at, "dead", grey, 10.0f, LabelsGoBelow(p, go) ? kWordsBelow : kWordsAbove);
    return;
  }
  const Gun* gun = motor.EquippedWeapon().Gun.get();
  const bool firing = gun && FiredSinceLastPicture(*gun);
  const bool reloading = motor.IsReloading();
  const bool aiming = motor.IsAiming();

  // The aim line, from the muzzle (else the head) toward the aim target, cut to a readable length.
  if (aiming || firing) {
    const Vector3 from = gun ? gun->MuzzlePosition() : motor.HeadPosition();
    Vector3 to = motor.AimTarget();
    const Vector3 d = Flat(to - from);
    if (d.magnitude() > kAimLineMetres) to = from + d.normalized() * kAimLineMetres;
    if (firing) p.Line(from, to, FromArgb(C::Firing, 0.9f), 2.0f);
    else p.DashedLine(from, to, FromArgb(C::Aiming, 0.45f), 1.0f, 5.0f);
  }
  if (firing) p.Ring(at, kStateRingRadius, FromArgb(C::Firing), 3.0f);
  else if (reloading) p.Ring(at, kStateRingRadius, FromArgb(C::Reloading), 3.0f);
  else if (motor.IsInCover()) p.Ring(at, kStateRingRadius, FromArgb(C::InCover), 3.0f);

  Words words;
  if (motor.IsInCover()) words.Add(motor.IsInTallCover() ? "tall cover" : "low cover");
  if (motor.IsCrouching()) words.Add("crouch");
  if (aiming) words.Add("aim");
  if (firing) words.Add("fire");
  if (reloading) words.Add("reload");
  if (health) {
    const float f = health->Fraction();
    p.HealthBar(at, f, Color::Lerp(FromArgb(C::HealthLow), FromArgb(C::HealthHigh), Mathf::Clamp01((f - 0.2f) / 0.6f)), 30.0f, 20.0f);
  }
  const Color wordColor = firing ? FromArgb(C::Firing) : reloading ? FromArgb(C::Reloading) : FromArgb(C::Words);
  p.Label(at, words.view(), wordColor, 10.0f, LabelsGoBelow(p, go) ? kWordsBelow : kWordsAbove);
}

void DrawMotors(render::WorldPainter& p) {
  World::ForEachGameObject(
      [&p](GameObject* go) {
        auto* motor = go->GetComponent<CharacterMotor>();
        if (motor && motor->enabled()) return DrawMotor(p, go, *motor);
        // Kit health without a motor (targets, dummies): its bar while it lives.
        auto* health = go->GetComponent<CharacterHealth>();
        if (health && health->enabled() && health->IsAlive() && p.Sees(go->transform()->position(), 1)) {
          const float f = health->Fraction();
          p.HealthBar(go->transform()->position(), f, Color::Lerp(FromArgb(C::HealthLow), FromArgb(C::HealthHigh), Mathf::Clamp01((f - 0.2f) / 0.6f)), 24.0f, 18.0f);
        }
      },
      false);
}

[[maybe_unused]] const int motorDrawer = render::WorldDrawers::Add(DrawMotors, render::DrawOrder::Characters);

// A kit participant fights the player when its side is not the player's; with no participant on
// the player, any side but the player's usual 0.
bool FightsThePlayer(const GameObject& character) {
  const ActorRegistry& registry = ActorRegistry::Global();
  const KitActor* actor = registry.ActorOf(&character);
  if (!actor) return false;
  const GameObject* player = GameObject::FindWithTag("Player");
  const KitActor* own = player ? registry.ActorOf(player) : nullptr;
  if (own == actor) return false;
  return !IsTeam(actor->ActorSide(), own ? own->ActorSide() : 0, ActorTeam::Friendly);
}

[[maybe_unused]] const bool hostilityInstalled = (render::SetHostilityQuery(FightsThePlayer), true);

}  // namespace

bool LabelsGoBelow(const render::WorldPainter& p, const GameObject* self) {
  if (!self) return false;
  const Vector2 own = p.camera().ToPixels(self->transform()->position());
  // Registration order decides who keeps the words above, so every picture decides alike.
  for (const KitActor* a : ActorRegistry::Global().All()) {
    if (a->ActorObject() == self) return false;
    const Vector2 other = p.camera().ToPixels(a->ActorPosition());
    if (std::fabs(other.x - own.x) < kCrowdedPixelsX && std::fabs(other.y - own.y) < kCrowdedPixelsY) return true;
  }
  return false;
}

}  // namespace redoubt::kit
