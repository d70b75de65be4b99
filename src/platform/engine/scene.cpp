/*
 * Keeps the loaded scenes and the templates of the engine in one shared store and moves scenes in
 * and out of it. Load requests are checked when made, then queued; SceneStore::EndOfFrame takes
 * the queue and runs each due entry through LoadByName, LoadNow or UnloadScene. LoadNow parses
 * first, unloads the old scenes in single mode, builds the objects, announces the build, wakes the
 * roots and then raises the loaded event. The immediate loads skip the queue and enter the same
 * path directly. Templates are built into a hidden scene and found again by name.
 */
#include "platform/engine/scene.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "platform/engine/content.h"
#include "platform/engine/detail/json_variant.h"
#include "platform/engine/detail/scene_loader.h"
#include "platform/engine/detail/scene_store.h"
#include "platform/engine/detail/world_state.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/trace.h"
#include "platform/engine/transform.h"

namespace redoubt {
namespace {

// Filled by position in braces at the push_back calls, so a change in the order of these fields
// changes what those calls mean.
struct PendingLoad {
  std::string name;
  LoadSceneMode mode;
  std::shared_ptr<AsyncOperation> op;  // null for a synchronous load
  // The frame count when the request was made; EndOfFrame compares it only for entries that have
  // an operation.
  int64_t frame;
  // True turns the entry into an unload by name, for which `mode` is not read.
  bool unload = false;
};

// `active` is null or points into `scenes`, and `loadedView` mirrors `scenes` in load order. The
// two hidden scenes stay out of `scenes`, so lookups by name, index and count do not find them.
struct Store {
  std::vector<std::unique_ptr<Scene>> scenes;  // loaded, visible
  std::vector<Scene*> loadedView;
  Scene* active = nullptr;
  std::unique_ptr<Scene> templates;
  std::unique_ptr<Scene> survivors;
  // Plain pointers to roots that the `templates` scene owns. The transparent comparison lets a
  // string_view be looked up without building a string.
  std::map<std::string, GameObject*, std::less<>> templateByName;
  // Names whose load is in progress, so that Templates::Get can refuse a template that asks for
  // itself.
  std::set<std::string, std::less<>> templatesLoading;
  std::vector<PendingLoad> pending;
  std::vector<std::string> buildList;
  bool buildListRead = false;
  Event<Scene*, LoadSceneMode> loaded;
  Event<Scene*> unloaded;
  Event<Scene*> built;
  Event<const std::string&> missing;
};

// Never destroyed, like the object table: the objects of scenes still loaded at exit are not torn
// down during static destruction, when the state their hooks would touch may already be gone.
Store& store() {
  static Store& s = *new Store;
  return s;
}

}  // namespace

// Creates the scene on first use and hands back the same one afterwards. It survives Reset, which
// empties it of objects but leaves the scene in place.
Scene* SceneStore::HiddenScene(std::unique_ptr<Scene>& slot, const char* name) {
  if (!slot) {
    slot = std::make_unique<Scene>();
    slot->name_ = name;
    slot->loaded_ = true;
    slot->hidden_ = true;
  }
  return slot.get();
}

namespace {
// Has to follow every change to `scenes`; otherwise Loaded() would hand out a pointer to a freed
// scene or miss a new one.
void RefreshLoadedView() {
  auto& s = store();
  s.loadedView.clear();
  for (auto& scene : s.scenes) s.loadedView.push_back(scene.get());
}

const std::vector<std::string>& BuildList() {
  auto& s = store();
  if (!s.buildListRead) {
    // Set before the file is read, so a missing or malformed list is reported once and then counts
    // as empty until Reset.
    s.buildListRead = true;
    std::string path = Content::Path("scenes/build.json");
    nlohmann::ordered_json j;
    std::string error;
    if (!detail::ReadJsonFile(path, j, error)) {
      EngineLog::Error("build list: " + error);
    } else if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
      EngineLog::Error(path + ": expects {\"scenes\": [NAME, ...]}");
    } else {
      // A refused entry is skipped and leaves no gap, so later names move down: ["A", 5, "B"]
      // gives A index 0 and B index 1.
      for (size_t i = 0; i < j["scenes"].size(); ++i) {
        auto& e = j["scenes"][i];
        if (e.is_string() && Content::IsPlainName(e.get<std::string>()))
          s.buildList.push_back(e.get<std::string>());
        else
          EngineLog::Error(path + ": scenes[" + std::to_string(i) + "]: expects a scene name");
      }
    }
  }
  return s.buildList;
}

// Parses a scene document; on failure logs and returns false. Nothing is changed either way.
bool ParseScene(std::string_view text, const std::string& file, Variant& objects, std::string& sceneName,
                VariantRecord& sections, std::vector<std::string>& errors) {
  nlohmann::ordered_json j;
  std::string error;
  if (!detail::ParseJson(std::string(text), file, j, error)) {
    errors.push_back(error);
    return false;
  }
  if (!j.is_object()) {
    errors.push_back(file + ": expects a scene record {\"objects\": [...]}");
    return false;
  }
  Variant doc = detail::JsonToVariant(j);
  for (auto& [key, value] : *doc.as<VariantRecord>()) {
    if (key == "name") {
      if (auto n = value.as<std::string>()) sceneName = *n;
      else errors.push_back(file + ": name: expects a text");
    } else if (key == "objects") {
      objects = value;
    } else if (key == "navigation" || key == "settings") {
      // These belong to the systems that read the scene when it is built.
      sections.emplace_back(key, value);
    } else {
      // An unknown key adds an error but does not end the parse: the function still returns true
      // and LoadNow goes on to build the scene.
      errors.push_back(file + ": " + key + ": unknown key of a scene");
    }
  }
  // A document without objects becomes an empty list, so it loads as an empty scene.
  if (objects.isNull()) objects = VariantList{};
  return true;
}

}  // namespace

