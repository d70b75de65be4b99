/*
 * Keeps the process-wide tables of types and enums, and turns Variants into C++ values and back.
 * Registrations fill the tables; a caller then looks up an entry, searches its base chain for a
 * field or method, and calls the function stored there with an untyped owner pointer. Field reads
 * go through codecs, which check the shape of the value and report a mismatch to a FieldContext;
 * that context is a chain of steps on the stack, turned into text when an error is reported. The
 * tables take no lock, so registering must not overlap with lookups on another thread.
 */
#include "platform/engine/reflect.h"

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>

#include "platform/engine/log.h"

namespace redoubt {
namespace {
// byType owns the entries through unique_ptr, so a TypeInfo address stays valid while the tables
// grow; byName borrows the same pointers. std::less<> allows a lookup by string_view without
// building a string.
struct Registry {
  std::map<std::string, TypeInfo*, std::less<>> byName;
  std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
  std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> enums;
};
// Built on first use, because registrations run during static initialisation, where the order
// between source files is not fixed.
Registry& registry() {
  static Registry r;
  return r;
}
std::vector<std::string>& clashes() {
  static std::vector<std::string> list;
  return list;
}
}  // namespace

// FieldContext ---------------------------------------------------------------------------------------

void FieldContext::Error(std::string_view message) const {
  // An empty file or place drops out together with its ": ", so file "a.json" with place "list[2]"
  // gives "a.json: list[2]: message", and with neither the message stands alone.
  std::string text;
  if (!file_.empty()) {
    text += file_;
    text += ": ";
  }
  if (const std::string place = Place(); !place.empty()) {
    text += place;
    text += ": ";
  }
  text += message;
  if (errors_)
    errors_->push_back(std::move(text));
  else
    EngineLog::Error(text);
}

std::string FieldContext::Place() const {
  std::string place;
  WritePlace(place);
  return place;
}

// The steps are written from the chain's start; a chain is as deep as the document it reads, which
// nests at most kMaxJsonDepth levels.
void FieldContext::WritePlace(std::string& out) const {
  // The step without a parent is the chain's start. Writing begins there and each step appends as
  // the recursion returns: start "objects", Index(2), Member("speed") gives "objects[2].speed".
  if (!parent_) {
    if (kept_)
      kept_->Write(out);
    else
      out += name_;
    return;
  }
  parent_->WritePlace(out);
  // index_ tells the kinds of step apart, not an empty name: Index also passes an empty name.
  if (index_ == kNoIndex)
    AppendMember(out, name_);
  else
    AppendIndex(out, index_);
}

void FieldContext::AppendMember(std::string& place, std::string_view name) {
  if (!place.empty()) place += '.';
  place += name;
}

void FieldContext::AppendIndex(std::string& place, size_t i) {
  place += '[';
  place += std::to_string(i);
  place += ']';
}

// TypeInfo ---------------------------------------------------------------------------------------------

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  // A derived field hides a base field of the same name, and within one type the first registered
  // wins. The result points into the fields vector, so adding fields to that type can invalidate
  // it.
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == fieldName) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName, bool withArgument) const {
  // The right arity anywhere in the chain beats a nearer method of the other arity: with Hit() in
  // the derived type and Hit(int) in its base, a call with an argument gets the base's. The
  // fallback is the nearest other match; if that takes no argument, its call ignores the one
  // given.
  const MethodInfo* fallback = nullptr;
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& m : t->methods) {
      if (m.name != methodName) continue;
      if ((m.arity == 1) == withArgument) return &m;
      if (!fallback) fallback = &m;
    }
  return fallback;
}

// The fallback in FindMethod makes this true for a method of either arity.
bool TypeInfo::HasMethod(std::string_view methodName) const { return FindMethod(methodName, false) != nullptr; }

// A type counts as its own kind. Comparing addresses is enough because a C++ type has one entry.
bool TypeInfo::IsA(const TypeInfo* other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == other) return true;
  return false;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
  if (base) base->ForEachField(fn);
  for (auto& f : fields) fn(f);
}

