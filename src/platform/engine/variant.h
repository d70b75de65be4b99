#pragma once
// Variant: the engine's dynamic value. Scene fields are read into it from JSON, by-name calls carry
// their argument in it, field reads return it, and the trace writes it out. It is a tree: lists and
// records (ordered name/value pairs) nest.

#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object_id.h"

namespace redoubt {

class Variant;

/// A borrowed pointer to a typed C++ value, for messages that carry a record (a hit, say).
/// Valid only for the duration of the call that carries it.
struct BorrowedRecord {
  const void* ptr = nullptr;
  std::type_index type = typeid(void);
  friend bool operator==(BorrowedRecord a, BorrowedRecord b) { return a.ptr == b.ptr && a.type == b.type; }
};

/// A reference to an engine object (a game object or a component) by id.
struct ObjectRefValue {
  ObjectId id;
  friend bool operator==(ObjectRefValue a, ObjectRefValue b) { return a.id == b.id; }
};

using VariantList = std::vector<Variant>;
using VariantRecord = std::vector<std::pair<std::string, Variant>>;

class Variant {
 public:
  enum class Type { Null, Bool, Int, Float, String, Vector2, Vector3, Quaternion, Color, Object, List, Record, Borrowed };

  Variant() = default;
  Variant(std::nullptr_t) {}
  Variant(bool v) : v_(v) {}
  Variant(int v) : v_(static_cast<int64_t>(v)) {}
  Variant(int64_t v) : v_(v) {}
  Variant(uint32_t v) : v_(static_cast<int64_t>(v)) {}
  Variant(float v) : v_(static_cast<double>(v)) {}
  Variant(double v) : v_(v) {}
  Variant(const char* v) : v_(std::string(v)) {}
  Variant(std::string v) : v_(std::move(v)) {}
  Variant(std::string_view v) : v_(std::string(v)) {}
  Variant(Vector2 v) : v_(v) {}
  Variant(Vector3 v) : v_(v) {}
  Variant(Quaternion v) : v_(v) {}
  Variant(Color v) : v_(v) {}
  Variant(ObjectRefValue v) : v_(v) {}
  Variant(VariantList v) : v_(std::move(v)) {}
  Variant(VariantRecord v) : v_(std::move(v)) {}
  Variant(BorrowedRecord v) : v_(v) {}
  template <class T>
  static Variant Borrow(const T& value) {
    return Variant(BorrowedRecord{&value, typeid(T)});
  }

  Type type() const { return static_cast<Type>(v_.index()); }
  bool isNull() const { return type() == Type::Null; }
  bool isNumber() const { return type() == Type::Int || type() == Type::Float; }

  template <class T>
  const T* as() const {
    return std::get_if<T>(&v_);
  }
  template <class T>
  T* as() {
    return std::get_if<T>(&v_);
  }

  /// Numeric reads accept either number kind; other kinds give the fallback.
  double toDouble(double fallback = 0.0) const;
  int64_t toInt(int64_t fallback = 0) const;
  bool toBool(bool fallback = false) const;
  std::string_view toStringView() const;  ///< empty unless a string

  /// Record member by name, or nullptr.
  const Variant* find(std::string_view name) const;
  Variant* find(std::string_view name);
  /// Sets (or adds) a record member; a non-record becomes a record.
  void set(std::string_view name, Variant value);

  /// Name of a type for error texts ("int", "record", ...).
  static const char* TypeName(Type t);

  friend bool operator==(const Variant& a, const Variant& b);

 private:
  std::variant<std::monostate, bool, int64_t, double, std::string, Vector2, Vector3, Quaternion, Color, ObjectRefValue,
               VariantList, VariantRecord, BorrowedRecord>
      v_;
};

/// Numbers as text use the shortest form that reads back to the same float: 1.5, 2, 0.25.
std::string FormatFloat(float value);

}  // namespace redoubt
