/*
 * Reads, edits and prints the engine's dynamic value. The conversions try the stored alternatives
 * one after another and return the caller's fallback when none fits, so a read does not fail on a
 * mismatched kind. Record access is a linear search over name/value pairs, which keeps their
 * order, and set builds on find.
 */
#include "platform/engine/variant.h"

#include <charconv>
#include <cmath>

namespace redoubt {

double Variant::toDouble(double fallback) const {
  if (auto i = as<int64_t>()) return static_cast<double>(*i);
  if (auto d = as<double>()) return *d;
  if (auto b = as<bool>()) return *b ? 1.0 : 0.0;
  return fallback;
}

int64_t Variant::toInt(int64_t fallback) const {
  if (auto i = as<int64_t>()) return *i;
  // Casting a float to an integer truncates toward zero.
  if (auto d = as<double>()) return std::isfinite(*d) ? static_cast<int64_t>(*d) : fallback;
  if (auto b = as<bool>()) return *b ? 1 : 0;
  return fallback;
}

bool Variant::toBool(bool fallback) const {
  if (auto b = as<bool>()) return *b;
  if (auto i = as<int64_t>()) return *i != 0;
  if (auto d = as<double>()) return *d != 0.0;
  return fallback;
}

// The view points into the string held by this variant, so it ends when the variant is changed or
// destroyed.
std::string_view Variant::toStringView() const {
  if (auto s = as<std::string>()) return *s;
  return {};
}

const Variant* Variant::find(std::string_view name) const {
  if (auto r = as<VariantRecord>()) {
    for (auto& [k, v] : *r)
      if (k == name) return &v;
  }
  return nullptr;
}

Variant* Variant::find(std::string_view name) {
  return const_cast<Variant*>(static_cast<const Variant*>(this)->find(name));
}

// A value of another kind is discarded for an empty record. An existing member is overwritten in
// place and keeps its position, while a new one is appended, which may move the members and
// invalidate pointers from find.
void Variant::set(std::string_view name, Variant value) {
  if (!as<VariantRecord>()) v_ = VariantRecord{};
  if (Variant* existing = find(name)) {
    *existing = std::move(value);
    return;
  }
  std::get<VariantRecord>(v_).emplace_back(std::string(name), std::move(value));
}

const char* Variant::TypeName(Type t) {
  switch (t) {
    case Type::Null: return "null";
    case Type::Bool: return "bool";
    case Type::Int: return "int";
    case Type::Float: return "float";
    case Type::String: return "string";
    case Type::Vector2: return "vector2";
    case Type::Vector3: return "vector3";
    case Type::Quaternion: return "quaternion";
    case Type::Color: return "color";
    case Type::Object: return "object reference";
    case Type::List: return "list";
    case Type::Record: return "record";
    case Type::Borrowed: return "record";
  }
  return "?";
}

// The kinds must match before values are compared, so int 1 and float 1.0 are unequal.
bool operator==(const Variant& a, const Variant& b) { return a.v_ == b.v_; }

std::string FormatFloat(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[32];
  // std::to_chars without a precision gives the shortest text that reads back to the same float.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;
  return std::string(buf, end);
}

}  // namespace redoubt
