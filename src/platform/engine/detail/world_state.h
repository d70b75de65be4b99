#pragma once
// The world's private state, shared by the engine's own .cpp files (loop, lifecycle, scenes).

#include <coroutine>
#include <deque>
#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/world.h"

namespace redoubt {
struct MethodInfo;
}

namespace redoubt::detail {

struct RoutineSlot {
  Routine::Handle handle;
  ObjectId owner;
  uint32_t generation = 1;
  bool live = false;
  bool running = false;
  bool stopRequested = false;
  WaitKind wait = WaitKind::None;
  double until = 0;
  int64_t frame = 0;  // frame of the suspension
  std::function<bool()> predicate;
  RoutineHandle awaited;
};

struct Invocation {
  ObjectId owner;
  const MethodInfo* method = nullptr;
  uint32_t generation = 1;
  bool live = false;
  double due = 0;
  float repeatRate = -1;  // < 0: once
  int64_t frame = 0;      // frame it was scheduled in
};

/// One waiting routine or pending delayed call, in the order it was scheduled.
struct Scheduled {
  bool isRoutine;
  uint32_t index;
  uint32_t generation;
};

struct PendingDestroy {
  ObjectId id;
  double due;  // scaled time
};

struct System {
  int id;
  SystemPhase phase;
  std::function<void(float)> callback;
};

struct WorldState {
  std::vector<Component*> hookLists[static_cast<int>(Hook::Count)];
  bool hookListHoles = false;
  std::vector<ObjectId> startQueue;
  std::vector<ObjectId> startScratch;

  std::vector<RoutineSlot> routines{1};  // slot 0 is never used
  std::vector<uint32_t> freeRoutines;
  std::vector<Invocation> invocations{1};
  std::vector<uint32_t> freeInvocations;
  std::vector<Scheduled> scheduled;
  std::vector<Scheduled> endOfFrame;
  std::vector<Scheduled> scratch;

  std::vector<PendingDestroy> destroys;
  std::vector<PendingDestroy> destroyScratch;

  std::vector<System> systems;
  int nextSystemId = 1;
  std::vector<std::function<void()>> resetListeners;
  bool quit = false;
  int wakeSuppressed = 0;  // > 0 while loaders build trees that must not wake yet
  // Scratch lists of activation passes, one pair per nesting level (a hook may activate objects
  // in turn); a deque so that a deeper pass never moves the lists of the pass it interrupted.
  std::deque<std::vector<Ref<GameObject>>> activationScratch;
  size_t activationDepth = 0;
};

WorldState& State();

/// Lifecycle steps (lifecycle.cpp); a friend of objects and components.
struct Lifecycle {
  static void RefreshRunnable(Component* c);
  /// Recomputes activeInHierarchy below `root` after its parent or active flag changed, then runs
  /// OnDisable (and routine stops) for what went inactive and Awake/OnEnable for what became active.
  static void RefreshActive(GameObject* root);
  static void UnregisterHooks(Component* c);
  static void WakeComponent(Component* c);
  static void SleepComponent(Component* c);
  static void QueueStart(Component* c);
  static void DestroyComponentNow(Component* c);
  static void DestroyObjectNow(GameObject* root);
  static void Recompute(GameObject* go, bool parentActive, std::vector<Ref<GameObject>>& woke,
                        std::vector<Ref<GameObject>>& slept);

  // Accessors for the loop and the scheduler.
  static bool Runnable(const Component* c) { return c->runnable_; }
  static void MarkStartDequeued(Component* c) { c->startQueued_ = false; }
  static bool HasStarted(const Component* c) { return c->started_; }
  static void RunStart(Component* c) {
    c->started_ = true;
    RefreshRunnable(c);
    c->Start();
  }
  static void SetHookSlot(Component* c, int hook, uint32_t slot) { c->hookSlot_[hook] = slot; }
  static uint32_t HookMask(const Component* c) { return c->hookMask_; }
  static uint32_t& LiveRoutines(Component* c) { return c->liveRoutines_; }
  static uint32_t& PendingInvokes(Component* c) { return c->pendingInvokes_; }
};

}  // namespace redoubt::detail
