/*
 * Drives the engine a frame at a time: Frame() advances the clock, then runs hooks, systems,
 * scheduled work and clean-up in a set order over one shared WorldState. Components sit in one
 * list per hook, filled on attach, and Dispatch() walks a list to call the runnable ones. Starts
 * and destroys are drained by swapping their queue with a scratch buffer, so entries queued during
 * a pass wait for a later one. Reset() tears down the objects first and then the state that
 * referred to them.
 */
#include "platform/engine/world.h"

#include <algorithm>

#include "platform/engine/detail/scene_store.h"
#include "platform/engine/detail/world_state.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/reflect.h"
#include "platform/engine/time.h"

namespace redoubt {
namespace detail {
void RunScheduled();
void RunEndOfFrame();
void ResetScheduler();

WorldState& State() {
  static WorldState& state = *new WorldState;  // never destroyed: see the scene store
  return state;
}
}  // namespace detail

using detail::State;

namespace {

template <Hook H, class F>
void Dispatch(F&& call) {
  // Components attached during the walk are appended and run from the next frame (they have not
  // started yet anyway); destroyed ones leave a null hole, compacted at the end of the frame.
  auto& list = State().hookLists[static_cast<int>(H)];
  // The size is taken once so that appended components are left out. The walk goes by index
  // because an append may move the list's buffer, which would break iterators.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c && detail::Lifecycle::Runnable(c)) call(c);
  }
}

void RunSystems(SystemPhase phase, float delta) {
  auto& systems = State().systems;
  for (size_t i = 0; i < systems.size(); ++i)
    if (systems[i].phase == phase) systems[i].callback(delta);
}

void RunStarts() {
  auto& w = State();
  w.startScratch.clear();
  w.startScratch.swap(w.startQueue);
  for (ObjectId id : w.startScratch) {
    // The queue holds ids, not pointers: a component destroyed since it was queued is looked up as
    // null and skipped.
    auto* c = static_cast<Component*>(ObjectTable::Lookup(id));
    if (!c) continue;
    // Done before the checks below, so a component skipped as inactive is marked as out of the
    // queue too.
    detail::Lifecycle::MarkStartDequeued(c);
    if (!c->isActiveAndEnabled() || detail::Lifecycle::HasStarted(c)) continue;
    detail::Lifecycle::RunStart(c);
  }
  // The queue gets back the buffer that has grown: alternating the two would make each grow on
  // its own, and a pooled object's first wake, frames later, would allocate.
  if (w.startQueue.empty()) {
    w.startScratch.clear();
    w.startQueue.swap(w.startScratch);
  }
}

void RunFixedSteps() {
  Clock& clock = Time::clock();
  // The cap bounds the steps after a long frame: from an empty accumulator, a 0.5 s frame adds
  // only 1/3 s, which at 0.02 s is 16 steps with about 0.013 s carried over.
  clock.fixedAccumulator += std::min<double>(clock.deltaTime, clock.maximumDeltaTime);
  if (clock.fixedDeltaTime <= 0) {
    // Dropped rather than kept, or the time gathered while steps are off would run in a burst once
    // they are back on.
    clock.fixedAccumulator = 0;
    return;
  }
  // A small tolerance keeps 0.02 s steps from drifting a frame late through rounding.
  const double step = clock.fixedDeltaTime;
  while (clock.fixedAccumulator + 1e-7 >= step) {
    clock.fixedAccumulator -= step;
    clock.fixedTime += step;
    // Set around both FixedUpdate and the FixedStep systems, and cleared again before the next
    // pass.
    clock.inFixedTimeStep = true;
    Dispatch<Hook::FixedUpdate>([](Component* c) { c->FixedUpdate(); });
    RunSystems(SystemPhase::FixedStep, clock.fixedDeltaTime);
    clock.inFixedTimeStep = false;
  }
}

void RunDestroys() {
  auto& w = State();
  const double now = Time::clock().time;
  w.destroyScratch.clear();
  w.destroyScratch.swap(w.destroys);
  for (const auto& d : w.destroyScratch) {
    // Due times are compared with scaled time, so a destroy still in the future does not come
    // closer while the time scale is 0. It goes back into the live queue.
    if (d.due > now) {
      w.destroys.push_back(d);
      continue;
    }
    if (Object* o = ObjectTable::Lookup(d.id)) World::DestroyNow(o);
  }
}

void CompactHookLists() {
  auto& w = State();
  if (!w.hookListHoles) return;
  w.hookListHoles = false;
  for (int h = 0; h < static_cast<int>(Hook::Count); ++h) {
    auto& list = w.hookLists[h];
    size_t k = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) continue;
      // Each component stores its index in the list, so the slot must move with it: A, null, B
      // becomes A, B and B's slot goes from 2 to 1. Order is kept, and k never passes i, so
      // nothing unread is overwritten.
      detail::Lifecycle::SetHookSlot(list[i], h, static_cast<uint32_t>(k));
      list[k++] = list[i];
    }
    list.resize(k);
  }
}

}  // namespace

