#include "actors/ai_controller.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "actors/actor.h"
#include "graph_ai/ai_actor.h"
#include "platform/engine/ordered_registry.h"
#include "platform/kit/gun.h"

namespace redoubt {
namespace {

struct Registry {
  std::unordered_map<const GameObject*, AIController*> map;  // _map
  OrderedRegistry<AIController> all;                        // _all, in the order they were enabled
};

Registry& registry() {
  static Registry r;
  static const int listener = World::AddResetListener([] {
    r.map.clear();
    r.all.Clear();
  });
  (void)listener;
  return r;
}

// One "ai_event" trace record per event a character is fed from outside its graph, only while a
// trace listens: what a character was told, and about whom.
void TraceEvent(const AIController& to, const char* event, const GameObject* about, bool heard) {
  if (!Trace::IsListening()) return;
  Trace::Write("ai_event", {{"character", to.gameObject()->name()},
                            {"event", event ? event : "?"},
                            {"about", about ? about->name() : std::string()},
                            {"heard", heard}});
}

}  // namespace

Event<AIController&>& AIController::AnyDied() {
  static Event<AIController&> event;
  // Its listeners belong to a level (the roster): a world reset takes them away with it.
  static const int listener = World::AddResetListener([] { event.RemoveAll(); });
  (void)listener;
  return event;
}

AIController* AIController::Get(const GameObject* object) {
  if (!object) return nullptr;
  auto& map = registry().map;
  auto it = map.find(object);
  return it == map.end() ? nullptr : it->second;
}

std::span<AIController* const> AIController::All() { return registry().all.Items(); }

void AIController::Awake() {
  _actor = Ref<Actor>(gameObject()->GetComponent<Actor>());
  setup();
}

void AIController::setup() {
  State.FieldOfView = FieldOfView;
  State.ViewDistance = ViewDistance;
  setUpBrain_ = Brain.get();
  if (Brain) State.Setup(Brain.get(), _actor.get());
}

void AIController::OnEnable() {
  auto& r = registry();
  GameObject* go = gameObject();
  r.map[go] = this;
  r.all.Add(this);
  ai::AIAgents::Register(go, &State);
  kit::Alerts::AddListener(this, go);
}

void AIController::OnDisable() {
  auto& r = registry();
  auto it = r.map.find(gameObject());
  if (it != r.map.end() && it->second == this) r.map.erase(it);
  r.all.Remove(this);
  ai::AIAgents::Unregister(&State);
  kit::Alerts::RemoveListener(this);
}

void AIController::Update() {
  // 1. A brain swapped at run time.
  if (Brain.get() != setUpBrain_) setup();
  // 2. The AI's own aim error on top of the gun's.
  if (const Actor* actor = _actor.get())
    if (const kit::WeaponDescription* weapon = actor->Weapon())
      if (kit::Gun* gun = weapon->Gun.get()) gun->AddErrorThisFrame(AimError);
  // 3. The spawn, announced once to everybody.
  if (!_hasSpawned) {
    _hasSpawned = true;
    feedAll(ai::AIEvent::Spawned, gameObject());
  }
  // 4. The graph.
  if (!setUpBrain_) return;
  State.FieldOfView = FieldOfView;
  State.ViewDistance = ViewDistance;
  State.Update();
}

void AIController::feedAll(ai::AIEvent type, GameObject* object) {
  // Feeding only queues events, but a listener may still enable or disable a controller: walk by
  // slot, so that one disabled meanwhile is skipped and one enabled meanwhile is told as well.
  auto& all = registry().all;
  all.Compact();
  for (std::size_t i = 0; i < all.slotCount(); ++i) {
    AIController* to = all.Slot(i);
    if (!to) continue;
    // A brain given after the controller was made (by code) is set up before it is told anything,
    // so that controllers enabled in one frame all hear each other's spawns.
    if (to->Brain.get() != to->setUpBrain_) to->setup();
    if (!to->setUpBrain_) continue;
    to->State.Feed(type, ai::Value(object), false);
    TraceEvent(*to, ai::AIEventName(type), object, false);
  }
}

void AIController::OnHit(const kit::Hit& hit) {
  if (!setUpBrain_) return;
  State.Feed(ai::AIEvent::GetHit, ai::Value(hit.Position), ai::Value(hit.Normal), ai::Value(hit.Attacker), false);
  TraceEvent(*this, "GetHit", hit.Attacker, false);
}

void AIController::Hear(const kit::GeneratedAlert& alert) {
  if (!setUpBrain_ || !isActiveAndEnabled()) return;
  State.Feed(alert);
  if (Trace::IsListening()) {
    static const char* const kAlertNames[] = {"Any",         "Locomotion", "Hit",   "Death",    "GunFire",
                                              "GunHandling", "Melee",      "Explosion", "Chat"};
    const auto type = static_cast<std::size_t>(alert.Type);
    TraceEvent(*this, type < std::size(kAlertNames) ? kAlertNames[type] : "Alert", alert.Object, true);
  }
}

void AIController::OnDead() {
  feedAll(ai::AIEvent::Dead, gameObject());
  Died.Raise(*this);
  AnyDied().Raise(*this);
}

void AIController::OnResurrect() {
  feedAll(ai::AIEvent::Resurrected, gameObject());
  Resurrected.Raise(*this);
}

static const TypeRegistration<AIController> kAIControllerType = Reflect<AIController>("AIController")
                                                                     .Field("Brain", &AIController::Brain)
                                                                     .Field("FieldOfView", &AIController::FieldOfView)
                                                                     .Field("ViewDistance", &AIController::ViewDistance)
                                                                     .Field("AimError", &AIController::AimError)
                                                                     .Method("OnHit", &AIController::OnHit)
                                                                     .Method("OnDead", &AIController::OnDead)
                                                                     .Method("OnResurrect", &AIController::OnResurrect);

}  // namespace redoubt
