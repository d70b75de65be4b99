/*
 * Builds the tree of game objects and searches it. Create hands a new object to its parent or
 * scene at once, so the pointers passed around afterwards own nothing. SendMessage covers one
 * object's components and BroadcastMessage carries on into the children. Find goes through the
 * root lists of the loaded scenes, then that of the survivors' scene, into which DontDestroyOnLoad
 * moves a whole root.
 */
#include "platform/engine/game_object.h"

#include "platform/engine/detail/scene_store.h"
#include "platform/engine/detail/world_state.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"

namespace redoubt {


GameObject* GameObject::Create(std::string name) { return Create(std::move(name), nullptr, nullptr); }

// With a parent, the new object takes the parent's scene and `scene` is ignored. `go` stays valid
// after `owned` is moved, since moving a unique_ptr leaves the object it holds in place.
GameObject* GameObject::Create(std::string name, Transform* parent, Scene* scene) {
  auto owned = std::unique_ptr<GameObject>(new GameObject());
  GameObject* go = owned.get();
  go->name_ = std::move(name);
  if (parent) {
    GameObject* p = parent->gameObject();
    go->parent_ = p;
    go->scene_ = p->scene_;
    p->children_.push_back(std::move(owned));
  } else {
    if (!scene) scene = detail::SceneForNewObjects();
    go->scene_ = scene;
    scene->roots_.push_back(std::move(owned));
  }
  // Parent and scene are set before this, so the transform joins an object that already has its
  // place. As the first component it is the last one the destructor pops.
  go->transform_ = static_cast<Transform*>(go->Attach(std::unique_ptr<Component>(new Transform()), &ComponentTypeOf<Transform>()));
  detail::Lifecycle::RefreshActive(go);
  return go;
}

GameObject::~GameObject() {
  // Children first, then components in reverse order, so that a component never outlives its transform.
  children_.clear();
  // A vector leaves open in which order it destroys its elements, hence the popping by hand.
  while (!components_.empty()) {
    components_.pop_back();
    ++componentsVersion_;
  }
}

bool GameObject::isTemplate() const { return scene_ == detail::TemplateScene(); }

// The overload that takes a name ends here too, so this check covers both.
Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.isComponent || !type.create) {
    EngineLog::Error("AddComponent: \"" + type.name + "\" is not a component type that can be created");
    return nullptr;
  }
  return Attach(type.create(), &type);
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const TypeInfo* type = TypeRegistry::Find(typeName);
  if (!type) {
    EngineLog::Error("AddComponent: unknown component type \"" + std::string(typeName) + "\"");
    return nullptr;
  }
  return AddComponent(*type);
}

// An unknown type name gives nullptr without a log entry, unlike in AddComponent.
Component* GameObject::GetComponent(std::string_view typeName) const {
  const TypeInfo* type = TypeRegistry::Find(typeName);
  if (!type) return nullptr;
  for (auto& c : components_)
    if (c->typeInfo() && c->typeInfo()->IsA(type)) return c.get();
  return nullptr;
}

void GameObject::SendMessage(std::string_view name, const Variant& argument) const {
  // Components may be added or removed by a receiver: walk by reference and index.
  Ref<GameObject> self(const_cast<GameObject*>(this));
  // `self` is tested before `components_` is read again, because a receiver may have destroyed
  // this object.
  for (size_t i = 0; self && i < components_.size(); ++i) {
    Component* c = components_[i].get();
    const TypeInfo* type = c->typeInfo();
    if (!type) continue;
    // The lookup is told whether there is an argument; a null Variant counts as none.
    const MethodInfo* m = type->FindMethod(name, !argument.isNull());
    if (!m) continue;
    std::string error;
    if (!m->call(type->self(c), argument, nullptr, &error))
      EngineLog::Error("SendMessage " + std::string(name) + " to " + name_ + " (" + type->name + "): " + error);
  }
}

void GameObject::BroadcastMessage(std::string_view name, const Variant& argument) const {
  Ref<GameObject> self(const_cast<GameObject*>(this));
  SendMessage(name, argument);
  for (size_t i = 0; self && i < children_.size(); ++i) children_[i]->BroadcastMessage(name, argument);
}

std::string GameObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

namespace {
// For "A/B/C" the head is "A" and "B/C" is looked up among its children. If one "A" lacks the
// rest, the next sibling named "A" is tried. Activity is not looked at here; Find tests it on the
// result.
GameObject* FindByPath(const std::vector<std::unique_ptr<GameObject>>& level, std::string_view path) {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (auto& go : level) {
    if (go->name() != head) continue;
    if (slash == std::string_view::npos) return go.get();
    if (GameObject* found = FindByPath(go->children(), path.substr(slash + 1))) return found;
  }
  return nullptr;
}

// Depth first, so a match below one object comes before its later siblings. An inactive object is
// skipped with all that is below it.
GameObject* FindByName(const std::vector<std::unique_ptr<GameObject>>& level, std::string_view name) {
  for (auto& go : level) {
    if (!go->activeInHierarchy()) continue;
    if (go->name() == name) return go.get();
    if (GameObject* found = FindByName(go->children(), name)) return found;
  }
  return nullptr;
}

template <class F>
void ForEachLoadedRootList(F&& f) {
  for (int i = 0; i < SceneManager::sceneCount(); ++i)
    if (Scene* s = SceneManager::GetSceneAt(i)) f(s->roots());
  if (Scene* s = detail::SurvivorScene()) f(s->roots());
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
  GameObject* found = nullptr;
  // Decided before the leading slash is cut off: "/Door" is a path and matches a root object,
  // while "Door" matches at any depth.
  bool isPath = nameOrPath.find('/') != std::string_view::npos;
  if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
  ForEachLoadedRootList([&](auto& roots) {
    if (found) return;
    if (isPath) {
      GameObject* go = FindByPath(roots, nameOrPath);
      if (go && go->activeInHierarchy()) found = go;
    } else {
      found = FindByName(roots, nameOrPath);
    }
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  World::ForEachGameObject(
      [&](GameObject* go) {
        if (!found && go->CompareTag(tag)) found = go;
      },
      false);
  return found;
}

// Appends to `out` without clearing it.
void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
  World::ForEachGameObject(
      [&](GameObject* go) {
        if (go->CompareTag(tag)) out.push_back(go);
      },
      false);
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object->transform()->root()->gameObject();
  Scene* survivors = detail::SurvivorScene();
  // Makes a repeated call for the same tree do nothing, and keeps templates in their own scene.
  if (root->scene() == survivors || root->isTemplate()) return;
  root->transform()->SetParent(nullptr, true);  // already a root: keeps it
  // Move the root's ownership from its scene to the survivors' scene.
  SceneStore::MoveRoot(root, survivors);
}

}  // namespace redoubt
