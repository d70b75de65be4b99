#pragma once
// Scenes: JSON documents in content/scenes/, ordered by the build list content/scenes/build.json
// (index 0 is the first scene). Loads are single (replacing every loaded scene but the objects marked
// to survive) or additive, synchronous (done at the end of the frame that asked) or asynchronous (done
// at the end of a later frame). A scene file that cannot be read or parsed is reported and the
// loaded scenes stay as they were.
//
// Scene document:
//   { "name": "Desert_1",                       (optional; the file name otherwise)
//     "navigation": { ... },                    (optional; read by the navigation system)
//     "objects": [ OBJECT... ] }
// OBJECT:
//   { "id": "player",                           (optional; the target of references)
//     "name": "Player", "tag": "Player", "layer": 10, "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0] (Euler degrees), "scale": [1, 1, 1],   (local)
//     "components": [ { "type": "GameManager", "id": "gm", "enabled": true, "fields": { NAME: VALUE } } ],
//     "children": [ OBJECT... ] }
// VALUE: numbers, texts, booleans, [x, y, z] vectors, lists, records as JSON objects, and references:
//   {"ref": "player"} (the object, or its component of the field's type), {"ref": "gm"} (a component),
//   {"template": "Enemy_Rifle"} (a template's root object), null (none).
// Templates (content/templates/NAME.json) are one OBJECT each, with the same references inside.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/events.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace redoubt {

class GameObject;
class Transform;
namespace detail {
struct Lifecycle;
}

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  const std::string& name() const { return name_; }
  /// Index in the build list, or -1.
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }
  void GetRootGameObjects(std::vector<GameObject*>& out) const;
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  /// A section of the scene document beside its objects ("navigation", "settings"), or null.
  const Variant* section(std::string_view key) const;

 private:
  friend class World;
  friend class GameObject;
  friend class Transform;
  friend struct SceneStore;
  friend struct detail::Lifecycle;
  std::string name_;
  int buildIndex_ = -1;
  bool loaded_ = false;
  bool hidden_ = false;  // the template store and the survivors' scene
  bool additive_ = false;
  VariantRecord sections_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

/// Progress of an asynchronous load or unload.
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  /// 0 to 0.9 while loading, 1 when done (0.9 while activation is held back).
  float progress() const { return progress_; }
  /// When false, a finished load waits at progress 0.9 until it is set back to true.
  bool allowSceneActivation = true;
  /// Raised once, when the operation completes.
  Event<AsyncOperation*> completed;

 private:
  friend struct SceneStore;
  bool done_ = false;
  float progress_ = 0;
};

namespace SceneManager {
/// Loads at the end of this frame. An unknown name is logged as an error and nothing changes.
void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
/// Loads on a later frame; the operation stays valid until the next scene load after it is done.
std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
/// Unloads a loaded scene at the end of the frame (its objects are destroyed).
std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

/// The active scene: new objects go there. Null before the first load.
Scene* GetActiveScene();
bool SetActiveScene(Scene* scene);
Scene* GetSceneByName(std::string_view name);
int sceneCount();
Scene* GetSceneAt(int index);

/// The build list (content/scenes/build.json).
int sceneCountInBuildSettings();
std::string SceneNameAt(int buildIndex);
int BuildIndexOf(std::string_view name);
/// Reads a build list {"scenes": [NAME, ...]}: the names that are plain scene names go to `out`;
/// false when anything was refused, with an error naming `file` and the place for each.
bool ParseBuildList(std::string_view text, const std::string& file, std::vector<std::string>& out,
                    std::vector<std::string>& errors);

/// Raised after a scene has loaded and its objects have woken: (scene, mode).
Event<Scene*, LoadSceneMode>& sceneLoaded();
Event<Scene*>& sceneUnloaded();
/// Raised when LoadScene or LoadSceneAsync names a scene that is neither in the build list nor in
/// the content folder (after the error line is logged): (the name asked for).
Event<const std::string&>& sceneMissing();
/// Raised when a scene's objects are built and their fields set, before any of them wakes: engine
/// systems that read a scene's static geometry (the navigation mesh) listen to it. Its listeners stay
/// across World::Reset (those of sceneLoaded and sceneUnloaded do not).
Event<Scene*>& sceneBuilt();

/// Loads a scene document now, outside the loop (tests, the runner's first scene). False, with
/// the errors logged, when the file is missing or malformed.
bool LoadSceneImmediate(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
/// Loads a scene from JSON text now; `file` names it in errors. The errors found go to `errors` too.
bool LoadSceneFromText(std::string_view text, std::string_view file, LoadSceneMode mode = LoadSceneMode::Single,
                       std::vector<std::string>* errors = nullptr);
}  // namespace SceneManager

namespace Templates {
/// The template's root object (inactive, never runs hooks), loaded on first use; null with an error
/// logged when the file is missing or malformed.
GameObject* Get(std::string_view name);
/// Loads a template from JSON text under `name` (tests, fuzzing). Errors also go to `errors`.
GameObject* LoadFromText(std::string_view name, std::string_view text, std::vector<std::string>* errors = nullptr);
}  // namespace Templates

/// Copies a template or a live object with its children. References inside the copied tree point to
/// the copy; references outside it stay. An active copy wakes (Awake, OnEnable) before this returns.
/// The copy goes under `parent`, or to the root of the active scene; it is named "<name>(Clone)".
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
/// As Instantiate, but the copy is born inactive (activeSelf false) whatever the original's state:
/// nothing of it wakes until it is activated. For objects made ahead of use (pools, effects).
GameObject* InstantiateInactive(const GameObject* original, Vector3 position, Quaternion rotation,
                                Transform* parent = nullptr);
/// Copies the object of a component and returns the copy's component at the same place.
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr) {
  if (!original) return nullptr;
  GameObject* copy = Instantiate(original->gameObject(), parent);
  return copy ? copy->template GetComponent<T>() : nullptr;
}

}  // namespace redoubt