namespace TypeRegistry {
const TypeInfo* Find(std::string_view name) {
  auto& r = registry();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}
const TypeInfo* Find(std::type_index type) {
  auto& r = registry();
  auto it = r.byType.find(type);
  // An entry that Slot made for a base exists before its own registration has run; until then it
  // is reported as missing.
  return it == r.byType.end() || !it->second->registered ? nullptr : it->second.get();
}
TypeInfo& Slot(std::type_index type) {
  auto& slot = registry().byType[type];
  if (!slot) {
    slot = std::make_unique<TypeInfo>();
    slot->cpp = type;
  }
  return *slot;
}
TypeInfo& Entry(std::type_index type, std::string_view name) {
  auto& r = registry();
  TypeInfo* slot = &Slot(type);
  // Set before the name is checked, so that a type refused its name can still be found by C++
  // type.
  slot->registered = true;
  if (slot->name != name) {
    if (auto taken = r.byName.find(name); taken != r.byName.end() && taken->second != slot) {
      // Scenes name types; a second type under a taken name would silently take over every scene
      // that means the first. The first keeps the name; the second stays reachable by C++ type only.
      std::string clash = "type name \"" + std::string(name) + "\" is taken by " + taken->second->cpp.name() +
                          "; " + type.name() + " is not registered under it";
      EngineLog::Error(clash);
      clashes().push_back(std::move(clash));
      // A type that already had a name keeps it; otherwise it carries the refused name for use in
      // messages, while byName still leads to the first holder.
      if (slot->name.empty()) slot->name = std::string(name);
      return *slot;
    }
    // Renaming removes the old key first. The owner check matters because a type refused earlier
    // may carry a name whose key belongs to another type, and erasing that key would unregister
    // the other.
    if (auto own = r.byName.find(slot->name); own != r.byName.end() && own->second == slot) r.byName.erase(own);
    slot->name = std::string(name);
    r.byName[slot->name] = slot;
  }
  return *slot;
}
const std::vector<std::string>& Clashes() { return clashes(); }
void ForEach(const std::function<void(const TypeInfo&)>& fn) {
  // Goes in name order, since byName is sorted. Types without a key of their own, such as ad hoc
  // or refused ones, are not visited.
  for (auto& [name, t] : registry().byName) fn(*t);
}
}  // namespace TypeRegistry

namespace detail {
const TypeInfo& AdHocComponentType(std::type_index type, uint32_t hookMask, std::function<std::unique_ptr<Component>()> create,
                                   void* (*self)(Object*)) {
  TypeInfo* slot = &TypeRegistry::Slot(type);
  // The first call fills the entry and later ones return it unchanged, as they do an entry that
  // Reflect has already registered; the arguments are then unused.
  if (!slot->registered) {
    // Not in the by-name table: unregistered types cannot be named in scenes.
    slot->registered = true;
    slot->name = type.name();
    slot->isComponent = true;
    slot->hookMask = hookMask;
    slot->create = std::move(create);
    slot->self = self;
  }
  return *slot;
}
}  // namespace detail

// Enums --------------------------------------------------------------------------------------------------

const std::string* EnumInfo::NameOf(int64_t v) const {
  // When two names share a number, the first registered is returned, so writing either value gives
  // that name.
  for (auto& [n, value] : values)
    if (value == v) return &n;
  return nullptr;
}
const int64_t* EnumInfo::ValueOf(std::string_view n) const {
  for (auto& [name, value] : values)
    if (name == n) return &value;
  return nullptr;
}
namespace EnumRegistry {
EnumInfo& Entry(std::type_index type, std::string_view name) {
  auto& slot = registry().enums[type];
  if (!slot) slot = std::make_unique<EnumInfo>();
  // A repeated registration replaces the name but keeps the values already listed; ReflectEnum
  // appends to them.
  slot->name = std::string(name);
  return *slot;
}
const EnumInfo* Find(std::type_index type) {
  auto& e = registry().enums;
  auto it = e.find(type);
  return it == e.end() ? nullptr : it->second.get();
}
}  // namespace EnumRegistry

// Codecs -------------------------------------------------------------------------------------------------

