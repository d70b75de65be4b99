#include "enemy/character_health.h"

#include <cmath>
#include <unordered_map>

#include "enemy/health_bar.h"
#include "platform/kit/character_health.h"
#include "platform/engine/trace.h"
#include "platform/tween.h"
#include "session/enemy.h"
#include "session/level_manager.h"

namespace redoubt {
namespace {

// Every enabled instance by its object's id. Ids never repeat, so an entry left behind by a world
// reset can never answer for a new object; the value is a Ref for the same reason.
std::unordered_map<ObjectId, Ref<Character_Health>>& Map() {
  static std::unordered_map<ObjectId, Ref<Character_Health>> map;
  return map;
}

// One slow motion at a time: a second request (two last enemies falling in one frame) restarts
// from the running scale but keeps the physics step remembered before the first one.
struct SlowMotion {
  TweenHandle down;
  TweenHandle hold;
  TweenHandle up;
  float baseFixedStep = 0.0f;
  bool running = false;
};
SlowMotion& Slow() {
  static SlowMotion slow;
  return slow;
}

int Truncated(float value, float maxHealth) {
  return static_cast<int>(Mathf::Clamp(value, 0.0f, std::max(0.0f, maxHealth)));
}

}  // namespace

void Character_Health::OnValidate() {
  if (Health < 0) Health = 0;
  if (MaxHealth < 0.0f) MaxHealth = 0.0f;
}

void Character_Health::Awake() {
  OnValidate();
  _previousHealth = static_cast<float>(Health);
}

void Character_Health::OnEnable() { Map()[gameObject()->id()] = Ref<Character_Health>(this); }

void Character_Health::OnDisable() {
  auto it = Map().find(gameObject()->id());
  // Another instance on the same object may have taken the entry since.
  if (it != Map().end() && it->second.get() == this) Map().erase(it);
}

void Character_Health::Start() {
  bodies.clear();
  std::vector<Rigidbody*> found;
  gameObject()->GetComponentsInChildren<Rigidbody>(found, true);
  for (Rigidbody* body : found) bodies.emplace_back(body);
}

Character_Health* Character_Health::Get(const GameObject* owner) {
  if (!owner) return nullptr;
  auto it = Map().find(owner->id());
  return it == Map().end() ? nullptr : it->second.get();
}

bool Character_Health::Contains(const GameObject* owner) { return Get(owner) != nullptr; }

void Character_Health::ReceiveZoneDamage(float amount, GameObject* sender, const RaycastHit& hit, Rigidbody* body,
                                         bool isHead) {
  isHeadshot = isHead;
  Deal(amount, sender, hit, body, isHead);
}

void Character_Health::DealDamage(float amount) { Deal(amount, nullptr, RaycastHit{}, nullptr, false); }

void Character_Health::Deal(float amount, GameObject* sender, const RaycastHit& raycastHit, Rigidbody* rbBodyHit,
                            bool IsHead) {
  if (Health <= 0 || !IsTakingDamage) return;
  // A NaN would truncate to an undefined integer; such a hit is no hit.
  if (std::isnan(amount)) return;

  Animator* animator = gameObject()->GetComponent<Animator>();
  if (Random::value() <= 0.8f) {
    if (animator) animator->SetTrigger("Hit");
    hitLayerWeight = 1.0f;
  }

  Health = Truncated(static_cast<float>(Health) - DamageMultiplier * amount, MaxHealth);
  onTakeDamage.Invoke();
  NotifyChange();

  // Every fall to 0 is a death: one healed back up after its death (a health kit, a scene event)
  // dies again, with its ragdoll, effects and death event. The roster's own listener was dropped at
  // the first death, so the level still counts the enemy once.
  if (Health <= 0) Die(sender, raycastHit, rbBodyHit, IsHead);
  if (lowHealthThreshhold >= static_cast<float>(Health)) onLowhealthEvent.Invoke();
}

void Character_Health::Die(GameObject* sender, const RaycastHit& raycastHit, Rigidbody* rbBodyHit, bool isHead) {
  GameObject* self = gameObject();
  Animator* animator = self->GetComponent<Animator>();
  if (!bodies.empty() && animator) {
    animator->SetEnabled(false);
    for (auto& body : bodies)
      if (body) body->SetIsKinematic(false);
  }
  if (rbBodyHit) {
    // Without a sender there is no direction to push along: the body falls as it is.
    Vector3 direction;
    if (sender) {
      Vector3 delta = rbBodyHit->transform()->position() - sender->transform()->position();
      if (delta.magnitude() >= 0.00001f) direction = delta.normalized();
    }
    rbBodyHit->AddForceAtPosition(direction * hitForce, raycastHit.point, ForceMode::Impulse);
  }
  if (ExternalTarget) return;
  if (Trace::IsOpen()) Trace::Write("death", {{"object", self->name()}, {"head", isHead}, {"health", "Character_Health"}});

  // The handlers below may destroy or deactivate this object; keep a handle to notice.
  Ref<Character_Health> alive(this);
  if (ExplodeablePrefab)
    Instantiate(ExplodeablePrefab.get(), self->transform()->position(), self->transform()->rotation());
  // The session subscribes its headshot badge to the kit's headshot event, for kit and game kills alike.
  if (isHead) kit::CharacterHealth::HeadshotKill().Raise(self);
  LastEnemyCheck();
  onDieEvent.Invoke();
  onDieEvent.RemoveAllListeners();
  if (!alive) return;

  AudioSource* source = self->GetComponent<AudioSource>();
  if (source && !dieSounds.empty()) {
    const AudioClip* clip = dieSounds[static_cast<size_t>(Random::Range(0, static_cast<int>(dieSounds.size())))];
    if (clip) {
      source->clip = clip;
      source->Play();
    }
  }
  if (HealthBar* bar = self->GetComponent<HealthBar>()) bar->RemoveHealthBar();
}

void Character_Health::LastEnemyCheck() {
  if (const Enemy* enemy = gameObject()->GetComponent<Enemy>()) CurrentLevel = enemy->levelManager;
  const LevelManager* level = CurrentLevel.get();
  // The roster has not yet counted this death: one left means this was the last.
  if (level && level->aliveEnemyCount <= 1) DoSlowMotion(0.5f, 0.5f);
}

void Character_Health::NotifyChange() {
  float now = static_cast<float>(Health);
  if (now == _previousHealth) return;
  float old = _previousHealth;
  _previousHealth = now;
  Changed.Raise(now);
  if (now > old)
    Healed.Raise(now);
  else
    Hurt.Raise(now);
}

void Character_Health::Heal(float amount) {
  if (std::isnan(amount)) return;
  Health = Truncated(static_cast<float>(Health) + amount, MaxHealth);
  if (!_isDead) NotifyChange();
}

void Character_Health::OnDead() {
  bool first = !_isDead;
  _isDead = true;
  Health = 0;
  if (first) Died.Raise();
}

void Character_Health::OnResurrect() {
  _isDead = false;
  if (Health <= 0) Health = 0;
}

void Character_Health::LateUpdate() {
  if (_isDead) return;
  float dt = Time::deltaTime();
  // A body at 0 is dead to the game even without OnDead: regeneration does not raise the dead.
  if (Health > 0 && Regeneration != 0.0f) {
    Health = Truncated(static_cast<float>(Health) + Regeneration * dt, MaxHealth);
    NotifyChange();
  }
  if (UseHitReaction) {
    if (Animator* animator = gameObject()->GetComponent<Animator>()) {
      hitLayerWeight = Mathf::Clamp01(hitLayerWeight - dt);
      animator->SetLayerWeight(hitLayer, hitLayerWeight);
    }
  }
}

void Character_Health::DoSlowMotion(float targetTimeScale, float duration) {
  SlowMotion& slow = Slow();
  if (!slow.running) slow.baseFixedStep = Time::fixedDeltaTime();
  slow.down.Kill();
  slow.hold.Kill();
  slow.up.Kill();
  slow.running = true;
  auto apply = [](float x) {
    Time::SetTimeScale(x);
    Time::SetFixedDeltaTime(Slow().baseFixedStep * x);
  };
  slow.down = Tweens::To([] { return Time::timeScale(); }, apply, targetTimeScale, duration)
                  .SetEase(Ease::OutExpo)
                  .SetUpdate(true)
                  .OnComplete([apply, duration] {
                    Slow().hold = Tweens::DelayedCall(
                        0.3f,
                        [apply, duration] {
                          Slow().up = Tweens::To([] { return Time::timeScale(); }, apply, 1.0f, duration)
                                          .SetEase(Ease::InExpo)
                                          .SetUpdate(true)
                                          .OnComplete([] { Slow().running = false; });
                        },
                        true);
                  });
}

static const TypeRegistration<Character_Health> reg =
    Reflect<Character_Health>("Character_Health")
        .Field("Health", &Character_Health::Health)
        .Field("MaxHealth", &Character_Health::MaxHealth)
        .Field("Regeneration", &Character_Health::Regeneration)
        .Field("DamageMultiplier", &Character_Health::DamageMultiplier)
        .Field("hitForce", &Character_Health::hitForce)
        .Field("IsTakingDamage", &Character_Health::IsTakingDamage)
        .Field("lowHealthThreshhold", &Character_Health::lowHealthThreshhold)
        .Field("UseHitReaction", &Character_Health::UseHitReaction)
        .Field("hitLayer", &Character_Health::hitLayer)
        .Field("hitLayerWeight", &Character_Health::hitLayerWeight)
        .Field("ExplodeablePrefab", &Character_Health::ExplodeablePrefab)
        .Field("ExternalTarget", &Character_Health::ExternalTarget)
        .Field("dieSounds", &Character_Health::dieSounds)
        .Field("bodies", &Character_Health::bodies)
        .Field("onTakeDamage", &Character_Health::onTakeDamage)
        .Field("onDieEvent", &Character_Health::onDieEvent)
        .Field("onLowhealthEvent", &Character_Health::onLowhealthEvent)
        .Field("CurrentLevel", &Character_Health::CurrentLevel)
        .Field("isHeadshot", &Character_Health::isHeadshot)
        .Field("_isDead", &Character_Health::_isDead)
        .Field("_previousHealth", &Character_Health::_previousHealth)
        .Method("DealDamage", &Character_Health::DealDamage)
        .Method("Heal", &Character_Health::Heal)
        .Method("OnDead", &Character_Health::OnDead)
        .Method("OnResurrect", &Character_Health::OnResurrect)
        .Method("DoSlowMotion", &Character_Health::DoSlowMotionDefault)
        .Method("OnValidate", &Character_Health::OnValidate);

}  // namespace redoubt
