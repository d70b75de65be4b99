/*
 * Keeps the list of bar instances under a root. Awake publishes the root through Instance, and
 * Start then collects the children already there and the current camera.
 */
#include "enemy/healthbar_root.h"

#include <algorithm>

namespace redoubt {

void HealthbarRoot::Awake() { Instance = Ref<HealthbarRoot>(this); }

void HealthbarRoot::Start() {
  // AddHealthItem ignores a bar already listed, so one added before Start is not doubled.
  for (auto& child : gameObject()->children()) AddHealthItem(child.get());
  cam = Ref<kit::ThirdPersonCamera>(kit::ThirdPersonCamera::Current());
}

void HealthbarRoot::AddHealthItem(GameObject* bar) {
  if (!bar) return;
  for (auto& b : healthBars)
    if (b.get() == bar) return;
  healthBars.emplace_back(bar);
}

void HealthbarRoot::RemoveHelthItem(GameObject* bar) {
  // Entries whose object is gone are dropped too.
  std::erase_if(healthBars, [bar](const Ref<GameObject>& b) { return !b || b.get() == bar; });
}

static const TypeRegistration<HealthbarRoot> reg = Reflect<HealthbarRoot>("HealthbarRoot")
                                                       .Field("healthBars", &HealthbarRoot::healthBars)
                                                       .Field("currentStatus", &HealthbarRoot::currentStatus)
                                                       .Method("OnZoomedInOut", &HealthbarRoot::OnZoomedInOut);

}  // namespace redoubt