namespace detail {
bool ReadNumber(const Variant& v, double& out, const FieldContext& ctx, const char* expected) {
  if (!v.isNumber()) {
    ctx.Error(std::string("expects ") + expected + ", got " + Variant::TypeName(v.type()));
    return false;
  }
  out = v.toDouble();
  return true;
}

namespace {
// A vector's part read into a float: a number past the float range would become infinite.
bool ReadPart(const Variant& v, float& out, const FieldContext& at) {
  if (!v.isNumber()) {
    at.Error(std::string("expects a number, got ") + Variant::TypeName(v.type()));
    return false;
  }
  const double d = v.toDouble();
  // Written as a negated <= so that NaN is refused too: a comparison with NaN is false, and d >
  // max would let it pass.
  if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) {
    at.Error("expects a number in the float range, got " + std::to_string(d));
    return false;
  }
  out = static_cast<float>(d);
  return true;
}
}  // namespace

// Takes a ready vector of the matching size, a list of exactly n numbers, or a record with named
// parts. n must not exceed 4, the size of kNames and tmp.
bool ReadVector(const Variant& v, float* out, int n, const FieldContext& ctx, const char* expected) {
  static const char* kNames[] = {"x", "y", "z", "w"};
  if (n == 2)
    if (auto p = v.as<Vector2>()) {
      out[0] = p->x, out[1] = p->y;
      return true;
    }
  if (n == 3)
    if (auto p = v.as<Vector3>()) {
      out[0] = p->x, out[1] = p->y, out[2] = p->z;
      return true;
    }
  // Parts are collected here first, so a bad third part leaves the caller's vector as it was.
  float tmp[4] = {};
  if (auto list = v.as<VariantList>()) {
    if (static_cast<int>(list->size()) != n) {
      ctx.Error(std::string("expects ") + expected + " of " + std::to_string(n) + " numbers, got " +
                std::to_string(list->size()));
      return false;
    }
    for (int i = 0; i < n; ++i)
      if (!ReadPart((*list)[i], tmp[i], ctx.Index(i))) return false;
  } else if (v.as<VariantRecord>()) {
    for (int i = 0; i < n; ++i) {
      // A missing part becomes 0 instead of keeping its current value: {"y": 2} read as a 3-vector
      // gives 0, 2, 0. Other keys are ignored.
      const Variant* c = v.find(kNames[i]);
      tmp[i] = 0.0f;
      if (c && !ReadPart(*c, tmp[i], ctx.Member(kNames[i]))) return false;
    }
  } else {
    ctx.Error(std::string("expects ") + expected + ", got " + Variant::TypeName(v.type()));
    return false;
  }
  for (int i = 0; i < n; ++i) out[i] = tmp[i];
  return true;
}

Object* ReadObject(const Variant& v, const FieldContext& ctx, bool& ok) {
  // ok separates the two null results: a null reference is a valid value, while a Variant of the
  // wrong type is an error. The result of Lookup is passed on with ok still true.
  ok = true;
  if (v.isNull()) return nullptr;
  if (auto r = v.as<ObjectRefValue>()) return ObjectTable::Lookup(r->id);
  ok = false;
  ctx.Error(std::string("expects a reference ({\"ref\": ID}, {\"template\": NAME} or null), got ") +
            Variant::TypeName(v.type()));
  return nullptr;
}

bool ReadRecordFields(const TypeInfo& type, void* owner, const Variant& v, const FieldContext& ctx) {
  auto rec = v.as<VariantRecord>();
  if (!rec) {
    ctx.Error("expects a record of " + type.name + ", got " + std::string(Variant::TypeName(v.type())));
    return false;
  }
  bool ok = true;
  // Walks the keys given, not the type's fields, so fields the record does not name keep their
  // values. A bad key does not stop the loop: the errors are all reported, and the good fields are
  // set even though the result is false.
  for (auto& [name, value] : *rec) {
    const FieldInfo* f = type.FindField(name);
    if (!f) {
      ctx.Member(name).Error("unknown field of " + type.name);
      ok = false;
      continue;
    }
    // The read stands left of &&, so it still runs after an earlier field has failed.
    ok = f->read(owner, value, ctx.Member(name)) && ok;
  }
  return ok;
}

Variant WriteRecordFields(const TypeInfo& type, const void* owner) {
  VariantRecord rec;
  type.ForEachField([&](const FieldInfo& f) { rec.emplace_back(f.name, f.write(owner)); });
  return rec;
}

std::string UnregisteredRecord(const char* cppName) {
  return std::string("the record type ") + cppName + " is not registered with Reflect";
}

