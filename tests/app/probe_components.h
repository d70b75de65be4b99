#pragma once
// Small components the runner's tests drive by name, registered as "App..." types.

#include <string>

#include "platform/engine.h"

namespace redoubt::testing {

/// A target for scenario steps: fields of several kinds, methods with and without an argument.
class AppProbe : public Component {
 public:
  int count = 0;
  std::string label;
  Vector3 offset;
  int coinsAtAwake = -1;  ///< the "coins" preference as Awake saw it

  void Awake() override { coinsAtAwake = PlayerPrefs::GetInt("coins", -1); }
  void Bump() { ++count; }
  void Add(int n) { count += n; }
  int Count() const { return count; }
  void Quit() { Application::Quit(); }
  void StoreCount() {
    PlayerPrefs::SetInt("count", count);
    PlayerPrefs::Save();
  }
};

/// Counts starts in the "launches" preference.
class AppLaunchCounter : public Component {
 public:
  void Start() override { PlayerPrefs::SetInt("launches", PlayerPrefs::GetInt("launches") + 1); }
};

/// Stores a farewell as the run's end destroys it.
class AppFarewell : public Component {
 public:
  void OnApplicationQuit() override { PlayerPrefs::SetInt("quitSeen", 1); }
  void OnDestroy() override {
    PlayerPrefs::SetString("farewell", "bye");
    Debug::Log("farewell");
  }
};

/// Pauses the game as it wakes.
class AppPauser : public Component {
 public:
  void Awake() override { Time::SetTimeScale(0); }
};

/// Asks to quit in frame `atFrame`.
class AppQuitter : public Component {
 public:
  int atFrame = 10;
  void Update() override {
    if (Time::frameCount() >= atFrame) Application::Quit();
  }
};

/// Logs an info line at start and a random number every 30 frames.
class AppChatter : public Component {
 public:
  void Start() override { Debug::Log("chatter starts"); }
  void Update() override {
    if (Time::frameCount() % 30 == 0) Debug::Log("draw " + std::to_string(Random::Range(0, 1000000)));
  }
};

/// A scene document with one root object `object` holding the given component records.
std::string SceneWith(const std::string& object, const std::string& componentsJson);

}  // namespace redoubt::testing
