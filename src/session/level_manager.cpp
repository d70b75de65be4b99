/*
 * Runs a level as a chain of enemy waves in which each wave's end starts the next. OnEnable opens
 * the chain; StartNextWave sets the count and schedules the release, and EnemyDied counts down
 * until it ends the wave directly or through wavecompleteEvent. Both ends lead to StartNextWave
 * or, after a final wave, to LevelFinished. The methods share currentWaveIndex, aliveEnemyCount,
 * the waveEnded_ latch and C_wave, a copy of the running wave that delayed calls read. The count
 * must be in place before enemies can report deaths, so StartNextWave sets it ahead of their
 * release.
 */
#include "session/level_manager.h"

#include "monetisation/text_format.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "session/enemy.h"
#include "session/game_manager.h"

namespace redoubt {

// Scene data and the AI set-up exchange these values as the strings listed here, so a renamed
// string must be changed there too.
static const ReflectEnum<LevelManager::state> kState("LevelManager::state",
                                                     {{"Idle", LevelManager::state::Idle},
                                                      {"Wandering", LevelManager::state::Wandering},
                                                      {"Seeking", LevelManager::state::Seeking},
                                                      {"OnPath", LevelManager::state::OnPath}});
static const ReflectEnum<LevelManager::playerMoveState> kMoveState(
    "LevelManager::playerMoveState", {{"Move", LevelManager::playerMoveState::Move},
                                      {"Idle", LevelManager::playerMoveState::Idle},
                                      {"Crouched", LevelManager::playerMoveState::Crouched},
                                      {"StayIdle", LevelManager::playerMoveState::StayIdle},
                                      {"LowCover", LevelManager::playerMoveState::LowCover}});
static const ReflectEnum<LevelManager::WeaponType> kWeaponType("LevelManager::WeaponType",
                                                               {{"Rifle", LevelManager::WeaponType::Rifle},
                                                                {"Pistol", LevelManager::WeaponType::Pistol},
                                                                {"Sniper", LevelManager::WeaponType::Sniper},
                                                                {"ShotGun", LevelManager::WeaponType::ShotGun}});

using Classification = LevelManager::EnemyClassification;
static const TypeRegistration<Classification> kClassification =
    Reflect<Classification>("LevelManager::EnemyClassification")
        .Field("enemyPrefab", &Classification::enemyPrefab)
        .Field("OveRideanimator", &Classification::OveRideanimator)
        .Field("usekIk", &Classification::usekIk)
        .Field("instantiatePosition", &Classification::instantiatePosition)
        .Field("initialPoint", &Classification::initialPoint)
        .Field("StandAloneOnStart", &Classification::StandAloneOnStart)
        .Field("DefaultWanderState", &Classification::DefaultWanderState)
        .Field("wanderWayPointGroup", &Classification::wanderWayPointGroup)
        .Field("onReachState", &Classification::onReachState)
        .Field("toShiftStates", &Classification::toShiftStates)
        .Field("WeapontType", &Classification::WeapontType)
        .Field("minBurstSequences", &Classification::minBurstSequences)
        .Field("isaimoffset", &Classification::isaimoffset)
        .Field("aimmultiplier", &Classification::aimmultiplier);

using Wave = LevelManager::Wave;
static const TypeRegistration<Wave> kWave = Reflect<Wave>("LevelManager::Wave")
                                                .Field("releaseWait", &Wave::releaseWait)
                                                .Field("enemyCount", &Wave::enemyCount)
                                                .Field("isFinalWave", &Wave::isFinalWave)
                                                .Field("spawnFromPrefab", &Wave::spawnFromPrefab)
                                                .Field("enemyClassificationObjects", &Wave::enemyClassificationObjects)
                                                .Field("thisWayPointManger", &Wave::thisWayPointManger)
                                                .Field("enemiesToEnable", &Wave::enemiesToEnable)
                                                .Field("OnWaveStart", &Wave::OnWaveStart)
                                                .Field("Delay", &Wave::Delay)
                                                .Field("delaytime", &Wave::delaytime)
                                                .Field("OnWaveEnd", &Wave::OnWaveEnd);

// currentWaveIndex is a field scenes can set, and StartNextWave raises it before use: left at -1
// the level opens with wave 0, set to 1 it opens with wave 2. C_wave is not registered, being
// filled at run time. The strings given to Invoke match Method entries here, so a rename has to
// change both.
static const TypeRegistration<LevelManager> kLevelManager =
    Reflect<LevelManager>("LevelManager")
        .Field("LevelSceneName", &LevelManager::LevelSceneName)
        .Field("waves", &LevelManager::waves)
        .Field("gameManager", &LevelManager::gameManager)
        .Field("movePlayerToStart", &LevelManager::movePlayerToStart)
        .Field("player", &LevelManager::player)
        .Field("playerStartPoint", &LevelManager::playerStartPoint)
        .Field("OnLevelStart", &LevelManager::OnLevelStart)
        .Field("currentWaveIndex", &LevelManager::currentWaveIndex)
        .Field("aliveEnemyCount", &LevelManager::aliveEnemyCount)
        .Field("XpPoints", &LevelManager::XpPoints)
        .Field("WinReward", &LevelManager::WinReward)
        .Field("KillReward", &LevelManager::KillReward)
        .Field("ChestReward", &LevelManager::ChestReward)
        .Field("TotalKills", &LevelManager::TotalKills)
        .Method("PositionPlayerAtStart", &LevelManager::PositionPlayerAtStart)
        .Method("StartNextWave", &LevelManager::StartNextWave)
        .Method("EnemyDied", &LevelManager::EnemyDied)
        .Method("OnEnemyDeath", &LevelManager::OnEnemyDeath)
        .Method("LevelFinished", &LevelManager::LevelFinished)
        .Method("RegisterEnemy", &LevelManager::RegisterEnemy)
        .Method("SpawnEnemiesFromPrefabs", &LevelManager::SpawnEnemiesFromPrefabs)
        .Method("EnableEnemies", &LevelManager::EnableEnemies)
        .Method("wavecompleteEvent", &LevelManager::wavecompleteEvent);

void LevelManager::OnEnable() {
  // The level starts on its first activation only: activating it again (ActivateLevel of the same
  // level from a scene event) must not release the next wave early or count it twice.
  if (started_) return;
  // Set before the event runs, so an OnLevelStart listener that activates the level again returns
  // early instead of starting a second wave.
  started_ = true;
  OnLevelStart.Invoke();
  PositionPlayerAtStart();
  StartNextWave();
}

void LevelManager::PositionPlayerAtStart() {
  if (!movePlayerToStart) return;
  Transform* p = player.get();
  Transform* start = playerStartPoint.get();
  if (!p || !start) return;
  p->SetPosition(start->position());
  p->SetRotation(start->rotation());
}

void LevelManager::StartNextWave() {
  currentWaveIndex += 1;
  if (currentWaveIndex >= static_cast<int32_t>(waves.size())) {
    Debug::LogWarning("No more waves to start.");
    return;
  }
  Wave& wave = waves[currentWaveIndex];
  waveEnded_ = false;
  // The copy is taken before OnWaveStart, and after that event the code reads the copy, not the
  // reference into waves; the delayed release and SetUpEnemyClassification use it too.
  C_wave = wave;
  wave.OnWaveStart.Invoke();
  if (C_wave.spawnFromPrefab) {
    aliveEnemyCount = static_cast<int32_t>(C_wave.enemyClassificationObjects.size());
    Invoke("SpawnEnemiesFromPrefabs", C_wave.releaseWait);
  } else {
    aliveEnemyCount = C_wave.enemyCount;
    Invoke("EnableEnemies", C_wave.releaseWait);
  }
  // Added at the start, not per death: waves of 4 and 5 enemies bring it to 4, then 9, before the
  // second wave has lost any.
  TotalKills += aliveEnemyCount;
}

void LevelManager::SpawnEnemiesFromPrefabs() {
  // Copied first: creating an enemy runs its hooks, which may start another wave by a scene event.
  const std::vector<EnemyClassification> set = C_wave.enemyClassificationObjects;
  for (const EnemyClassification& c : set) SetUpEnemyClassification(c);
  // Lifts the hold on firing that EnemyDied set when the previous wave ended.
  if (GameManager* gm = gameManager.get()) gm->isPause = false;
}

void LevelManager::EnableEnemies() {
  // The smaller of the two bounds the loop: a count of 2 with 4 listed enemies enables the first
  // two.
  const int n = std::min<int>(C_wave.enemyCount, static_cast<int>(C_wave.enemiesToEnable.size()));
  const std::vector<Ref<GameObject>> list = C_wave.enemiesToEnable;
  for (int i = 0; i < n; ++i) {
    GameObject* enemy = list[i].get();
    // An empty entry still uses its turn: with a count of 3 and the list A, none, B, C, only A and
    // B are enabled.
    if (!enemy) continue;
    enemy->SetActive(true);
    RegisterEnemy(enemy);
  }
}

// Both release paths end here, once the enemy is active. Without an Enemy component it stops
// before the camera is told; without a game manager or camera the enemy is still linked to the
// level.
void LevelManager::RegisterEnemy(GameObject* enemy) {
  Enemy* e = enemy ? enemy->GetComponent<Enemy>() : nullptr;
  if (!e) {
    Debug::LogWarning("Enemy object missing Enemy script.");
    return;
  }
  e->RegisterLevelManager(this);
  GameManager* gm = gameManager.get();
  if (kit::ThirdPersonCamera* camera = gm ? gm->thirdpersoncamera.get() : nullptr)
    camera->RegisterEnemy(enemy, e->aimPoint.get());
}

void LevelManager::EnemyDied() {
  // Once the current wave's end has been handled (at once or scheduled), a further report — a
  // second report of one death, one during a delayed end, one after the last wave — would handle
  // the same end again and start or complete twice, skipping a wave. It is ignored.
  if (waveEnded_) {
    Debug::LogWarning("Death report ignored: the current wave has already ended.");
    return;
  }
  aliveEnemyCount -= 1;
  Debug::LogWarning("aliveEnemyCount." + std::to_string(aliveEnemyCount));
  // A wave of 3 goes 2, 1, 0 and passes this test on the third report.
  if (aliveEnemyCount > 0) return;
  // A report before the first wave arrives with the index at -1. It ends nothing, and the count it
  // lowered is overwritten when a wave starts.
  if (currentWaveIndex < 0 || currentWaveIndex >= static_cast<int32_t>(waves.size())) return;
  // Set before any event or start below, because StartNextWave clears it; set afterwards, it would
  // shut out the new wave's death reports.
  waveEnded_ = true;

  Wave& wave = waves[currentWaveIndex];
  GameManager* gm = gameManager.get();
  if (wave.Delay) {
    if (gm) gm->isPause = true;
    Invoke("wavecompleteEvent", wave.delaytime);
    return;
  }
  wave.OnWaveEnd.Invoke();
  if (gm) gm->isPause = true;
  if (wave.isFinalWave)
    LevelFinished();
  else
    StartNextWave();
}

void LevelManager::wavecompleteEvent() {
  // The index is checked again because time has passed since EnemyDied scheduled this call, and a
  // scene event may have started another wave meanwhile.
  if (currentWaveIndex >= 0 && currentWaveIndex < static_cast<int32_t>(waves.size()))
    waves[currentWaveIndex].OnWaveEnd.Invoke();
  // Trace output at error level; it appears on each ordinary delayed end and signals no failure.
  Debug::LogError(FormatFloat(C_wave.delaytime) + " / dealy" + (C_wave.Delay ? "True" : "False"));
  if (C_wave.isFinalWave)
    LevelFinished();
  else
    StartNextWave();
}

void LevelManager::LevelFinished() { StartCoroutine(CompletionRoutine()); }

Routine LevelManager::CompletionRoutine() {
  co_await WaitForSeconds{2.0f};
  Debug::Log("Level Completed!");
  // Uses the shared instance, not the gameManager field, so a level whose field is unset can still
  // complete.
  if (GameManager* gm = GameManager::instance.get()) gm->LevelComplete();
}

}  // namespace redoubt
