// The seams to the characters: actor look-ups, the registry of running interpreters, the search
// memory's flag and look-up, and the installed cover evaluation.

#include "graph_ai/ai_actor.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "graph_ai/ai_cover.h"
#include "graph_ai/ai_search.h"

#include "platform/engine/component.h"
#include "platform/engine/world.h"
#include "platform/kit/actor_registry.h"

namespace redoubt::ai {

AIActor* AIActor::Of(kit::KitActor* actor) {
  // The game's actor derives from both interfaces; the kit's is polymorphic, so a cross-cast finds
  // the other side or says there is none. Friend scans ask it for every neighbour, and a cross-cast
  // walks the class tree each time: the distance between the two sides is the same for every
  // object of one concrete class, so each class is cast once and its answer kept.
  if (!actor) return nullptr;
  struct Known {
    const std::type_info* type;
    std::ptrdiff_t offset;  // from the kit's side to this one
    bool isAIActor;
  };
  static std::vector<Known> known;
  const std::type_info& type = typeid(*actor);
  auto* base = reinterpret_cast<char*>(actor);
  for (const Known& k : known)
    if (*k.type == type) return k.isAIActor ? reinterpret_cast<AIActor*>(base + k.offset) : nullptr;
  AIActor* found = dynamic_cast<AIActor*>(actor);
  known.push_back({&type, found ? reinterpret_cast<char*>(found) - base : 0, found != nullptr});
  return found;
}

AIActor* AIActor::Of(const GameObject* object) {
  if (!object) return nullptr;
  // The registry is walked once per object while no actor comes or goes: interpreters ask for
  // their targets', attackers' and sources' actors many times a frame.
  struct Answer {
    const GameObject* object = nullptr;
    AIActor* actor = nullptr;
    std::uint64_t generation = 0;
  };
  static std::array<Answer, 256> answers;
  const kit::ActorRegistry& registry = kit::ActorRegistry::Global();
  const std::uint64_t generation = registry.Generation() + 1;  // never the 0 of an empty slot
  Answer& a = answers[(reinterpret_cast<std::uintptr_t>(object) >> 4) % answers.size()];
  if (a.object != object || a.generation != generation)
    a = {object, Of(registry.ActorOf(object)), generation};
  return a.actor;
}

void SustainedBool::Set(bool value, float dt, float threshold) {
  Timer += dt;
  if (threshold <= 0.0f) {
    Timer = 0.0f;
    Value = value;
    return;
  }
  if (Timer >= threshold) {
    Timer = std::fmod(Timer, threshold);
    Value = value;
  }
}

AISearch* AISearch::Of(Component* component) { return component ? dynamic_cast<AISearch*>(component) : nullptr; }

namespace {
// Finds nothing: the graph runs without the actors subsystem (its own tests) until one is installed.
class NeutralCoverEvaluation final : public AICoverEvaluation {
 public:
  bool Consider(const kit::Cover&, Vector3&, Vector3, float, float, const AIActor*) const override { return false; }
  bool IsValidCoverAgainst(const kit::Cover&, Vector3, Vector3) const override { return false; }
  bool IsValidCoverFrom(const kit::Cover&, Vector3, Vector3) const override { return false; }
  bool IsCoverPositionFree(const kit::Cover&, Vector3, float, const AIActor*) const override { return true; }
};
const NeutralCoverEvaluation kNeutralCovers;
const AICoverEvaluation* installedCovers = &kNeutralCovers;
}  // namespace

const AICoverEvaluation& AICoverEvaluation::Get() { return *installedCovers; }
void AICoverEvaluation::Install(const AICoverEvaluation* evaluation) {
  installedCovers = evaluation ? evaluation : &kNeutralCovers;
}

namespace AIAgents {
namespace {
// Both ways round, so that registering and unregistering never walk every character. Nothing walks
// the entries: friend scans ask by object, per neighbour.
struct Agents {
  std::unordered_map<const GameObject*, State*> byObject;
  std::unordered_map<const State*, const GameObject*> byState;
};
Agents& agents() {
  static Agents a;
  static const int listener = World::AddResetListener([] { Clear(); });
  (void)listener;
  return a;
}
void RemoveObject(Agents& a, const GameObject* object) {
  auto it = a.byObject.find(object);
  if (it == a.byObject.end()) return;
  a.byState.erase(it->second);
  a.byObject.erase(it);
}
}  // namespace

void Register(GameObject* object, State* state) {
  if (!object || !state) return;
  Agents& a = agents();
  RemoveObject(a, object);
  Unregister(state);
  a.byObject[object] = state;
  a.byState[state] = object;
}

void Unregister(const State* state) {
  Agents& a = agents();
  auto it = a.byState.find(state);
  if (it == a.byState.end()) return;
  a.byObject.erase(it->second);
  a.byState.erase(it);
}

State* StateOf(const GameObject* object) {
  if (!object) return nullptr;
  const auto& index = agents().byObject;
  const auto it = index.find(object);
  return it == index.end() ? nullptr : it->second;
}

int Count() { return static_cast<int>(agents().byObject.size()); }
void Clear() {
  agents().byObject.clear();
  agents().byState.clear();
}
}  // namespace AIAgents

}  // namespace redoubt::ai