// The scene must be one of the store's `scenes`, since the search below is used without a check
// for a miss. It is freed on return, so callers must not use the pointer afterwards.
void SceneStore::UnloadScene(Scene* scene) {
  auto& s = store();
  // Roots in reverse order, the way a scene is torn down; each root takes its children along.
  while (!scene->roots_.empty()) World::DestroyNow(scene->roots_.back().get());
  scene->loaded_ = false;
  Trace::Write("scene", {{"name", scene->name()}, {"mode", scene->additive_ ? "additive" : "single"}, {"event", "unload"}});
  // Raised while the scene is still in the store, so listeners can read its name, though its
  // objects are already gone.
  s.unloaded.Raise(scene);
  auto it = std::find_if(s.scenes.begin(), s.scenes.end(), [scene](auto& p) { return p.get() == scene; });
  // Taking ownership here keeps the scene alive past the erase, because its address is still
  // compared with `active` below.
  std::unique_ptr<Scene> owned = std::move(*it);
  s.scenes.erase(it);
  // Another loaded scene takes over, the one loaded earliest, so `active` is null only when none
  // is left.
  if (s.active == scene) s.active = s.scenes.empty() ? nullptr : s.scenes.front().get();
  RefreshLoadedView();
}

// Returns true only when no error at all was found. False can therefore mean that nothing changed,
// when the text did not parse, or that the scene is loaded but some part of it was reported.
bool SceneStore::LoadNow(std::string_view text, const std::string& file, const std::string& fallbackName, int buildIndex,
             LoadSceneMode mode, std::vector<std::string>* errorsOut) {
  auto& s = store();
  std::vector<std::string> errors;
  Variant objects;
  std::string name = fallbackName;
  VariantRecord sections;
  // Parsing comes before any unloading, so a document that does not parse leaves the loaded scenes
  // untouched.
  if (!ParseScene(text, file, objects, name, sections, errors)) {
    for (auto& e : errors) EngineLog::Error(e);
    if (errorsOut) errorsOut->insert(errorsOut->end(), errors.begin(), errors.end());
    return false;
  }
  if (mode == LoadSceneMode::Single) {
    while (!s.scenes.empty()) UnloadScene(s.scenes.back().get());
  }
  auto scene = std::make_unique<Scene>();
  Scene* raw = scene.get();
  raw->name_ = name;
  raw->buildIndex_ = buildIndex;
  raw->additive_ = mode == LoadSceneMode::Additive;
  raw->sections_ = std::move(sections);
  // The scene joins the store before its objects are built, so code that runs during the build can
  // already find it; isLoaded() stays false until the build is over.
  s.scenes.push_back(std::move(scene));
  RefreshLoadedView();
  // An additive load becomes active only when there is no active scene.
  if (mode == LoadSceneMode::Single || !s.active) s.active = raw;

  std::vector<GameObject*> roots;
  detail::BuildTree(objects, raw, file, false, &errors, &roots);
  for (auto& e : errors) EngineLog::Error(e);
  if (errorsOut) errorsOut->insert(errorsOut->end(), errors.begin(), errors.end());
  // Set before the roots wake, so that their hooks see the scene as loaded.
  raw->loaded_ = true;
  s.built.Raise(raw);
  Trace::Write("scene", {{"name", name}, {"mode", mode == LoadSceneMode::Single ? "single" : "additive"}, {"event", "load"}});
  // Wake the scene root by root; a root destroyed by an earlier one's Awake is skipped.
  std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
  for (auto& r : refs)
    if (GameObject* go = r.get()) detail::Lifecycle::RefreshActive(go);
  s.loaded.Raise(raw, mode);
  return errors.empty();
}

