#pragma once
// Reflection: one registry of types by name, with their scene-set fields and their methods callable
// by name. It serves scene and template loading, Instantiate, reading and writing fields by name,
// delayed calls, messages, scene-event bindings and animation events.
//
// Registration is one statement next to the class, in its .cpp:
//
//   static const TypeRegistration<GameManager> reg = Reflect<GameManager>("GameManager")
//       .Field("IsTesting", &GameManager::IsTesting)
//       .Field("locations", &GameManager::locations)
//       .Method("LevelComplete", &GameManager::LevelComplete)
//       .Method("LevelFailed", &GameManager::LevelFailed);
//
// Fields keep the defaults of construction unless the scene sets them. Nested records (plain
// structs) are registered the same way and read from JSON objects; lists are std::vector; references
// to objects and components are Ref<T>; enums are registered with ReflectEnum and read by name or
// number. Calling an unknown name is an error value, never a crash.

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/engine/events.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/variant.h"

namespace redoubt {

struct TypeInfo;

/// A place a loader keeps itself, for reads that go on where an earlier pass over a document left
/// off (a scene sets fields once every object exists); written out only when an error names it.
class FieldPlace {
 public:
  /// Appends the place to `out`, as FieldContext::Member and Index write it.
  virtual void Write(std::string& out) const = 0;

 protected:
  ~FieldPlace() = default;
};

/// Where a value is being read from, for error texts: "content/scenes/a.json: objects[2].Enemy.speed".
///
/// A context is one step of a chain on the reader's stack: `Member` and `Index` make a context that
/// refers to the one they are called on and to the name they are given, and the text is written
/// only when `Error` reports something, so that a load that finds nothing wrong builds no text. A
/// context therefore lives no longer than the context it came from and the texts it was given: it
/// cannot be copied, moved or made with new, and a step from a temporary context, or with a text
/// made for the call, does not compile (name the step: `const FieldContext layers =
/// at.Member("layers");`, then `layers.Index(i)`). Passing `at.Member(key)` to a call is fine.
class FieldContext {
  template <class S>
  static constexpr bool TemporaryText = std::is_same_v<std::remove_cvref_t<S>, std::string> && !std::is_lvalue_reference_v<S>;

 public:
  /// A chain's start: errors name `file` (none when empty) and `place` (none when empty), and go to
  /// `errors` (to the engine log when null). The texts and the list must outlive the context.
  explicit FieldContext(std::string_view file = {}, std::string_view place = {},
                        std::vector<std::string>* errors = nullptr)
      : file_(file), name_(place), errors_(errors) {}
  /// A chain that starts at a place the loader keeps (which must outlive the context).
  FieldContext(std::string_view file, const FieldPlace& place, std::vector<std::string>* errors)
      : kept_(&place), file_(file), errors_(errors) {}

  /// A text made for the call would be gone before the context that names it.
  template <class F, class P = std::string_view>
    requires(TemporaryText<F> || TemporaryText<P>)
  FieldContext(F&& file, P&& place = {}, std::vector<std::string>* errors = nullptr) = delete;
  FieldContext(const FieldContext&) = delete;
  FieldContext& operator=(const FieldContext&) = delete;
  static void* operator new(size_t) = delete;
  static void* operator new[](size_t) = delete;

  /// Records an error "file: place: message" (or logs it when no error list is attached).
  void Error(std::string_view message) const;
  /// The same context one level deeper: place + "." + name (or just name at an empty place).
  FieldContext Member(std::string_view name) const& { return FieldContext(*this, name, kNoIndex); }
  /// The same context one level deeper: place + "[i]".
  FieldContext Index(size_t i) const& { return FieldContext(*this, "", i); }
  FieldContext Member(std::string_view name) const&& = delete;
  FieldContext Index(size_t i) const&& = delete;
  template <class S>
    requires TemporaryText<S>
  FieldContext Member(S&& name) const& = delete;

  /// The place as text ("objects[2].Enemy.speed"), written on each call.
  std::string Place() const;
  std::string_view file() const { return file_; }
  std::vector<std::string>* errors() const { return errors_; }

  /// How a place grows by one step; FieldPlace implementations write theirs the same way.
  static void AppendMember(std::string& place, std::string_view name);
  static void AppendIndex(std::string& place, size_t i);

