// ThirdPersonInput: touch aim and fire, weapons, reload and grenades.

#include "platform/engine/animation/animator.h"
#include "platform/kit/cover.h"
#include "player/input_blocker.h"
#include "player/session_link.h"
#include "player/third_person_input.h"

namespace redoubt {
namespace {
// The motor animator's layer that the touch aim drives; released when aiming stops.
constexpr int kAimLayer = 10;

// A cancelled touch counts as lifted, since no Ended phase follows it and firing would otherwise
// continue.
bool Released(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }
}  // namespace

void ThirdPersonInput::UpdateAttack() {
  kit::ThirdPersonController* c = controller_.get();
  if (!c) return;
  const PlayerSession::Flags session = PlayerSession::Read();
  if (session.isFail || session.isPause || session.Iscomplete) {
    // Repeated every frame while the session holds, which also drops a delayed fire still waiting.
    // After the hold a finger still down does not resume firing, because only a Began phase starts
    // it.
    StopZoomAndFire();
    return;
  }
  if (InputBlocker::IsInputBlocked()) {
    // A finger lifted over a blocking element still ends its aim: otherwise the fire it started
    // would go on with no finger left to stop it.
    if (Input::touchCount() > 0 && Released(Input::GetTouch(0))) StopZoomAndFire();
    return;
  }
  const bool enabled = session.InputStatus;
  // Disabled input takes the stop branch every frame, even when no button changed.
  if (Input::GetButtonDown("Fire") && enabled)
    StartZoomAndDelayedFire();
  else if (Input::GetButtonUp("Fire") || !enabled)
    StopZoomAndFire();

  if (Input::touchCount() > 0) {
    // Only the first touch aims and fires; further fingers neither start nor stop it.
    const Touch& first = Input::GetTouch(0);
    if (first.phase == TouchPhase::Began && enabled)
      StartZoomAndDelayedFire();
    else if (Released(first) || !enabled)
      StopZoomAndFire();
  }

  if (Input::GetButtonDown("Melee")) c->InputMelee();
  if (Input::GetButtonDown("Zoom")) c->ZoomInput = true;
  if (Input::GetButtonUp("Zoom")) c->ZoomInput = false;
  if (Input::GetButtonDown("Block")) c->BlockInput = true;
  if (Input::GetButtonUp("Block")) c->BlockInput = false;

  // Losing zoom always clears the scope, so the next zoom starts unscoped. While zoomed, each
  // press toggles it.
  if (!c->IsZooming())
    c->ScopeInput = false;
  else if (Input::GetButtonDown("Scope"))
    c->ScopeInput = !c->ScopeInput;
}

void ThirdPersonInput::StartZoomAndDelayedFire() {
  isZooming = true;
  if (kit::ThirdPersonController* c = controller_.get()) c->ZoomInput = true;
  const kit::CharacterMotor* body = motor_.get();
  const kit::Cover* cover = body ? body->CurrentCover() : nullptr;
  // Chosen anew on every start, so a value set on the field beforehand is overwritten.
  fireDelay = !cover ? kNoCoverFireDelay : (cover->IsTall() ? kTallCoverFireDelay : kLowCoverFireDelay);
  // Keeps at most one fire pending, timed from the latest start. Behind a low cover, starts at 0
  // and 0.3 s fire at 0.95 s; without this the first would fire at 0.65 s.
  StopCoroutine(delayedFire_);
  delayedFire_ = StartCoroutine(DelayedFire(fireDelay));
}

Routine ThirdPersonInput::DelayedFire(float delay) {
  co_await WaitForSeconds{delay};
  // The aim may have ended during the wait, and firing must not begin without it.
  if (!isZooming) co_return;
  if (kit::ThirdPersonController* c = controller_.get()) c->FireInput = true;
}

void ThirdPersonInput::StopZoomAndFire() {
  isZooming = false;
  kit::ThirdPersonController* c = controller_.get();
  if (c) c->ZoomInput = false;
  if (const kit::CharacterMotor* body = motor_.get()) {
    Animator* animator = body->Animator();
    // Layer indices start at zero, so layer 10 exists only when the animator has at least 11.
    if (animator && animator->layerCount() > kAimLayer) animator->SetLayerWeight(kAimLayer, 0.0f);
  }
  StopCoroutine(delayedFire_);
  delayedFire_ = {};
  if (c) c->FireInput = false;
}

void ThirdPersonInput::UpdateWeapons() {
  kit::ThirdPersonController* c = controller_.get();
  if (!c) return;
  // Key 1 holsters, keys 2 … 9 and 0 take weapons 1 … 9.
  static constexpr KeyCode kKeys[10] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4,
                                        KeyCode::Alpha5, KeyCode::Alpha6, KeyCode::Alpha7, KeyCode::Alpha8,
                                        KeyCode::Alpha9, KeyCode::Alpha0};
  for (int i = 0; i < 10; ++i) {
    if (!Input::GetKey(kKeys[i])) continue;
    c->InputCancelGrenade();
    inputWeapon(i);
  }
  const float wheel = Input::GetAxis("Mouse ScrollWheel");
  const kit::CharacterInventory* inventory = inventory_.get();
  const int count = inventory ? inventory->Count() : 0;
  // The wheel cycles through the weapons plus an empty-handed position 0. With three weapons,
  // scrolling down goes from 0 to 3 and from 1 to 0, and scrolling up goes from 3 to 0.
  if (wheel < 0.0f) {
    const int current = currentWeapon();
    inputWeapon(current == 0 && inventory ? count : current - 1);
  } else if (wheel > 0.0f) {
    const int current = currentWeapon();
    inputWeapon(inventory && current == count ? 0 : current + 1);
  }
}

void ThirdPersonInput::inputWeapon(int32_t index) {
  kit::ThirdPersonController* c = controller_.get();
  if (!c) return;
  if (index <= 0) {
    c->InputUnequip();
    return;
  }
  const kit::CharacterInventory* inventory = inventory_.get();
  if (!inventory) return;
  // The index is 1-based while Weapons is 0-based: with three weapons, 3 equips Weapons[2] and 4
  // unequips.
  if (inventory->Count() < index)
    c->InputUnequip();
  else
    c->InputEquip(inventory->Weapons[static_cast<size_t>(index - 1)]);
}

int ThirdPersonInput::currentWeapon() const {
  const kit::CharacterInventory* inventory = inventory_.get();
  const kit::CharacterMotor* body = motor_.get();
  if (!inventory || !body || body->EquippedWeapon().IsEmpty()) return 0;
  const int index = inventory->IndexOf(body->EquippedWeapon());
  // A weapon in hand that the inventory does not hold also reports 0, so the wheel treats it like
  // empty hands.
  return index < 0 ? 0 : index + 1;
}

void ThirdPersonInput::UpdateReload() {
  kit::ThirdPersonController* c = controller_.get();
  // GetButton is true for as long as the button is held, so the request is repeated each frame,
  // unlike the one-time presses in UpdateAttack.
  if (c && Input::GetButton("Reload")) c->InputReload();
}

void ThirdPersonInput::UpdateGrenade() {
  kit::ThirdPersonController* c = controller_.get();
  const kit::CharacterMotor* body = motor_.get();
  if (!c) return;
  if (body && body->HasGrenadeInHand()) {
    // UpdateAttack runs earlier in the frame and sees the same Fire press, so changes to either
    // handling must take both into account.
    if (Input::GetButtonDown("Fire")) c->InputThrowGrenade();
    if (Input::GetButtonDown("Cancel")) c->InputCancelGrenade();
  }
  if (Input::GetButton("Grenade")) c->InputTakeGrenade();
}

}  // namespace redoubt
