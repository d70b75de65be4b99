// The node class registry, the checks a declaration passes when it registers, and the rules read
// from declarations (permissions, extension names).

#include "graph_ai/node_class.h"

#include <algorithm>

#include "platform/engine/log.h"

namespace redoubt::ai {

namespace {
// Collects node class declarations, refuses contradictory ones and answers lookups from those it
// kept. Add runs Fault on each declaration, then either stores it here or records the refusal in
// problems(). Both lists are function-local statics because registration constants in other source
// files call Add during static initialisation, whose order across files is not fixed. Entries are
// held by pointer, so a NodeClass keeps its address as the list grows, and the objects made by
// Create can point back to it for names and permissions.
std::vector<std::unique_ptr<NodeClass>>& registry() {
  static std::vector<std::unique_ptr<NodeClass>> classes;
  return classes;
}
std::vector<std::string>& problems() {
  static std::vector<std::string> list;
  return list;
}

// "MoveToExtension" shows as "MoveTo"; a name that is only "Extension" (or shorter) keeps its name.
std::string ExtensionName(const std::string& className) {
  static constexpr std::string_view suffix = "Extension";
  // The strict comparison keeps the result from ever being empty.
  if (className.size() > suffix.size() && className.ends_with(suffix))
    return className.substr(0, className.size() - suffix.size());
  return className;
}

bool IsArithmetic(ValueType t) { return t == ValueType::Float || t == ValueType::Vector2 || t == ValueType::Vector3; }

// What is wrong with a declaration, or "" when nothing is.
std::string Fault(const NodeClass& c) {
  // Checks run in order and the first failure is returned, so a declaration with several mistakes
  // reports them one at a time.
  if (c.name.empty()) return "has no name";
  // Only accepted classes are in the registry, so a refused declaration leaves its name free for a
  // later one.
  if (std::any_of(registry().begin(), registry().end(), [&](const auto& other) { return other->name == c.name; }))
    return "the name is taken by a class registered before";
  if (c.kind != NodeKind::Action) {
    if (!c.successName.empty() || !c.failureName.empty() || !c.successParameters.empty() ||
        !c.failureParameters.empty())
      return "only actions have result triggers";
    if (c.immediate) return "only actions are immediate";
    if (c.allowMove || c.allowAim || c.allowFire || c.allowCrouch) return "only actions permit extensions";
  }
  if (c.kind != NodeKind::Extension && c.hasExtensionClass) return "only extensions have an extension class";
  if (c.kind != NodeKind::Expression && c.isSave) return "only expressions are saves";
  if (c.successName.empty() && !c.successParameters.empty()) return "has success parameters but no success name";
  if (c.failureName.empty() && !c.failureParameters.empty()) return "has failure parameters but no failure name";
  // Each list is measured on its own, and exactly kMaxValues parameters still pass.
  if (c.successParameters.size() > static_cast<size_t>(AIResult::kMaxValues) ||
      c.failureParameters.size() > static_cast<size_t>(AIResult::kMaxValues))
    return "declares more than " + std::to_string(AIResult::kMaxValues) + " result parameters";
  int lists = 0;
  for (size_t i = 0; i < c.fields.size(); ++i) {
    const NodeField& f = c.fields[i];
    const std::string at = "parameter \"" + f.name + "\" ";
    if (f.name.empty()) return "parameter " + std::to_string(i) + " has no name";
    // Comparing only with earlier fields finds each pair once and reports the later of the two.
    for (size_t j = 0; j < i; ++j)
      if (c.fields[j].name == f.name) return at + "is declared twice";
    // The count rises only for operand lists, because && skips the increment for other kinds. This
    // is what lets ValueListField return the first match.
    if (f.kind == FieldKind::ValueList && ++lists > 1) return "has more than one operand list";
    const bool valued = f.kind == FieldKind::Value || f.kind == FieldKind::ValueList;
    if (valued && f.options.types.empty()) return at + "accepts no kind";
    if (!valued && (!f.options.types.empty() || f.options.hasRange || f.options.minimumCount != 0))
      return at + "is no value: it takes no kinds, range or count";
    // Catches a chain such as AcceptArithmetic() followed by Accept(ValueType::Object), where the
    // flag and the listed kinds disagree.
    if (f.options.onlyArithmeticType)
      for (const AcceptedType& t : f.options.types)
        if (!IsArithmetic(t.type)) return at + "is arithmetic only but accepts " + ValueTypeName(t.type);
    // Written as a negated <= so that a NaN bound is refused as well. Equal bounds pass and allow
    // a single value.
    if (f.options.hasRange && !(f.options.rangeMin <= f.options.rangeMax)) return at + "has an empty range";
    if (f.options.minimumCount < 0 || (f.options.minimumCount > 0 && f.kind != FieldKind::ValueList))
      return at + "has a minimum count but is no operand list";
  }
  return "";
}
}  // namespace

const char* ExtensionClassName(ExtensionClass c) {
  switch (c) {
    case ExtensionClass::Move:
      return "Move";
    case ExtensionClass::Aim:
      return "Aim";
    case ExtensionClass::Fire:
      return "Fire";
    case ExtensionClass::AimAndFire:
      return "AimAndFire";
    case ExtensionClass::Crouch:
      return "Crouch";
  }
  return "Move";
}

const char* NodeKindName(NodeKind kind) {
  return kind == NodeKind::Action ? "action" : kind == NodeKind::Expression ? "expression" : "extension";
}

bool FieldOptions::Accepts(ValueType type, bool isArray) const {
  // The search goes on past an entry of the right type that takes no arrays, so a later entry for
  // the same type can still accept them.
  for (const AcceptedType& t : types)
    if (t.type == type && (!isArray || t.acceptArrays)) return true;
  return false;
}

// With only Accept(ValueType::Vector3, true) listed, an array of Vector3 passes, an array of Float
// does not, and an array of unknown elements passes because some entry takes arrays.
bool FieldOptions::AcceptsKind(ValueType type, ValueType subType) const {
  if (Accepts(type)) return true;
  if (type != ValueType::Array) return false;
  if (subType != ValueType::Unknown) return Accepts(subType, true);
  return std::any_of(types.begin(), types.end(), [](const AcceptedType& t) { return t.acceptArrays; });
}

const std::string& NodeBehaviour::ClassName() const {
  // The result is a reference, so the empty name needs storage that outlives the call.
  static const std::string none;
  return class_ ? class_->name : none;
}

bool BaseAction::AllowMoveExtension() const { return Class() && Class()->allowMove; }
bool BaseAction::AllowAimExtension() const { return Class() && Class()->allowAim; }
bool BaseAction::AllowFireExtension() const { return Class() && Class()->allowFire; }
bool BaseAction::AllowCrouchExtension() const { return Class() && Class()->allowCrouch; }

std::string BaseExpression::GetText(const Brain& /*brain*/) const { return ClassName() + "()"; }

ExtensionClass BaseExtension::GetClass() const {
  // A missing declaration and one without an Extension entry both fall back to Move.
  return Class() && Class()->hasExtensionClass ? Class()->extensionClass : ExtensionClass::Move;
}
const std::string& BaseExtension::GetName() const {
  static const std::string none;
  return Class() ? Class()->extensionName : none;
}

bool NodeClass::Permits(ExtensionClass c) const {
  switch (c) {
    case ExtensionClass::Move:
      return allowMove;
    case ExtensionClass::Aim:
      return allowAim;
    case ExtensionClass::Fire:
      return allowFire;
    case ExtensionClass::AimAndFire:
      // A combined extension needs both permissions; an action allowing only aim refuses it.
      return allowAim && allowFire;
    case ExtensionClass::Crouch:
      return allowCrouch;
  }
  return false;
}

std::unique_ptr<NodeBehaviour> NodeClass::Create() const {
  if (!make) return nullptr;
  std::unique_ptr<NodeBehaviour> object = make();
  // Set after construction, so Class() is still null inside the constructor of the behaviour. The
  // object keeps a plain pointer and must not outlive this declaration.
  object->class_ = this;
  return object;
}

// The pointer leads into the fields vector and holds only while that vector is unchanged.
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

// Takes ownership in every case: a refused declaration is destroyed on return, and only its text
// remains in problems().
const NodeClass* NodeClasses::Add(std::unique_ptr<NodeClass> declaration) {
  if (!declaration) return nullptr;
  if (const std::string fault = Fault(*declaration); !fault.empty()) {
    // Loud, and kept: the conformance test fails on any refused declaration.
    std::string text =
        std::string(NodeKindName(declaration->kind)) + " class \"" + declaration->name + "\" is refused: " + fault;
    // Logged before the text is moved into the list, which leaves it unspecified.
    EngineLog::Error(text);
    problems().push_back(std::move(text));
    return nullptr;
  }
  // Has to come before the push_back, which empties the declaration pointer. GetName reads the
  // stored name instead of computing it on each call.
  if (declaration->kind == NodeKind::Extension) declaration->extensionName = ExtensionName(declaration->name);
  registry().push_back(std::move(declaration));
  return registry().back().get();
}

const std::vector<std::string>& NodeClasses::Problems() { return problems(); }

}  // namespace redoubt::ai