 private:
  static constexpr size_t kNoIndex = static_cast<size_t>(-1);
  FieldContext(const FieldContext& parent, std::string_view name, size_t index)
      : parent_(&parent), file_(parent.file_), name_(name), index_(index), errors_(parent.errors_) {}
  void WritePlace(std::string& out) const;

  const FieldContext* parent_ = nullptr;  ///< none at a chain's start
  const FieldPlace* kept_ = nullptr;      ///< a chain's start at a kept place
  std::string_view file_;
  std::string_view name_;  ///< a member step's name; the start's place
  size_t index_ = kNoIndex;
  std::vector<std::string>* errors_ = nullptr;
};

struct FieldInfo {
  std::string name;
  /// Sets the field of `owner` from `value`; false (with an error in ctx) when the value does not fit.
  std::function<bool(void* owner, const Variant& value, const FieldContext& ctx)> read;
  /// The field's current value.
  std::function<Variant(const void* owner)> write;
};

struct MethodInfo {
  std::string name;
  int arity = 0;  ///< 0 or 1
  /// Calls the method on `self`; false with a reason in `error` when the argument does not fit.
  std::function<bool(void* self, const Variant& argument, Variant* result, std::string* error)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index cpp = typeid(void);
  const TypeInfo* base = nullptr;
  bool isComponent = false;
  uint32_t hookMask = 0;
  std::function<std::unique_ptr<Component>()> create;  ///< components only
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  /// Casts an Object of this type to the address its fields are registered against.
  void* (*self)(Object*) = nullptr;
  /// False for an entry only named as some type's base whose own registration has not run yet.
  bool registered = false;

  /// Field by name, this type first, then its bases.
  const FieldInfo* FindField(std::string_view fieldName) const;
  /// Method by name that takes an argument when `withArgument`, falling back to the other arity.
  const MethodInfo* FindMethod(std::string_view methodName, bool withArgument) const;
  bool HasMethod(std::string_view methodName) const;
  bool IsA(const TypeInfo* other) const;
  /// Every field, base types first.
  void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;
};

namespace TypeRegistry {
const TypeInfo* Find(std::string_view name);
const TypeInfo* Find(std::type_index type);
/// Creates or returns the entry for a C++ type and gives it `name`; used by the Reflect builder.
/// A name already held by another type is refused: the first keeps it, the clash is logged as an
/// error and listed in `Clashes`.
TypeInfo& Entry(std::type_index type, std::string_view name);
/// Every refused registration so far ("type name "X" is taken by ...").
const std::vector<std::string>& Clashes();
/// Creates or returns the entry for a C++ type without naming it: a derived type can point at its
/// base before the base's own registration (in another file) has run.
TypeInfo& Slot(std::type_index type);
void ForEach(const std::function<void(const TypeInfo&)>& fn);
}  // namespace TypeRegistry

/// The registered type of T, or nullptr.
template <class T>
const TypeInfo* TypeOf() {
  return TypeRegistry::Find(std::type_index(typeid(T)));
}

/// Type of a component class, registered or not: unregistered component classes (tests) get an
/// entry named after the C++ type with no fields.
template <class T>
const TypeInfo& ComponentTypeOf();

// Enums -----------------------------------------------------------------------------------------
struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int64_t>> values;
  const std::string* NameOf(int64_t v) const;
  const int64_t* ValueOf(std::string_view n) const;
};
namespace EnumRegistry {
EnumInfo& Entry(std::type_index type, std::string_view name);
const EnumInfo* Find(std::type_index type);
}  // namespace EnumRegistry

template <class E>
struct ReflectEnum {
  ReflectEnum(std::string_view name, std::initializer_list<std::pair<const char*, E>> values) {
    EnumInfo& e = EnumRegistry::Entry(typeid(E), name);
    for (auto& [n, v] : values) e.values.emplace_back(n, static_cast<int64_t>(v));
  }
};

// Codecs: Variant <-> C++ value ----------------------------------------------------------------
// Each codec has Read(const Variant&, V&, const FieldContext&) -> bool and Write(const V&) -> Variant.
// The primary template reads plain records registered with Reflect<T>, field by field; the
// specialisations below read numbers, texts, vectors, enums, references and lists.
template <class V, class Enable = void>
struct Codec;

