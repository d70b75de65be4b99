#include "enemy/healthbar_root.h"

#include <algorithm>

namespace redoubt {

void HealthbarRoot::Awake() { Instance = Ref<HealthbarRoot>(this); }

void HealthbarRoot::Start() {
  // AddHealthItem ignores a bar already listed, so one added before Start is not doubled.
  for (auto& child : gameObject()->children()) AddHealthItem(child.get());
  cam = Ref<kit::ThirdPersonCamera>(kit::ThirdPersonCamera::Current());
}

// The index follows the list as the two calls change it; a list set another way (the scene's
// fields) is indexed again before it is used.
void HealthbarRoot::Reindex() {
  index_.clear();
  empty_ = 0;
  for (size_t i = 0; i < healthBars.size(); ++i) {
    if (healthBars[i])
      index_.try_emplace(healthBars[i].id(), i);
    else
      ++empty_;
  }
  indexed_ = healthBars.size();
}

void HealthbarRoot::AddHealthItem(GameObject* bar) {
  if (!bar) return;
  if (indexed_ != healthBars.size()) Reindex();
  if (!index_.try_emplace(bar->id(), healthBars.size()).second) return;
  healthBars.emplace_back(bar);
  indexed_ = healthBars.size();
}

void HealthbarRoot::RemoveHelthItem(GameObject* bar) {
  if (!bar) return;
  if (indexed_ != healthBars.size()) Reindex();
  auto it = index_.find(bar->id());
  if (it == index_.end()) return;
  healthBars[it->second] = Ref<GameObject>();
  index_.erase(it);
  // Tidied once half the entries are empty (bars destroyed meanwhile go too): linear in all, so
  // unloading a scene of bars stays linear. The index is updated in place.
  if (++empty_ * 2 < healthBars.size()) return;
  size_t kept = 0;
  for (size_t i = 0; i < healthBars.size(); ++i) {
    Ref<GameObject>& b = healthBars[i];
    if (!b) {
      index_.erase(b.id());  // a destroyed bar's entry (a removed one's is gone already)
      continue;
    }
    if (kept != i) {
      index_[b.id()] = kept;
      healthBars[kept] = b;
    }
    ++kept;
  }
  healthBars.resize(kept);
  indexed_ = kept;
  empty_ = 0;
}

static const TypeRegistration<HealthbarRoot> reg = Reflect<HealthbarRoot>("HealthbarRoot")
                                                       .Field("healthBars", &HealthbarRoot::healthBars)
                                                       .Field("currentStatus", &HealthbarRoot::currentStatus)
                                                       .Method("OnZoomedInOut", &HealthbarRoot::OnZoomedInOut);

}  // namespace redoubt
