// The seams to the characters: actor look-ups, the registry of running interpreters, the search
// memory's flag and look-up, and the installed cover evaluation.

#include "graph_ai/ai_actor.h"

#include <cmath>
#include <unordered_map>

#include "graph_ai/ai_cover.h"
#include "graph_ai/ai_search.h"

#include "platform/engine/component.h"
#include "platform/engine/world.h"
#include "platform/kit/actor_registry.h"

namespace redoubt::ai {

AIActor* AIActor::Of(kit::KitActor* actor) {
  // The game's actor derives from both interfaces; the kit's is polymorphic, so a cross-cast finds
  // the other side or says there is none.
  return actor ? dynamic_cast<AIActor*>(actor) : nullptr;
}

AIActor* AIActor::Of(const GameObject* object) {
  if (!object) return nullptr;
  return Of(kit::ActorRegistry::Global().ActorOf(object));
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
