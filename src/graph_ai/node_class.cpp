// The node class registry and the descriptor rules (permissions, extension names).

#include "graph_ai/node_class.h"

#include <algorithm>

namespace redoubt::ai {

namespace {
// A function-local static is built on first use, so registrations run by static initializers in
// other source files find it ready in any order. Descriptors are held by pointer, so their
// addresses stay valid when the vector grows; builders and behaviour objects keep such addresses.
std::vector<std::unique_ptr<NodeClass>>& registry() {
  static std::vector<std::unique_ptr<NodeClass>> classes;
  return classes;
}

bool Decide(const std::vector<NodeClass::Permission>& entries, NodeClass::Permission::Kind kind) {
  // The first matching entry decides, and no match means false. AimAndFire(true) then Aim(false)
  // allows both; in the reverse order aiming is refused and firing allowed.
  for (const auto& p : entries)
    if (p.kind == kind || (p.kind == NodeClass::Permission::AimAndFire &&
                           (kind == NodeClass::Permission::Aim || kind == NodeClass::Permission::Fire)))
      return p.allow;
  return false;
}

// "MoveToExtension" shows as "MoveTo"; a name that is only "Extension" (or shorter) keeps its name.
std::string ExtensionName(const std::string& className) {
  static constexpr std::string_view suffix = "Extension";
  if (className.size() > suffix.size() && className.ends_with(suffix))
    return className.substr(0, className.size() - suffix.size());
  return className;
}
}  // namespace

const std::string& NodeBehaviour::ClassName() const {
  // Static, so the returned reference outlives the call.
  static const std::string none;
  return class_ ? class_->name : none;
}

std::string BaseExpression::GetText(const Brain& /*brain*/) const { return ClassName() + "()"; }

bool NodeClass::AllowMove() const { return Decide(permissions, Permission::Move); }
bool NodeClass::AllowAim() const { return Decide(permissions, Permission::Aim); }
bool NodeClass::AllowFire() const { return Decide(permissions, Permission::Fire); }
bool NodeClass::AllowCrouch() const { return Decide(permissions, Permission::Crouch); }

std::unique_ptr<NodeBehaviour> NodeClass::Create() const {
  if (!make) return nullptr;
  std::unique_ptr<NodeBehaviour> object = make();
  // Set after construction, so a class's constructor still sees a null Class(). The flags below
  // are copied, so replacing the descriptor later does not change them in existing objects.
  object->class_ = this;
  if (auto* action = dynamic_cast<BaseAction*>(object.get())) {
    action->_allowMoveExtension = AllowMove();
    action->_allowAimExtension = AllowAim();
    action->_allowFireExtension = AllowFire();
    action->_allowCrouchExtension = AllowCrouch();
  } else if (auto* extension = dynamic_cast<BaseExtension*>(object.get())) {
    extension->_class = hasExtensionClass ? extensionClass : ExtensionClass::Move;
    extension->_name = ExtensionName(name);
  }
  return object;
}

const NodeField* NodeClass::FindField(std::string_view fieldName) const {
  for (const auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const NodeField* NodeClass::ValueListField() const {
  for (const auto& f : fields)
    if (f.kind == FieldKind::ValueList) return &f;
  return nullptr;
}

const NodeClass* NodeClasses::Find(std::string_view name) {
  if (name.empty()) return nullptr;
  for (const auto& c : registry())
    if (c->name == name) return c.get();
  return nullptr;
}

std::unique_ptr<NodeBehaviour> NodeClasses::Create(std::string_view name) {
  const NodeClass* c = Find(name);
  return c ? c->Create() : nullptr;
}

const std::vector<std::unique_ptr<NodeClass>>& NodeClasses::All() { return registry(); }

NodeClass& NodeClasses::Entry(std::string_view name, NodeKind kind) {
  auto& classes = registry();
  auto it = std::find_if(classes.begin(), classes.end(), [&](const auto& c) { return c->name == name; });
  // A known name reuses its descriptor object, so pointers to it stay valid and the class keeps
  // its place in the registration order.
  if (it == classes.end()) {
    classes.push_back(std::make_unique<NodeClass>());
    it = classes.end() - 1;
  }
  // A second registration under the same name starts over: the last one wins whole.
  **it = NodeClass{};
  (*it)->name = std::string(name);
  (*it)->kind = kind;
  // The reference is to an empty descriptor with only name and kind set; until the builder sets
  // `make`, Create returns null.
  return **it;
}

}  // namespace redoubt::ai