namespace detail {
bool ReadNumber(const Variant& v, double& out, const FieldContext& ctx, const char* expected);
bool ReadVector(const Variant& v, float* out, int n, const FieldContext& ctx, const char* expected);
Object* ReadObject(const Variant& v, const FieldContext& ctx, bool& ok);
bool ReadRecordFields(const TypeInfo& type, void* owner, const Variant& v, const FieldContext& ctx);
Variant WriteRecordFields(const TypeInfo& type, const void* owner);
/// Text of the error for a field or argument whose record type was never registered.
std::string UnregisteredRecord(const char* cppName);
template <class U>
U* ObjectAs(Object* o);
}  // namespace detail

/// Plain records registered with Reflect<T>: read from JSON objects field by field.
template <class R, class Enable>
struct Codec {
  static_assert(std::is_class_v<R> && !std::is_base_of_v<Object, R>, "no codec for this field type");
  static bool Read(const Variant& v, R& out, const FieldContext& ctx) {
    const TypeInfo* t = TypeOf<R>();
    if (!t) {
      ctx.Error(detail::UnregisteredRecord(typeid(R).name()));
      return false;
    }
    return detail::ReadRecordFields(*t, &out, v, ctx);
  }
  static Variant Write(const R& value) {
    const TypeInfo* t = TypeOf<R>();
    if (!t) return detail::UnregisteredRecord(typeid(R).name());
    return detail::WriteRecordFields(*t, &value);
  }
};

