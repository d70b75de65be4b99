/*
 * Converts between JSON trees and Variants in both directions, and parses JSON text or files into
 * trees. Both conversions recurse through lists and records, and the ordered JSON type keeps keys
 * in their written order. Vectors, quaternions and colours become plain number arrays, so reading
 * them back yields lists, not the original types. Parsing reports failure through a return value
 * and a message that names the file; nlohmann's exceptions are caught here.
 */
#include "platform/engine/detail/json_variant.h"

#include "platform/engine/content.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace redoubt::detail {

using Json = nlohmann::ordered_json;

Variant JsonToVariant(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return {};
    case Json::value_t::boolean: return j.get<bool>();
    case Json::value_t::number_integer: return j.get<int64_t>();
    case Json::value_t::number_unsigned: {
      auto u = j.get<uint64_t>();
      // nlohmann's parser gives non-negative integers as unsigned, so an ordinary 5 passes here
      // and becomes an int64_t. Only values above INT64_MAX, such as 9223372036854775808, turn
      // into a double and may lose low digits.
      return u > uint64_t(INT64_MAX) ? Variant(static_cast<double>(u)) : Variant(static_cast<int64_t>(u));
    }
    case Json::value_t::number_float: return j.get<double>();
    case Json::value_t::string: return j.get<std::string>();
    case Json::value_t::array: {
      VariantList list;
      list.reserve(j.size());
      for (auto& e : j) list.push_back(JsonToVariant(e));
      return list;
    }
    case Json::value_t::object: {
      VariantRecord rec;
      rec.reserve(j.size());
      for (auto it = j.begin(); it != j.end(); ++it) rec.emplace_back(it.key(), JsonToVariant(it.value()));
      return rec;
    }
    default: return {};
  }
}

namespace {
// A value that came from a float prints in its shortest float form (0.1, not 0.10000000149011612).
Json Number(double d) {
  // JSON has no notation for infinity or NaN, so these go out as text.
  if (!std::isfinite(d)) return FormatFloat(static_cast<float>(d));
  float f = static_cast<float>(d);
  // The round trip through float shows whether d holds a float exactly. 0.1f widened to double
  // does, so it is printed as "0.1" and parsed again as the double 0.1; a double 0.1 does not, and
  // stays as it is.
  if (static_cast<double>(f) == d) return std::strtod(FormatFloat(f).c_str(), nullptr);
  return d;
}
}  // namespace

Json VariantToJsonValue(const Variant& v) {
  using T = Variant::Type;
  switch (v.type()) {
    case T::Null: return nullptr;
    case T::Bool: return *v.as<bool>();
    case T::Int: return *v.as<int64_t>();
    case T::Float: return Number(*v.as<double>());
    case T::String: return *v.as<std::string>();
    case T::Vector2: {
      auto p = *v.as<Vector2>();
      return Json::array({Number(p.x), Number(p.y)});
    }
    case T::Vector3: {
      auto p = *v.as<Vector3>();
      return Json::array({Number(p.x), Number(p.y), Number(p.z)});
    }
    case T::Quaternion: {
      auto q = *v.as<Quaternion>();
      return Json::array({Number(q.x), Number(q.y), Number(q.z), Number(q.w)});
    }
    case T::Color: {
      auto c = *v.as<Color>();
      return Json::array({Number(c.r), Number(c.g), Number(c.b), Number(c.a)});
    }
    case T::Object: {
      auto id = v.as<ObjectRefValue>()->id;
      if (!id) return nullptr;
      // nlohmann reads the inner braces as key and value, so index 7 becomes {"object": 7}. Only
      // the index is written.
      return Json{{"object", id.index}};
    }
    case T::List: {
      Json a = Json::array();
      for (auto& e : *v.as<VariantList>()) a.push_back(VariantToJsonValue(e));
      return a;
    }
    case T::Record: {
      Json o = Json::object();
      // With a repeated key the last value wins, in the first one's place.
      for (auto& [k, e] : *v.as<VariantRecord>()) o[k] = VariantToJsonValue(e);
      return o;
    }
    case T::Borrowed: return "<record>";
  }
  return nullptr;
}

bool ParseJson(const std::string& text, const std::string& file, Json& out, std::string& error) {
  try {
    // When parse throws, the assignment does not happen and out keeps its old value.
    out = Json::parse(text);
    return true;
  } catch (const Json::parse_error& e) {
    // Turn the byte offset into a line and column: people read files by lines.
    size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    size_t line = 1, col = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    std::string what = e.what();
    // nlohmann's text starts "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
    auto colon = what.find(": ");
    // Drops nlohmann's prefix with its own position, since the one worked out above is put in
    // front.
    std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
    error = file + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + reason;
    return false;
  } catch (const Json::exception& e) {
    // Not a syntax error but a value the reader cannot hold (a number out of range, say).
    std::string what = e.what();
    auto bracket = what.find("] ");
    error = file + ": " + (bracket == std::string::npos ? what : what.substr(bracket + 2));
    return false;
  }
}

bool ReadJsonFile(const std::string& path, Json& out, std::string& error) {
  std::string text;
  // The path serves also as the file name in parse errors.
  if (!Content::ReadFile(path, text, &error)) return false;
  return ParseJson(text, path, out, error);
}

}  // namespace redoubt::detail