std::string ArgumentError(const Variant& v, const char* expected) {
  return std::string("expects ") + expected + ", got " + Variant::TypeName(v.type());
}
}  // namespace detail

bool Codec<bool>::Read(const Variant& v, bool& out, const FieldContext& ctx) {
  if (auto b = v.as<bool>()) {
    out = *b;
    return true;
  }
  // Only the integers 0 and 1 pass as a bool; 2 is an error, not true.
  if (auto i = v.as<int64_t>(); i && (*i == 0 || *i == 1)) {
    out = *i == 1;
    return true;
  }
  ctx.Error(std::string("expects true or false, got ") + Variant::TypeName(v.type()));
  return false;
}

bool Codec<std::string>::Read(const Variant& v, std::string& out, const FieldContext& ctx) {
  if (auto s = v.as<std::string>()) {
    out = *s;
    return true;
  }
  // Null is accepted as the empty text, so it clears the field.
  if (v.isNull()) {
    out.clear();
    return true;
  }
  ctx.Error(std::string("expects a text, got ") + Variant::TypeName(v.type()));
  return false;
}

bool Codec<Color>::Read(const Variant& v, Color& out, const FieldContext& ctx) {
  if (auto c = v.as<Color>()) {
    out = *c;
    return true;
  }
  // Three numbers mean an opaque colour: [1, 0, 0] gets alpha 1. Other lengths go on to the last
  // ReadVector, which demands four.
  if (auto list = v.as<VariantList>(); list && list->size() == 3) {
    float rgb[3];
    if (!detail::ReadVector(v, rgb, 3, ctx, "a colour")) return false;
    out = {rgb[0], rgb[1], rgb[2], 1.0f};
    return true;
  }
  float rgba[4];
  // Handled here because ReadVector looks for x, y, z and w. Missing colour parts are 0 but
  // missing alpha is 1, so {"r": 0.5} gives 0.5, 0, 0, 1.
  if (v.as<VariantRecord>()) {
    static const char* kParts[] = {"r", "g", "b", "a"};
    float parts[4] = {0, 0, 0, 1};
    for (int i = 0; i < 4; ++i)
      if (const Variant* part = v.find(kParts[i]); part && !detail::ReadPart(*part, parts[i], ctx.Member(kParts[i])))
        return false;
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
  }
  if (!detail::ReadVector(v, rgba, 4, ctx, "a colour [r, g, b, a]")) return false;
  out = {rgba[0], rgba[1], rgba[2], rgba[3]};
  return true;
}

bool Codec<Quaternion>::Read(const Variant& v, Quaternion& out, const FieldContext& ctx) {
  if (auto q = v.as<Quaternion>()) {
    out = *q;
    return true;
  }
  if (auto e = v.as<Vector3>()) {
    out = Quaternion::Euler(*e);
    return true;
  }
  // The length decides the meaning: four numbers are quaternion parts, normalised because authored
  // ones need not have unit length ([0, 0, 0, 2] becomes [0, 0, 0, 1]); three are Euler degrees.
  if (auto list = v.as<VariantList>(); list && list->size() == 4) {
    float q[4];
    if (!detail::ReadVector(v, q, 4, ctx, "a rotation")) return false;
    out = Quaternion{q[0], q[1], q[2], q[3]}.normalized();
    return true;
  }
  float e[3];
  // Records also end up here and are read as angles: {"y": 90} means Euler(0, 90, 0), and a "w"
  // key is ignored.
  if (!detail::ReadVector(v, e, 3, ctx, "a rotation (Euler degrees [x, y, z])")) return false;
  out = Quaternion::Euler(e[0], e[1], e[2]);
  return true;
}