namespace {
bool ReadSceneFile(std::string_view name, std::string& text, std::string& file, int& buildIndex) {
  // A scene that is not in the build list gets -1 and can still be loaded if its file exists.
  buildIndex = SceneManager::BuildIndexOf(name);
  if (!Content::IsPlainName(name)) {
    EngineLog::Error("scene \"" + std::string(name) + "\" is not a valid scene name");
    return false;
  }
  file = Content::Path("scenes/" + std::string(name) + ".json");
  if (!Content::ReadFile(file, text)) {
    EngineLog::Error("Scene '" + std::string(name) + "' couldn't be loaded: " + file + " cannot be read");
    return false;
  }
  return true;
}

bool LoadByName(std::string_view name, LoadSceneMode mode) {
  std::string text, file;
  int buildIndex;
  if (!ReadSceneFile(name, text, file, buildIndex)) return false;
  return SceneStore::LoadNow(text, file, std::string(name), buildIndex, mode, nullptr);
}

// Only tests that the file opens. Faults in its content come to light when the load itself runs.
bool SceneExists(std::string_view name) {
  if (!Content::IsPlainName(name)) return false;
  std::ifstream in(Content::Path("scenes/" + std::string(name) + ".json"));
  return static_cast<bool>(in);
}

}  // namespace

// SceneStore ------------------------------------------------------------------------------------------------

Scene* SceneStore::TemplateScene() { return HiddenScene(store().templates, "(templates)"); }
Scene* SceneStore::SurvivorScene() { return HiddenScene(store().survivors, "DontDestroyOnLoad"); }

// Makes an empty "Untitled" scene when none is active, so new objects have an owner. It is an
// ordinary loaded scene, which the next single load removes, but no loaded event is raised for it.
Scene* SceneStore::SceneForNewObjects() {
  auto& s = store();
  if (!s.active) {
    auto scene = std::make_unique<Scene>();
    scene->name_ = "Untitled";
    scene->loaded_ = true;
    s.active = scene.get();
    s.scenes.push_back(std::move(scene));
    RefreshLoadedView();
  }
  return s.active;
}

// Moves ownership of a root without destroying it and places it last among the roots of `to`. An
// object with a parent is left alone, because its parent owns it.
void SceneStore::MoveRoot(GameObject* root, Scene* to) {
  Scene* from = root->scene_;
  if (!from || from == to || root->parent_) return;
  auto it = std::find_if(from->roots_.begin(), from->roots_.end(), [root](auto& p) { return p.get() == root; });
  if (it == from->roots_.end()) return;
  std::unique_ptr<GameObject> owned = std::move(*it);
  from->roots_.erase(it);
  to->roots_.push_back(std::move(owned));
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    // Every descendant keeps its own scene pointer, so the whole tree is walked; with only the
    // root updated, the children would still point to the old scene.
    g->scene_ = to;
    for (auto& c : g->children_) stack.push_back(c.get());
  }
}

const std::vector<Scene*>& SceneStore::Loaded() { return store().loadedView; }

