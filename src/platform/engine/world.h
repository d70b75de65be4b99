#pragma once
// The world: every live object, the frame loop and the systems that plug into it.
//
// One frame, in order:
//   1. clock advances (real frame time; scaled by the time scale)
//   2. BeginFrame systems (input)
//   3. Start of every component queued for it
//   4. fixed steps from the accumulator: FixedUpdate, then FixedStep systems (physics, trigger entries)
//   5. Update
//   6. routines and delayed calls that are due, in the order they were scheduled
//   7. AfterUpdate systems (tweens)
//   8. LateUpdate
//   9. Animation systems (animator), then OnAnimatorIK
//  10. OnGUI, then Draw systems (renderer)
//  11. routines waiting for the end of the frame
//  12. deferred destroys, then scene loads and unloads
// The world is single-threaded. `World::Reset()` gives tests a clean slate.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace redoubt {

class Component;
class GameObject;
class Scene;

enum class SystemPhase { BeginFrame, FixedStep, AfterUpdate, Animation, Draw, EndFrame, Count };

class World {
 public:
  /// Runs one frame that lasted `realDeltaSeconds` of real time.
  static void Frame(float realDeltaSeconds);
  /// Destroys every object and scene (templates too), clears the scheduler and systems' state, and
  /// resets the clock, the random generator and the log switch. Registered types stay, and so do
  /// the log's warning and error counts (LogSinks::ResetCounts).
  static void Reset();
  /// True while Reset destroys the objects: systems whose whole state the reset drops anyway may
  /// skip the per-object work of leaving it (a collider leaving the physics world, say).
  static bool IsResetting();

  /// A system is engine code that runs at a fixed point of the frame (physics, input, tweens,
  /// animator, renderer). Its callback gets the phase's delta: the fixed step for FixedStep, the
  /// frame's scaled delta otherwise. Returns an id for RemoveSystem.
  static int AddSystem(SystemPhase phase, std::function<void(float)> callback);
  static void RemoveSystem(int id);
  /// Called by Reset, so that systems drop their state with the objects (physics worlds, tweens).
  static int AddResetListener(std::function<void()> callback);

  /// Asks the loop to stop (Application.Quit); the runner checks it after each frame.
  static void RequestQuit();
  static bool QuitRequested();

  /// Raises the application hooks on every active and enabled component.
  static void SendApplicationPause(bool paused);
  static void SendApplicationFocus(bool focused);
  static void SendApplicationQuit();

  /// Every live game object in loaded scenes, root first, depth first (templates excluded).
  static void ForEachGameObject(const std::function<void(GameObject*)>& fn, bool includeInactive = true);

  // Engine-internal bookkeeping used by objects, components and scenes.
  static void OnComponentAttached(Component* c);
  static void OnHierarchyActiveChanged(GameObject* go);
  static void OnEnabledChanged(Component* c);
  static void ScheduleDestroy(class Object* o, float delaySeconds);
  static void DestroyNow(class Object* o);
  static void StopRoutinesOf(Component* c);
  static void CancelInvokesOf(Component* c);
};

namespace Application {
inline void Quit() { World::RequestQuit(); }
}

}  // namespace redoubt