template <>
struct Codec<bool> {
  static bool Read(const Variant& v, bool& out, const FieldContext& ctx);
  static Variant Write(bool v) { return v; }
};
template <>
struct Codec<std::string> {
  static bool Read(const Variant& v, std::string& out, const FieldContext& ctx);
  static Variant Write(const std::string& v) { return v; }
};
/// Only for method arguments: the view refers to the text of the argument during the call.
template <>
struct Codec<std::string_view> {
  static bool Read(const Variant& v, std::string_view& out, const FieldContext& ctx) {
    if (auto s = v.as<std::string>()) {
      out = *s;
      return true;
    }
    ctx.Error(std::string("expects a text, got ") + Variant::TypeName(v.type()));
    return false;
  }
  static Variant Write(std::string_view v) { return v; }
};
template <class N>
struct Codec<N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>>> {
  static bool Read(const Variant& v, N& out, const FieldContext& ctx) {
    double d;
    if (!detail::ReadNumber(v, d, ctx, std::is_integral_v<N> ? "an integer" : "a number")) return false;
    if constexpr (std::is_integral_v<N>) {
      // Range first: converting a double outside the integer's range is undefined.
      if (!(d >= static_cast<double>(std::numeric_limits<N>::lowest()) &&
            d <= static_cast<double>(std::numeric_limits<N>::max()))) {
        ctx.Error("expects an integer in the field's range, got " + FormatFloat(static_cast<float>(d)));
        return false;
      }
      if (d != std::trunc(d)) {
        ctx.Error("expects an integer, got " + FormatFloat(static_cast<float>(d)));
        return false;
      }
    } else {
      if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<N>::max())) {
        ctx.Error("expects a number in the field's range, got " + FormatFloat(static_cast<float>(d)));
        return false;
      }
    }
    out = static_cast<N>(d);
    return true;
  }
  static Variant Write(N v) {
    if constexpr (std::is_integral_v<N>)
      return static_cast<int64_t>(v);
    else
      return static_cast<double>(v);
  }
};
template <>
struct Codec<Vector2> {
  static bool Read(const Variant& v, Vector2& out, const FieldContext& ctx) {
    return detail::ReadVector(v, &out.x, 2, ctx, "a 2-vector");
  }
  static Variant Write(Vector2 v) { return v; }
};
template <>
struct Codec<Vector3> {
  static bool Read(const Variant& v, Vector3& out, const FieldContext& ctx) {
    return detail::ReadVector(v, &out.x, 3, ctx, "a 3-vector");
  }
  static Variant Write(Vector3 v) { return v; }
};
template <>
struct Codec<Color> {
  static bool Read(const Variant& v, Color& out, const FieldContext& ctx);
  static Variant Write(Color v) { return v; }
};
/// Rotations are authored as Euler angles [x, y, z] in degrees, or as [x, y, z, w].
template <>
struct Codec<Quaternion> {
  static bool Read(const Variant& v, Quaternion& out, const FieldContext& ctx);
  static Variant Write(Quaternion v) { return v; }
};
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool Read(const Variant& v, E& out, const FieldContext& ctx) {
    const EnumInfo* info = EnumRegistry::Find(typeid(E));
    if (auto s = v.as<std::string>()) {
      const int64_t* value = info ? info->ValueOf(*s) : nullptr;
      if (!value) {
        ctx.Error("unknown " + std::string(info ? info->name : "enumeration") + " value \"" + *s + "\"");
        return false;
      }
      out = static_cast<E>(*value);
      return true;
    }
    double d;
    if (!detail::ReadNumber(v, d, ctx, "an enumeration name or number")) return false;
    // A number must be one of the enumeration's values (when its values are registered).
    const bool known = d == std::trunc(d) && std::fabs(d) < 1e15 &&
                       (!info || info->NameOf(static_cast<int64_t>(d)) != nullptr);
    if (!known) {
      ctx.Error("no " + std::string(info ? info->name : "enumeration") + " value " + FormatFloat(static_cast<float>(d)));
      return false;
    }
    out = static_cast<E>(static_cast<int64_t>(d));
    return true;
  }
  static Variant Write(E v) {
    const EnumInfo* info = EnumRegistry::Find(typeid(E));
    if (const std::string* n = info ? info->NameOf(static_cast<int64_t>(v)) : nullptr) return *n;
    return static_cast<int64_t>(v);
  }
};
template <class U>
struct Codec<Ref<U>> {
  static bool Read(const Variant& v, Ref<U>& out, const FieldContext& ctx) {
    bool ok = true;
    Object* o = detail::ReadObject(v, ctx, ok);
    if (!ok) return false;
    U* u = detail::ObjectAs<U>(o);
    if (o && !u) {
      ctx.Error("the referenced object has no " + std::string(typeid(U).name()) + " of the field's type");
      return false;
    }
    out = Ref<U>(u);
    return true;
  }
  static Variant Write(const Ref<U>& r) { return ObjectRefValue{r ? static_cast<const Object*>(r.get())->id() : ObjectId{}}; }
};
template <class E>
struct Codec<std::vector<E>> {
  static bool Read(const Variant& v, std::vector<E>& out, const FieldContext& ctx) {
    auto list = v.as<VariantList>();
    if (!list) {
      ctx.Error(std::string("expects a list, got ") + Variant::TypeName(v.type()));
      return false;
    }
    std::vector<E> items(list->size());
    bool ok = true;
    for (size_t i = 0; i < list->size(); ++i) ok = Codec<E>::Read((*list)[i], items[i], ctx.Index(i)) && ok;
    if (ok) out = std::move(items);
    return ok;
  }
  static Variant Write(const std::vector<E>& items) {
    VariantList list;
    list.reserve(items.size());
    for (auto& e : items) list.push_back(Codec<E>::Write(e));
    return list;
  }
};

/// Authored scene-event calls: [{"target": {"ref": ID}, "component": "Type", "method": "Name", "arg": VALUE}].
template <>
struct Codec<SceneEvent> {
  static bool Read(const Variant& v, SceneEvent& out, const FieldContext& ctx);
  static Variant Write(const SceneEvent& e);
};
template <class T>
struct Codec<SceneEventOf<T>> {
  static bool Read(const Variant& v, SceneEventOf<T>& out, const FieldContext& ctx) {
    SceneEvent e;
    if (!Codec<SceneEvent>::Read(v, e, ctx)) return false;
    out.calls = std::move(e.calls);
    return true;
  }
  static Variant Write(const SceneEventOf<T>& e) {
    SceneEvent plain;
    plain.calls = e.calls;
    return Codec<SceneEvent>::Write(plain);
  }
};

// Method arguments ------------------------------------------------------------------------------
namespace detail {
template <class P>
bool ArgFrom(const Variant& v, std::decay_t<P>& out, std::string* error);
template <class R>
Variant ResultOf(R&& r);
}  // namespace detail