void SceneStore::EndOfFrame() {
  auto& s = store();
  if (s.pending.empty()) return;
  // Loads asked for while these run (from Awake, say) wait for the next frame's end.
  std::vector<PendingLoad> batch;
  batch.swap(s.pending);
  for (auto& p : batch) {
    // A request with an operation waits for a later frame: asked for in frame 10, it is held at
    // the end of frame 10 (10 <= 10) and runs at the end of frame 11. Requests without one run at
    // once.
    if (p.op && (Time::frameCount() <= p.frame || !p.op->allowSceneActivation)) {
      p.op->progress_ = 0.9f;
      s.pending.push_back(std::move(p));
      continue;
    }
    if (p.unload) {
      // Looked up again because the scene may have gone since the request; then there is nothing
      // to unload and the operation still completes.
      if (Scene* scene = SceneManager::GetSceneByName(p.name)) SceneStore::UnloadScene(scene);
    } else {
      LoadByName(p.name, p.mode);
    }
    if (p.op) {
      // Progress and done are set before the event, so listeners see a finished operation.
      p.op->progress_ = 1.0f;
      p.op->done_ = true;
      p.op->completed.Raise(p.op.get());
    }
  }
}

// Returns the store to an empty state without raising the unloaded event. Queued requests are
// dropped, so their operations never complete.
void SceneStore::Reset() {
  auto& s = store();
  s.pending.clear();
  while (!s.scenes.empty()) {
    Scene* scene = s.scenes.back().get();
    while (!scene->roots_.empty()) World::DestroyNow(scene->roots_.back().get());
    s.scenes.pop_back();
  }
  s.active = nullptr;
  RefreshLoadedView();
  for (Scene* hidden : {s.survivors.get(), s.templates.get()})
    if (hidden)
      while (!hidden->roots_.empty()) World::DestroyNow(hidden->roots_.back().get());
  // The roots these pointers named were destroyed just above.
  s.templateByName.clear();
  s.templatesLoading.clear();
  s.buildList.clear();
  s.buildListRead = false;
  s.loaded.RemoveAll();
  s.unloaded.RemoveAll();
  s.missing.RemoveAll();
}

// Scene ----------------------------------------------------------------------------------------------------

const Variant* Scene::section(std::string_view key) const {
  for (auto& [k, v] : sections_)
    if (k == key) return &v;
  return nullptr;
}

// Appends to `out` without clearing it first.
void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
  for (auto& r : roots_) out.push_back(r.get());
}

// SceneManager -------------------------------------------------------------------------------------------

namespace SceneManager {

void LoadScene(std::string_view name, LoadSceneMode mode) {
  if (!SceneExists(name)) {
    EngineLog::Error("Scene '" + std::string(name) +
                     "' couldn't be loaded because it is not in the build list or the content folder");
    store().missing.Raise(std::string(name));
    return;
  }
  store().pending.push_back({std::string(name), mode, nullptr, Time::frameCount()});
}

void LoadScene(int buildIndex, LoadSceneMode mode) {
  std::string name = SceneNameAt(buildIndex);
  if (name.empty()) {
    EngineLog::Error("Cannot load scene: invalid scene index " + std::to_string(buildIndex));
    return;
  }
  LoadScene(name, mode);
}

// Nothing completes inside this call, so the caller has time to subscribe to `completed` or to
// clear allowSceneActivation.
std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  if (!SceneExists(name)) {
    EngineLog::Error("Scene '" + std::string(name) +
                     "' couldn't be loaded because it is not in the build list or the content folder");
    store().missing.Raise(std::string(name));
    return op;  // never completes, as a failed load would not
  }
  store().pending.push_back({std::string(name), mode, op, Time::frameCount()});
  return op;
}

std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  std::string name = SceneNameAt(buildIndex);
  if (name.empty()) {
    EngineLog::Error("Cannot load scene: invalid scene index " + std::to_string(buildIndex));
    return std::make_shared<AsyncOperation>();
  }
  return LoadSceneAsync(name, mode);
}

// Takes the scene's own name, which its document may set to something other than the file name.
std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  if (!GetSceneByName(name)) {
    EngineLog::Error("Scene to unload is not loaded: " + std::string(name));
    return op;
  }
  // The frame is set one back so that the wait in EndOfFrame is already over: asked for in frame
  // 10, it stores 9, and 10 <= 9 is false, so the unload runs at the end of frame 10.
  store().pending.push_back({std::string(name), LoadSceneMode::Single, op, Time::frameCount() - 1, true});
  return op;
}

Scene* GetActiveScene() { return store().active; }

// Accepts only scenes in the store; null and the hidden scenes give false and change nothing. Only
// addresses are compared, so `scene` is not read through.
bool SetActiveScene(Scene* scene) {
  auto& s = store();
  for (auto& p : s.scenes)
    if (p.get() == scene) {
      s.active = scene;
      return true;
    }
  return false;
}

