#pragma once
// Game objects: a name, a tag, a layer, an active flag, a transform and components.
//
// Ownership: a scene owns its root objects; an object owns its children and its components. Code
// keeps `Ref`s to objects and components, never owning pointers.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/variant.h"

namespace redoubt {
namespace detail {
struct Lifecycle;
}

class Transform;
class Scene;
struct TypeInfo;
struct SceneStore;

class GameObject final : public Object {
 public:
  /// Creates an active object named `name` at the root of the active scene.
  static GameObject* Create(std::string name = "New Game Object");
  /// Creates it under `parent` (its scene) or at the root of `scene` when parent is null.
  static GameObject* Create(std::string name, Transform* parent, Scene* scene = nullptr);
  ~GameObject() override;

  const std::string& name() const override { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// Layer index 0..31.
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activation runs Awake (first time) and OnEnable on the components that become active;
  /// deactivation runs OnDisable and stops the routines of every component below.
  void SetActive(bool active);

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  /// True for template objects: they never run hooks and are not found by Find.
  bool isTemplate() const;

  // Components ----------------------------------------------------------------------------------
  template <class T>
  T* AddComponent();
  /// Adds a component of a registered type; nullptr (with an error logged) for an unknown or non-component type.
  Component* AddComponent(const TypeInfo& type);
  Component* AddComponent(std::string_view typeName);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  /// First component whose registered type is `typeName` or derives from it.
  Component* GetComponent(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// Changes whenever a component is added to or removed from this object: what was found among
  /// the components holds while it is the same.
  std::uint32_t componentsVersion() const { return componentsVersion_; }

  /// Sends message `name` to every component of this object in their order; components without a
  /// method of that name are skipped (no receiver is no error).
  void SendMessage(std::string_view name, const Variant& argument = {}) const;
  /// The same, to this object and every object below it.
  void BroadcastMessage(std::string_view name, const Variant& argument = {}) const;
  template <class T>
  void SendMessage(std::string_view name, const T& record) const {
    SendMessage(name, Variant::Borrow(record));
  }

  // Finding ------------------------------------------------------------------------------------
  /// The active object with this name, or the object at this path ("Root/Child/Leaf") in the loaded scenes.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);

  // Hierarchy (used by Transform) -------------------------------------------------------------
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  /// Path from the scene root, "Root/Child".
  std::string path() const;

 private:
  friend class World;
  friend struct detail::Lifecycle;
  friend class Transform;
  friend class Scene;
  friend struct SceneStore;
  GameObject() = default;
  Component* Attach(std::unique_ptr<Component> component, const TypeInfo* type);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::uint32_t componentsVersion_ = 0;
};

/// Makes `object`'s root survive single-scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace redoubt