void World::Frame(float realDeltaSeconds) {
  Clock& clock = Time::clock();
  ++clock.frameCount;
  clock.unscaledDeltaTime = realDeltaSeconds;
  clock.unscaledTime += realDeltaSeconds;
  // The time scale is applied once here; a change made later in the frame shows in deltaTime from
  // the next frame.
  clock.deltaTime = realDeltaSeconds * clock.timeScale;
  clock.time += clock.deltaTime;

  RunSystems(SystemPhase::BeginFrame, clock.deltaTime);
  RunStarts();
  RunFixedSteps();
  Dispatch<Hook::Update>([](Component* c) { c->Update(); });
  detail::RunScheduled();
  RunSystems(SystemPhase::AfterUpdate, clock.deltaTime);
  Dispatch<Hook::LateUpdate>([](Component* c) { c->LateUpdate(); });
  RunSystems(SystemPhase::Animation, clock.deltaTime);
  Dispatch<Hook::AnimatorIK>([](Component* c) { c->OnAnimatorIK(0); });
  Dispatch<Hook::GUI>([](Component* c) { c->OnGUI(); });
  RunSystems(SystemPhase::Draw, clock.deltaTime);
  detail::RunEndOfFrame();
  RunDestroys();
  SceneStore::EndOfFrame();
  RunSystems(SystemPhase::EndFrame, clock.deltaTime);
  // Runs when no Dispatch() is walking a list, since shifting entries under a walk would make it
  // skip components.
  CompactHookLists();
}

void World::OnComponentAttached(Component* c) {
  auto& w = State();
  for (int h = 0; h < static_cast<int>(Hook::Count); ++h) {
    if (!(detail::Lifecycle::HookMask(c) & (1u << h))) continue;
    // The slot is the size before the append, which is the index the component is about to take.
    detail::Lifecycle::SetHookSlot(c, h, static_cast<uint32_t>(w.hookLists[h].size()));
    w.hookLists[h].push_back(c);
  }
}

namespace {
bool gResetting = false;
}

bool World::IsResetting() { return gResetting; }

void World::Reset() {
  auto& w = State();
  gResetting = true;
  SceneStore::Reset();
  gResetting = false;
  // Queues and lists are cleared only after the objects are gone, so that whatever their teardown
  // leaves behind is dropped too. Registered systems and reset listeners stay.
  detail::ResetScheduler();
  for (auto& list : w.hookLists) list.clear();
  w.hookListHoles = false;
  w.startQueue.clear();
  w.destroys.clear();
  w.quit = false;
  w.wakeSuppressed = 0;
  // Listeners run in the order they were added and still see the old clock, which is replaced just
  // after.
  for (auto& listener : w.resetListeners) listener();
  Time::clock() = Clock{};
  Random::InitState(0);
  Debug::SetLogEnabled(true);
}

int World::AddSystem(SystemPhase phase, std::function<void(float)> callback) {
  auto& w = State();
  int id = w.nextSystemId++;
  w.systems.push_back({id, phase, std::move(callback)});
  return id;
}

void World::RemoveSystem(int id) {
  std::erase_if(State().systems, [id](const detail::System& s) { return s.id == id; });
}

int World::AddResetListener(std::function<void()> callback) {
  auto& w = State();
  w.resetListeners.push_back(std::move(callback));
  return static_cast<int>(w.resetListeners.size());
}

void World::RequestQuit() { State().quit = true; }
bool World::QuitRequested() { return State().quit; }

namespace {
// Collects references first and calls afterwards, so a callback may create or destroy objects
// without upsetting the walk. A component destroyed by an earlier callback is skipped; one merely
// disabled by it is still called.
void ForEachActiveComponent(const std::function<void(Component*)>& fn) {
  std::vector<Ref<Component>> all;
  World::ForEachGameObject(
      [&](GameObject* go) {
        for (auto& c : go->components())
          if (c->isActiveAndEnabled()) all.emplace_back(c.get());
      },
      false);
  for (auto& ref : all)
    if (Component* c = ref.get()) fn(c);
}
}  // namespace

void World::SendApplicationPause(bool paused) {
  ForEachActiveComponent([paused](Component* c) { c->OnApplicationPause(paused); });
}
void World::SendApplicationFocus(bool focused) {
  ForEachActiveComponent([focused](Component* c) { c->OnApplicationFocus(focused); });
}
void World::SendApplicationQuit() {
  ForEachActiveComponent([](Component* c) { c->OnApplicationQuit(); });
}

namespace {
// An inactive object ends its whole branch when inactive ones are left out. The child count is
// read again on each pass, so children that `fn` appends are visited as well.
void Walk(GameObject* go, const std::function<void(GameObject*)>& fn, bool includeInactive) {
  if (!includeInactive && !go->activeInHierarchy()) return;
  fn(go);
  for (size_t i = 0; i < go->children().size(); ++i) Walk(go->children()[i].get(), fn, includeInactive);
}
}  // namespace

// Loaded scenes come first, in the store's order, and the survivor scene last; a null scene is
// passed over.
void World::ForEachGameObject(const std::function<void(GameObject*)>& fn, bool includeInactive) {
  auto visit = [&](Scene* s) {
    if (!s) return;
    for (size_t i = 0; i < s->roots().size(); ++i) Walk(s->roots()[i].get(), fn, includeInactive);
  };
  for (Scene* s : SceneStore::Loaded()) visit(s);
  visit(SceneStore::SurvivorScene());
}

void World::OnHierarchyActiveChanged(GameObject* go) { detail::Lifecycle::RefreshActive(go); }
void World::OnEnabledChanged(Component* c) { detail::Lifecycle::RefreshRunnable(c); }

}  // namespace redoubt
