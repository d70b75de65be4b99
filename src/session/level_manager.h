#pragma once
// LevelManager: one level of a level scene — its waves of enemies, the count of the current wave's
// living enemies, and the level's reward figures the session controller hands to the win screen.
//
// Activating the level's object (GameManager::ActivateLevel) starts it: OnLevelStart, the player at
// the start point, wave 0. A wave either enables enemies placed in the scene or creates them from
// templates with a set-up per enemy. Its count is set when it starts, before its enemies exist;
// each death report takes one off. When it reaches 0 the wave ends (at once, or `delaytime` seconds
// later): OnWaveEnd, firing held (`GameManager::isPause`), then the next wave — or, after the final
// wave, GameManager::LevelComplete 2 s (scaled) later. Waves run once each, in list order.
//
// Reaching the waypoint AI (enemy subsystem, which builds on the session): a created enemy takes
// its set-up through `EnemySetUpTarget` (enemy_set_up.h), which the AI's locomotion controller
// implements; an enemy without one simply takes none. The enumerations below carry the waypoint
// AI's value names and numbers. Its death reaches the roster through its health's death event
// (enemy_health_link.h).
//
// Delayed calls (release of a wave's enemies, delayed wave ends) and the completion routine run in
// scaled time: slow motion stretches them and a paused game holds them.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/animation/animator_controller.h"
#include "platform/engine/component.h"
#include "platform/engine/events.h"
#include "platform/engine/routine.h"
#include "platform/engine/transform.h"

namespace redoubt {

class GameManager;

class LevelManager : public Component {
 public:
  /// Patrol state of the waypoint AI's walker.
  enum class state : int32_t { Idle = 0, Wandering = 1, Seeking = 2, OnPath = 3 };
  /// State the waypoint AI takes on reaching a spot.
  enum class playerMoveState : int32_t { Move = 0, Idle = 1, Crouched = 2, StayIdle = 3, LowCover = 4 };
  /// The waypoint AI's weapon kinds.
  enum class WeaponType : int32_t { Rifle = 0, Pistol = 1, Sniper = 2, ShotGun = 3 };

  /// The set-up of one enemy created from a template (a value record, copied when used).
  struct EnemyClassification {
    /// Templates; one is picked at random.
    std::vector<Ref<GameObject>> enemyPrefab;
    /// Replaces the enemy's animation controller when set.
    RuntimeAnimatorController OveRideanimator;
    /// The enemy's animation layer controller uses inverse kinematics.
    bool usekIk = false;
    /// Position and rotation of creation (the level's own when none).
    Ref<Transform> instantiatePosition;
    /// The first spot the enemy goes to (a `TargetSpot`).
    Ref<Object> initialPoint;
    /// Starts in stand-alone wandering or idling instead of going to its spot.
    bool StandAloneOnStart = false;
    state DefaultWanderState = state::Idle;
    /// Route for `Wandering` (an `MWaypointGroup`); may be none.
    Ref<Object> wanderWayPointGroup;
    playerMoveState onReachState = playerMoveState::Move;
    std::vector<playerMoveState> toShiftStates;
    WeaponType WeapontType = WeaponType::Rifle;
    /// Burst sequence count given to the fire controller (minimum and maximum alike).
    int32_t minBurstSequences = 0;
    /// When set, `aimmultiplier` goes to the enemy's `Enemy::aimmultiplier`.
    bool isaimoffset = false;
    float aimmultiplier = 0.0f;
  };

  struct Wave {
    /// Seconds (scaled) between the wave's start and the release of its enemies.
    float releaseWait = 0.0f;
    /// Scene enemies to enable (when `spawnFromPrefab` is false); counted even beyond the list.
    int32_t enemyCount = 0;
    /// Clearing this wave completes the level.
    bool isFinalWave = false;
    /// Create the enemies from templates (true) or enable scene enemies (false).
    bool spawnFromPrefab = true;
    /// One entry per enemy to create.
    std::vector<EnemyClassification> enemyClassificationObjects;
    /// The cover-spot manager (an `AIWaypointsManager`) given to created enemies.
    Ref<Object> thisWayPointManger;
    /// Scene enemies to enable, in order.
    std::vector<Ref<GameObject>> enemiesToEnable;
    SceneEvent OnWaveStart;
    /// When true the wave's end is handled `delaytime` seconds (scaled) after its last death.
    bool Delay = false;
    float delaytime = 0.0f;
    SceneEvent OnWaveEnd;
  };

  // Scene-set fields, in declaration order -----------------------------------------------------------
  /// Not used by any operation.
  std::string LevelSceneName;
  std::vector<Wave> waves;
  Ref<GameManager> gameManager;
  bool movePlayerToStart = true;
  Ref<Transform> player;
  Ref<Transform> playerStartPoint;
  SceneEvent OnLevelStart;
  /// Index of the wave last started; -1 before the first.
  int32_t currentWaveIndex = -1;
  /// Enemies of the current wave not yet reported dead.
  int32_t aliveEnemyCount = 0;
  /// Experience award, completion cash, cash per kill and special-box cash.
  int32_t XpPoints = 0;
  int32_t WinReward = 0;
  int32_t KillReward = 0;
  int32_t ChestReward = 0;
  /// Sum of the enemy counts of every wave started so far: the level's kill count.
  int32_t TotalKills = 0;
  /// The wave last started.
  Wave C_wave;

  // Operations ---------------------------------------------------------------------------------------
  void PositionPlayerAtStart();
  /// Starts the next wave; past the last one logs "No more waves to start." and does nothing else.
  void StartNextWave();
  /// One death of the current wave.
  void EnemyDied();
  /// The same, in the form added as a death listener.
  void OnEnemyDeath() { EnemyDied(); }
  /// Starts the completion routine (2 s scaled, then GameManager::LevelComplete).
  void LevelFinished();
  /// Links an enemy object to this level and to the camera's aim assistance.
  void RegisterEnemy(GameObject* enemy);
  void SpawnEnemiesFromPrefabs();
  void EnableEnemies();
  /// Creates and sets up one enemy (see the top of this file).
  void SetUpEnemyClassification(EnemyClassification newClassification);
  /// The delayed end of the current wave.
  void wavecompleteEvent();

  void OnEnable() override;

 private:
  Routine CompletionRoutine();
  bool started_ = false;
  bool waveEnded_ = false;  // the current wave's end has been handled (or scheduled)
};

}  // namespace redoubt
