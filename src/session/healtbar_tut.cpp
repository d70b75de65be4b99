/*
 * Shows a character's health as a bar that glides to its new length. Start subscribes to the
 * health's change event, the listener only records the target fraction, and Update moves the image
 * towards it frame by frame, so several hits in one frame merge into a single movement. OnDestroy
 * takes the listener off again.
 */
#include "session/healtbar_tut.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/reflect.h"
#include "platform/engine/time.h"

namespace redoubt {

static const TypeRegistration<HealtbarTut> kHealtbarTut = Reflect<HealtbarTut>("HealtbarTut")
                                                              .Field("health", &HealtbarTut::health)
                                                              .Field("fillImage", &HealtbarTut::fillImage)
                                                              .Field("smoothSpeed", &HealtbarTut::smoothSpeed)
                                                              .Field("targetFill", &HealtbarTut::targetFill)
                                                              .Field("lookAt", &HealtbarTut::lookAt)
                                                              .Method("OnHealthChanged", &HealtbarTut::OnHealthChanged)
                                                              .Method("OnDied", &HealtbarTut::OnDied);

float HealtbarTut::FractionOf(float value) const {
  const kit::CharacterHealth* h = health.get();
  // Without a health or a positive maximum the bar reads empty, which also keeps the division
  // below away from zero.
  if (!h || h->MaxHealth <= 0.0f) return 0.0f;
  // With a maximum of 120, a value of 30 gives 0.25, while 150 is held at 1 and a negative value
  // at 0.
  return std::clamp(value / h->MaxHealth, 0.0f, 1.0f);
}

void HealtbarTut::Start() {
  // A health set in the scene wins; the search up the parents is only the fallback.
  if (!health) health = GetComponentInParent<kit::CharacterHealth>();
  if (kit::CharacterHealth* h = health.get()) {
    Ref<HealtbarTut> self(this);
    changedListener_ = h->HealthChanged.Add([self](float value) {
      if (HealtbarTut* bar = self.get()) bar->OnHealthChanged(value);
    });
    if (Image* fill = fillImage.get()) fill->fillAmount = FractionOf(h->Health);
  }
  if (GameObject* camera = GameObject::FindWithTag("MainCamera")) lookAt = camera->transform();
}

void HealtbarTut::OnHealthChanged(float newHealth) { targetFill = FractionOf(newHealth); }

void HealtbarTut::Update() {
  if (Image* fill = fillImage.get()) {
    const float f = fill->fillAmount;
    // Each frame covers a share of the remaining gap: at speed 10 and a 0.02 s frame the share is
    // 0.2, so a fill of 1.0 heading for 0.5 goes to 0.9, then 0.82. The clamp makes a frame of 0.1
    // s or longer land on the target instead of overshooting.
    fill->fillAmount = f + (targetFill - f) * std::clamp(Time::deltaTime() * smoothSpeed, 0.0f, 1.0f);
  }
  if (Transform* target = lookAt.get()) transform()->LookAt(target);
}

void HealtbarTut::OnDied() {
  // The dying enemy calls this; the bar never subscribed it to the health's death, so there is no
  // listener left to remove.
  gameObject()->SetActive(false);
}

void HealtbarTut::OnDestroy() {
  // The health may be destroyed before the bar, and an id of 0 means that Start never subscribed;
  // neither case leaves anything to remove.
  if (kit::CharacterHealth* h = health.get(); h && changedListener_) h->HealthChanged.Remove(changedListener_);
  changedListener_ = 0;
}

}  // namespace redoubt
