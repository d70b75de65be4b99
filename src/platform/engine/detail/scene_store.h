#pragma once
// Scene bookkeeping shared by the engine's .cpp files.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/scene.h"

namespace redoubt {

class GameObject;

struct SceneStore {
  /// The hidden scene that holds template objects.
  static Scene* TemplateScene();
  /// The hidden scene of objects that survive single loads.
  static Scene* SurvivorScene();
  /// Where new root objects go: the active scene, made on demand when none is loaded.
  static Scene* SceneForNewObjects();
  /// Moves a root object (with its subtree) to another scene.
  static void MoveRoot(GameObject* root, Scene* to);
  /// Loaded, visible scenes in load order.
  static const std::vector<Scene*>& Loaded();
  /// Runs the loads and unloads asked for this frame (end of frame).
  static void EndOfFrame();
  static void Reset();

  // Helpers of scene.cpp that touch scenes' insides.
  static Scene* HiddenScene(std::unique_ptr<Scene>& slot, const char* name);
  static void UnloadScene(Scene* scene);
  static bool LoadNow(std::string_view text, const std::string& file, const std::string& fallbackName, int buildIndex,
                      LoadSceneMode mode, std::vector<std::string>* errorsOut);
};

namespace detail {
inline Scene* TemplateScene() { return SceneStore::TemplateScene(); }
inline Scene* SurvivorScene() { return SceneStore::SurvivorScene(); }
inline Scene* SceneForNewObjects() { return SceneStore::SceneForNewObjects(); }
}  // namespace detail

}  // namespace redoubt