// The registration builder -----------------------------------------------------------------------
template <class T>
class Reflect {
 public:
  explicit Reflect(std::string_view name) : info_(&TypeRegistry::Entry(typeid(T), name)) {
    if constexpr (std::is_base_of_v<Component, T>) {
      info_->isComponent = true;
      info_->hookMask = HookMaskOf<T>();
      if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info_->create = [] { return std::unique_ptr<Component>(new T()); };
      info_->self = [](Object* o) -> void* { return static_cast<T*>(static_cast<Component*>(o)); };
    }
  }

  /// Declares the registered base type whose fields and methods this type inherits.
  template <class B>
  Reflect& Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_->base = &TypeRegistry::Slot(typeid(B));
    return *this;
  }

  template <class V, class C>
  Reflect& Field(std::string_view name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = std::string(name);
    f.read = [member](void* owner, const Variant& value, const FieldContext& ctx) {
      return Codec<V>::Read(value, static_cast<T*>(owner)->*member, ctx);
    };
    f.write = [member](const void* owner) { return Codec<V>::Write(static_cast<const T*>(owner)->*member); };
    info_->fields.push_back(std::move(f));
    return *this;
  }

  template <class R, class C, class... A>
  Reflect& Method(std::string_view name, R (C::*fn)(A...)) {
    return AddMethod<R, A...>(name, [fn](void* self, auto&&... args) -> R {
      return (static_cast<T*>(self)->*fn)(std::forward<decltype(args)>(args)...);
    });
  }
  template <class R, class C, class... A>
  Reflect& Method(std::string_view name, R (C::*fn)(A...) const) {
    return AddMethod<R, A...>(name, [fn](void* self, auto&&... args) -> R {
      return (static_cast<const T*>(self)->*fn)(std::forward<decltype(args)>(args)...);
    });
  }

  const TypeInfo& info() const { return *info_; }

 private:
  template <class R, class... A, class F>
  Reflect& AddMethod(std::string_view name, F invoke) {
    static_assert(sizeof...(A) <= 1, "methods callable by name take no argument or one");
    MethodInfo m;
    m.name = std::string(name);
    m.arity = sizeof...(A);
    m.call = [invoke](void* self, const Variant& argument, Variant* result, std::string* error) -> bool {
      if constexpr (sizeof...(A) == 0) {
        (void)argument;
        (void)error;
        if constexpr (std::is_void_v<R>) {
          invoke(self);
        } else if constexpr (std::is_same_v<R, Routine>) {
          // A routine called by name is started as a routine of the component.
          static_cast<T*>(self)->StartCoroutine(invoke(self));
        } else {
          Variant r = detail::ResultOf(invoke(self));
          if (result) *result = std::move(r);
        }
        return true;
      } else {
        using First = std::tuple_element_t<0, std::tuple<A...>>;
        std::decay_t<First> arg{};
        if (!detail::ArgFrom<First>(argument, arg, error)) return false;
        if constexpr (std::is_void_v<R>) {
          invoke(self, arg);
        } else if constexpr (std::is_same_v<R, Routine>) {
          static_cast<T*>(self)->StartCoroutine(invoke(self, arg));
        } else {
          Variant r = detail::ResultOf(invoke(self, arg));
          if (result) *result = std::move(r);
        }
        return true;
      }
    };
    info_->methods.push_back(std::move(m));
    return *this;
  }

  TypeInfo* info_;
};

/// Holds a registration made at static initialisation; `static const TypeRegistration<T> reg = Reflect<T>(...)...;`
template <class T>
struct TypeRegistration {
  TypeRegistration(const Reflect<T>&) {}
};

// By-name access -----------------------------------------------------------------------------------
/// Value of field `field` of `component` (its registered type or a base). Null plus an error for an unknown field.
Variant ReadField(const Component* component, std::string_view field, std::string* error = nullptr);
/// Sets a field from a value; false with a reason when the field is unknown or the value does not fit.
bool WriteField(Component* component, std::string_view field, const Variant& value, std::string* error = nullptr);
/// Calls method `method` by name; false with a reason when it is unknown or the argument does not fit.
bool CallMethod(Component* component, std::string_view method, const Variant& argument = {}, Variant* result = nullptr,
                std::string* error = nullptr);

}  // namespace redoubt

#include "platform/engine/detail/reflect_impl.h"