bool Codec<SceneEvent>::Read(const Variant& v, SceneEvent& out, const FieldContext& ctx) {
  auto list = v.as<VariantList>();
  if (!list) {
    ctx.Error(std::string("expects a list of calls, got ") + Variant::TypeName(v.type()));
    return false;
  }
  std::vector<PersistentCall> calls;
  bool ok = true;
  for (size_t i = 0; i < list->size(); ++i) {
    const Variant& c = (*list)[i];
    // Needs a name of its own: Member cannot be called on a temporary context, and the steps below
    // refer back to this one.
    FieldContext at = ctx.Index(i);
    if (!c.as<VariantRecord>()) {
      at.Error("expects a call {\"target\", \"component\", \"method\", \"arg\"}");
      ok = false;
      continue;
    }
    PersistentCall call;
    for (auto& [key, value] : *c.as<VariantRecord>()) {
      if (key == "target") {
        // ReadObject sets its flag to true on entry, so passing ok itself would wipe out an
        // earlier failure.
        bool refOk = true;
        Object* o = detail::ReadObject(value, at.Member(key), refOk);
        ok = ok && refOk;
        call.target = Ref<Object>(o);
      } else if (key == "component") {
        ok = Codec<std::string>::Read(value, call.component, at.Member(key)) && ok;
      } else if (key == "method") {
        ok = Codec<std::string>::Read(value, call.method, at.Member(key)) && ok;
      } else if (key == "arg") {
        // Kept as a Variant, since the method's parameter type is not known here; it is converted
        // when the method is called.
        call.argument = value;
      } else {
        at.Member(key).Error("unknown key of a call");
        ok = false;
      }
    }
    // The method is the one required key. A method of the wrong type also arrives here empty and
    // adds this second error.
    if (call.method.empty()) {
      at.Error("a call needs a \"method\"");
      ok = false;
      continue;
    }
    calls.push_back(std::move(call));
  }
  // Stored even when ok is false: entries that are not records or lack a method are left out,
  // while one with a bad target stays in with a null target.
  out.calls = std::move(calls);
  return ok;
}

Variant Codec<SceneEvent>::Write(const SceneEvent& e) {
  VariantList list;
  for (auto& c : e.calls) {
    VariantRecord rec{{"target", ObjectRefValue{c.target ? c.target->id() : ObjectId{}}},
                      {"component", c.component},
                      {"method", c.method}};
    // Left out when null; reading the call back gives a null argument again.
    if (!c.argument.isNull()) rec.emplace_back("arg", c.argument);
    list.push_back(std::move(rec));
  }
  return list;
}

// By-name access -------------------------------------------------------------------------------------------

Variant ReadField(const Component* component, std::string_view field, std::string* error) {
  // A null component has no type, so it ends in the error below with "none" as the type name.
  const TypeInfo* type = component ? component->typeInfo() : nullptr;
  const FieldInfo* f = type ? type->FindField(field) : nullptr;
  if (!f) {
    if (error) *error = "unknown field \"" + std::string(field) + "\" of " + (type ? type->name : std::string("none"));
    return {};
  }
  // self takes a mutable Object, hence the cast; write receives the address as const and does not
  // change the component.
  return f->write(type->self(const_cast<Component*>(component)));
}

bool WriteField(Component* component, std::string_view field, const Variant& value, std::string* error) {
  const TypeInfo* type = component ? component->typeInfo() : nullptr;
  const FieldInfo* f = type ? type->FindField(field) : nullptr;
  if (!f) {
    if (error) *error = "unknown field \"" + std::string(field) + "\" of " + (type ? type->name : std::string("none"));
    return false;
  }
  // A list of its own keeps errors out of the engine log. The context starts at the field name, so
  // a message reads like "speed: expects a number, got ...".
  std::vector<std::string> errors;
  const FieldContext ctx({}, field, &errors);
  if (f->read(type->self(component), value, ctx)) return true;
  // Only the first error is returned. A record field is read in place, so some of its members may
  // already have changed when this fails.
  if (error) *error = errors.empty() ? "the value does not fit" : errors.front();
  return false;
}

bool CallMethod(Component* component, std::string_view method, const Variant& argument, Variant* result,
                std::string* error) {
  const TypeInfo* type = component ? component->typeInfo() : nullptr;
  // A null argument counts as no argument: a method without parameters is preferred, and a
  // one-argument method found as the fallback has to convert the null.
  const MethodInfo* m = type ? type->FindMethod(method, !argument.isNull()) : nullptr;
  if (!m) {
    if (error) *error = "unknown method \"" + std::string(method) + "\" of " + (type ? type->name : std::string("none"));
    return false;
  }
  // Methods that return nothing or a Routine leave result untouched, so a caller should not take
  // an unchanged value for a returned one.
  return m->call(type->self(component), argument, result, error);
}

}  // namespace redoubt
