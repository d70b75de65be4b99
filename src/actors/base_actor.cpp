/*
 * Answers for a character's life, alert state, health and height, and keeps one cover's user list
 * in step with where the character is. Awake finds the components, and a missing one gives a
 * neutral default. OnEnable enters the actor in the global registry that Of searches; OnDisable
 * leaves the cover and then the registry. Each Update refreshes the height, looks for a cover
 * nearby and registers with the taken cover or else the one found, while the cover messages redo
 * that registration at once.
 */
#include "actors/base_actor.h"

#include "platform/kit/character_health.h"
#include "platform/kit/layers.h"

namespace redoubt {

Vector3 BaseActor::Position() const {
  const Transform* t = transform();
  return t ? t->position() : Vector3{};
}

Vector3 BaseActor::Forward() const {
  const Transform* t = transform();
  return t ? t->forward() : Vector3::forward();
}

// 30 health of 120 gives 0.25. A maximum of 0 or less gives 0 rather than a division by zero.
float BaseActor::HealthFraction() const {
  const kit::CharacterHealth* h = _health.get();
  if (!h) return 1.0f;
  return h->MaxHealth > 0.0f ? h->Health / h->MaxHealth : 0.0f;
}

float BaseActor::Health() const {
  const kit::CharacterHealth* h = _health.get();
  // The huge value keeps an actor without a health component above ordinary low-health thresholds.
  return h ? h->Health : 1000000000.0f;
}

// Goes through the registry, so a disabled actor is not found. A registered kit actor of another
// class fails the cast and gives null.
BaseActor* BaseActor::Of(const GameObject* object) {
  return object ? dynamic_cast<BaseActor*>(kit::ActorRegistry::Global().ActorOf(object)) : nullptr;
}

void BaseActor::Awake() {
  GameObject* go = gameObject();
  _collider = Ref<Collider>(go->GetComponent<Collider>());
  _body = Ref<Rigidbody>(go->GetComponent<Rigidbody>());
  _health = Ref<kit::CharacterHealth>(go->GetComponent<kit::CharacterHealth>());
  // Needs _collider, so it comes after the lookups above.
  refreshHeight();
  // Room for the covers a step can touch (a corner holds two or three), so that the first cover
  // met in the middle of a fight does not allocate.
  coverScratch_.reserve(8);
}

void BaseActor::OnEnable() { kit::ActorRegistry::Global().Register(this); }

void BaseActor::OnDisable() {
  // Without this the cover would go on listing a user that no longer updates its place.
  unregisterCover();
  kit::ActorRegistry::Global().Unregister(this);
}

void BaseActor::Update() {
  refreshHeight();
  const Vector3 position = Position();
  // The lookup comes before the registration, so a cover found in this frame is registered in the
  // same frame.
  updatePotentialFutureCover(position, false);
  updateRegisteredCover(position);
}

// With neither kind of collider the last height stays.
void BaseActor::refreshHeight() {
  if (const CapsuleCollider* capsule = dynamic_cast<const CapsuleCollider*>(_collider.get())) {
    // The capsule's own size, so the height is right before the physics world has placed it.
    _height = capsule->height * std::fabs(transform()->lossyScale().y);
  } else if (const Collider* c = _collider.get()) {
    _height = c->bounds().extents.y * 2.0f;
  }
}

// Messages -----------------------------------------------------------------------------------------

void BaseActor::OnDead() { _isAlive = false; }
void BaseActor::OnResurrect() { _isAlive = true; }
void BaseActor::OnAlerted() { _isAlerted = true; }

void BaseActor::OnStandingHeight(float value) {
  // The flag, not the value, tells RelativeStandingTopPosition to use this height, so a reported 0
  // counts too.
  _hasStandingHeight = true;
  _standingHeight = value;
}

// Takes the message without using it; _height comes from the collider in refreshHeight.
void BaseActor::OnCurrentHeight(float) {}

void BaseActor::OnEnterCover(kit::Cover* cover) {
  _takenCover = Ref<kit::Cover>(cover);
  // Registers now instead of at the next Update, so the cover's user list is current as soon as
  // the message is handled.
  updateRegisteredCover(Position());
}

void BaseActor::OnLeaveCover() {
  _takenCover = {};
  updateRegisteredCover(Position());
}

// Covers -------------------------------------------------------------------------------------------

void BaseActor::updateRegisteredCover(Vector3 position) {
  // A taken cover wins over one merely found nearby. With neither, this is null and the actor ends
  // up registered nowhere.
  kit::Cover* relevant = _takenCover ? _takenCover.get() : _potentialFutureCover.get();
  if (relevant != _registeredCover.get()) {
    // The old cover is left before the new one is noted, so this actor is tracked with one cover
    // at a time.
    unregisterCover();
    _registeredCover = Ref<kit::Cover>(relevant);
  }
  // Runs even when the cover is unchanged, because the position passed along may have moved.
  if (kit::Cover* cover = _registeredCover.get()) cover->RegisterUser(this, position);
}

void BaseActor::unregisterCover() {
  if (kit::Cover* old = _registeredCover.get()) old->UnregisterUser(this);
  _registeredCover = {};
}

void BaseActor::updatePotentialFutureCover(Vector3 position, bool force) {
  // Saves the physics query while the place stays close to the last one checked: 0.8 away keeps
  // the earlier answer, 1.2 looks again. The flag makes the first call search wherever it is.
  if (!force && _hasCheckedPotentialFutureCover &&
      Vector3::Distance(position, _potentialFutureCoverCheckPosition) <= 1.0f)
    return;
  // Cleared before the search, so a place without cover does not keep the cover of the previous
  // one.
  _potentialFutureCover = {};
  _potentialFutureCoverCheckPosition = position;
  _hasCheckedPotentialFutureCover = true;
  Physics::OverlapSphere(position, 0.5f, coverScratch_, kit::Layers::Cover, QueryTriggerInteraction::Collide);
  // The first collider that belongs to a cover decides, in the order the query returned them, not
  // by distance.
  for (Collider* c : coverScratch_) {
    if (kit::Cover* cover = c ? kit::Cover::Of(c->gameObject()) : nullptr) {
      _potentialFutureCover = Ref<kit::Cover>(cover);
      break;
    }
  }
}

// Binds the handlers to the message names the kit sends, so a changed string here cuts its handler
// off from its message.
static const TypeRegistration<BaseActor> kBaseActorType = Reflect<BaseActor>("BaseActor")
                                                               .Field("Side", &BaseActor::Side)
                                                               .Field("IsAggressive", &BaseActor::IsAggressive)
                                                               .Method("OnDead", &BaseActor::OnDead)
                                                               .Method("OnResurrect", &BaseActor::OnResurrect)
                                                               .Method("OnAlerted", &BaseActor::OnAlerted)
                                                               .Method("OnStandingHeight", &BaseActor::OnStandingHeight)
                                                               .Method("OnCurrentHeight", &BaseActor::OnCurrentHeight)
                                                               .Method("OnEnterCover", &BaseActor::OnEnterCover)
                                                               .Method("OnLeaveCover", &BaseActor::OnLeaveCover)
                                                               .Method("IsAlive", &BaseActor::IsAlive)
                                                               .Method("HealthFraction", &BaseActor::HealthFraction);

}  // namespace redoubt