// When several loaded scenes share a name, the one loaded first is returned.
Scene* GetSceneByName(std::string_view name) {
  for (auto& p : store().scenes)
    if (p->name() == name) return p.get();
  return nullptr;
}

int sceneCount() { return static_cast<int>(store().scenes.size()); }

// Counts in load order, which is unrelated to the build index; an index out of range gives null.
Scene* GetSceneAt(int index) {
  auto& s = store().scenes;
  return index >= 0 && index < static_cast<int>(s.size()) ? s[index].get() : nullptr;
}

int sceneCountInBuildSettings() { return static_cast<int>(BuildList().size()); }

// An index out of range gives an empty name, which the loads by index take as invalid.
std::string SceneNameAt(int buildIndex) {
  auto& list = BuildList();
  return buildIndex >= 0 && buildIndex < static_cast<int>(list.size()) ? list[buildIndex] : std::string();
}

int BuildIndexOf(std::string_view name) {
  auto& list = BuildList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == name) return static_cast<int>(i);
  return -1;
}

Event<Scene*, LoadSceneMode>& sceneLoaded() { return store().loaded; }
Event<Scene*>& sceneUnloaded() { return store().unloaded; }
Event<Scene*>& sceneBuilt() { return store().built; }
Event<const std::string&>& sceneMissing() { return store().missing; }

bool LoadSceneImmediate(std::string_view name, LoadSceneMode mode) { return LoadByName(name, mode); }

// `file` serves as the label in errors and as the scene's name when the document gives none; the
// build index is -1.
bool LoadSceneFromText(std::string_view text, std::string_view file, LoadSceneMode mode, std::vector<std::string>* errors) {
  return SceneStore::LoadNow(text, std::string(file), std::string(file), -1, mode, errors);
}

}  // namespace SceneManager

// Templates -----------------------------------------------------------------------------------------------

namespace Templates {

GameObject* LoadFromText(std::string_view name, std::string_view text, std::vector<std::string>* errorsOut) {
  auto& s = store();
  // Used only to name the source in errors; the text comes from the caller.
  std::string file = Content::Path("templates/" + std::string(name) + ".json");
  std::vector<std::string> errors;
  nlohmann::ordered_json j;
  std::string error;
  GameObject* root = nullptr;
  if (!detail::ParseJson(std::string(text), file, j, error)) {
    errors.push_back(error);
  } else if (!j.is_object()) {
    errors.push_back(file + ": expects one object record");
  } else {
    std::vector<GameObject*> roots;
    detail::BuildTree(detail::JsonToVariant(j), SceneStore::TemplateScene(), file, true, &errors, &roots);
    if (!roots.empty()) root = roots.front();
  }
  for (auto& e : errors) EngineLog::Error(e);
  if (errorsOut) errorsOut->insert(errorsOut->end(), errors.begin(), errors.end());
  // Registered whenever a root was built, even if errors were reported, and it replaces an earlier
  // entry of the same name.
  if (root) s.templateByName[std::string(name)] = root;
  return root;
}

// A failed load is not remembered, so the next call for that name tries the file again.
GameObject* Get(std::string_view name) {
  auto& s = store();
  if (auto it = s.templateByName.find(name); it != s.templateByName.end()) {
    // An entry whose root no longer reads as live is passed over, and the template is loaded anew.
    if (Ref<GameObject>(it->second)) return it->second;
  }
  if (!Content::IsPlainName(name)) {
    EngineLog::Error("template \"" + std::string(name) + "\" is not a valid template name");
    return nullptr;
  }
  // Without this check, a template whose build asks for itself, directly or through another (A
  // needs B, B needs A), would recurse without end.
  if (s.templatesLoading.count(name)) {
    EngineLog::Error("template \"" + std::string(name) + "\" refers to itself while it loads");
    return nullptr;
  }
  std::string file = Content::Path("templates/" + std::string(name) + ".json");
  std::string text;
  if (!Content::ReadFile(file, text)) {
    EngineLog::Error("template \"" + std::string(name) + "\": " + file + " cannot be read");
    return nullptr;
  }
  s.templatesLoading.emplace(name);
  GameObject* root = LoadFromText(name, text, nullptr);
  s.templatesLoading.erase(s.templatesLoading.find(name));
  return root;
}

}  // namespace Templates

}  // namespace redoubt
