#pragma once
// AIController: the component that runs one character's behaviour graph. It owns the character's
// interpreter `State`, sets it up with its `Brain` and the character's `Actor`, runs it every
// frame, adds its aim error to the character's gun, and feeds it hits, alerts, spawns, deaths and
// resurrections. Registered as "AIController"; scenes set "Brain" by asset name ("soldier").
//
// Rules:
// - Every enabled controller is in the static map (object -> controller, `Get`) and the list
//   (`All`, in enabling order); it leaves both when disabled or destroyed. While enabled it also
//   hears alerts (the kit's alert listener) and its state is the character's in `ai::AIAgents`.
// - In its first frame a controller announces its spawn (`Spawned`, its object) to every enabled
//   controller, itself included; controllers enabled in the same frame therefore hear each other.
// - "OnDead" / "OnResurrect" feed `Dead` / `Resurrected` with the character's object to every
//   enabled controller, and raise `Died` / `Resurrected` here and `AnyDied()` for the level's
//   roster (which counts graph-AI soldiers the way it counts waypoint enemies).
// - A `Brain` swapped at run time is set up at the start of the next frame.
// - Hits ("OnHit") feed `GetHit` with the hit's position, normal and attacker; not heard.
// - While a trace listens, every event fed from here is written as an "ai_event" record
//   ({"character", "event", "about", "heard"}; heard alerts by their type: "GunFire", "Death"...).

#include <span>
#include <vector>

#include "graph_ai/brain_asset.h"
#include "graph_ai/state.h"
#include "platform/engine.h"
#include "platform/kit/alerts.h"
#include "platform/kit/hit.h"

namespace redoubt {

class Actor;

class AIController : public Component, public kit::AlertListener {
 public:
  // Scene-set ------------------------------------------------------------------------------------
  ai::BrainAsset Brain;
  float FieldOfView = 200.0f;  ///< degrees, copied into the state every frame
  float ViewDistance = 40.0f;  ///< metres, copied into the state every frame
  float AimError = 2.0f;       ///< degrees added to the character's gun error every frame

  /// The character's run-time graph state.
  ai::State State;

  /// Raised when the character dies / comes back (after the states are fed).
  Event<AIController&> Died;
  Event<AIController&> Resurrected;
  /// Raised for every controller's death (the level roster listens). Listeners remove themselves
  /// when they go; a world reset removes them all.
  static Event<AIController&>& AnyDied();

  /// The controller on `object`, or null.
  static AIController* Get(const GameObject* object);
  /// Every enabled controller, in enabling order.
  static std::span<AIController* const> All();

  Actor* GetActor() const { return _actor.get(); }
  bool HasSpawned() const { return _hasSpawned; }

  // Messages ---------------------------------------------------------------------------------------
  void OnHit(const kit::Hit& hit);
  void Hear(const kit::GeneratedAlert& alert) override;
  void OnDead();
  void OnResurrect();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void setup();
  static void feedAll(ai::AIEvent type, GameObject* object);

  Ref<Actor> _actor;
  bool _hasSpawned = false;
  const ai::Brain* setUpBrain_ = nullptr;
};

}  // namespace redoubt
