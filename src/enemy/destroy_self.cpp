#include "enemy/destroy_self.h"

namespace redoubt {

void DestroySelf::OnEnable() {
  // A ring may hand the object out again while it is still showing: the new use gets a full time.
  CancelInvoke("Deactivate");
  Invoke("Deactivate", destroyTime);
}

// Delayed calls outlive deactivation; a call left from an earlier use must not cut the next one short.
void DestroySelf::OnDisable() { CancelInvoke("Deactivate"); }

void DestroySelf::Deactivate() { gameObject()->SetActive(false); }

static const TypeRegistration<DestroySelf> reg = Reflect<DestroySelf>("DestroySelf")
                                                     .Field("destroyTime", &DestroySelf::destroyTime)
                                                     .Method("Deactivate", &DestroySelf::Deactivate);

}  // namespace redoubt
