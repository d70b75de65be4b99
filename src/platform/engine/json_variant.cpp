#include "platform/engine/detail/json_variant.h"

#include "platform/engine/content.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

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

namespace {
// Where the parser is inside the document: one frame per open list or record. The place of an
// error is built from it only when there is an error.
class Place {
 public:
  // Called before every value: counts list elements.
  void Value() {
    if (!frames_.empty() && frames_.back().isList) ++frames_.back().index;
  }
  bool Open(bool isList) {
    Value();
    if (static_cast<int>(frames_.size()) >= kMaxJsonDepth) return false;
    frames_.push_back({isList, -1, {}});
    return true;
  }
  void Close() { frames_.pop_back(); }
  void Key(const std::string& key) { frames_.back().key = key; }
  size_t Depth() const { return frames_.size(); }

  // "objects[2].fields.path[0][0]": the first levels and the last, with the middle elided.
  std::string Text() const {
    std::string out;
    auto part = [&](const Frame& f) {
      if (f.isList) {
        out += "[" + std::to_string(f.index < 0 ? 0 : f.index) + "]";
      } else {
        if (!out.empty()) out += ".";
        out += f.key;
      }
    };
    constexpr size_t kHead = 8, kTail = 2;
    for (size_t i = 0; i < frames_.size(); ++i) {
      if (frames_.size() > kHead + kTail && i == kHead) {
        out += "...";
        i = frames_.size() - kTail;
      }
      part(frames_[i]);
    }
    return out.empty() ? "(top)" : out;
  }

 private:
  struct Frame {
    bool isList;
    int64_t index;
    std::string key;
  };
  std::vector<Frame> frames_;
};

std::string DepthError(const std::string& file, const Place& place) {
  return file + ": " + place.Text() + ": nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
}

// nlohmann's error at a byte offset, as "FILE:LINE:COLUMN: reason": people read files by lines.
std::string SyntaxError(std::string_view text, const std::string& file, size_t byte, const std::string& what) {
  size_t offset = byte > 0 ? byte - 1 : 0;
  size_t line = 1, col = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  // nlohmann's text starts "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
  auto colon = what.find(": ");
  std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
  if (colon == std::string::npos) {
    auto bracket = what.find("] ");
    if (bracket != std::string::npos) reason = what.substr(bracket + 2);
  }
  return file + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + reason;
}

// Builds the document as the parser reads, with the depth limit and the place of errors. A
// record's members gather in a list of their own that becomes the record when it closes: no
// member is copied as a record grows, and no key is looked up but in the record being read.
class DomBuilder {
 public:
  DomBuilder(Json& out, std::string_view text, const std::string& file, std::string& error, RepeatedKeys repeated)
      : out_(out), text_(text), file_(file), error_(error), repeated_(repeated) {}

  bool null() { return Add(Json(nullptr)); }
  bool boolean(bool v) { return Add(Json(v)); }
  bool number_integer(Json::number_integer_t v) { return Add(Json(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return Add(Json(v)); }
  bool number_float(Json::number_float_t v, const std::string&) { return Add(Json(v)); }
  bool string(std::string& v) { return Add(Json(std::move(v))); }
  bool binary(Json::binary_t& v) { return Add(Json::binary(std::move(v))); }
  bool start_object(std::size_t) { return Open(false); }
  bool key(std::string& k) {
    place_.Key(k);
    Pending& top = open_[depth_ - 1];
    for (size_t i = 0; i < top.members.size(); ++i)
      if (top.members[i].first == k) {
        if (repeated_ == RepeatedKeys::Refused) {
          error_ = file_ + ": " + place_.Text() + ": is given twice";
          return false;
        }
        // As in a JSON document: a repeated key keeps its first place and takes the last value.
        top.slot = i;
        return true;
      }
    top.slot = top.members.size();
    top.members.emplace_back(std::move(k), nullptr);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(true); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& e) {
    error_ = SyntaxError(text_, file_, byte, e.what());
    return false;
  }

 private:
  struct Pending {
    bool isList = false;
    std::vector<Json> elements;                         // of a list
    std::vector<std::pair<std::string, Json>> members;  // of a record
    size_t slot = 0;                                    // the member being read
  };

  bool Add(Json v) {
    place_.Value();
    Put(std::move(v));
    return true;
  }
  void Put(Json v) {
    if (depth_ == 0) {
      out_ = std::move(v);
      return;
    }
    Pending& top = open_[depth_ - 1];
    if (top.isList)
      top.elements.push_back(std::move(v));
    else
      top.members[top.slot].second = std::move(v);
  }
  bool Open(bool isList) {
    if (!place_.Open(isList)) {
      error_ = DepthError(file_, place_);
      return false;
    }
    // Frames of closed lists and records are kept, with the room their member lists grew to.
    if (depth_ == open_.size()) open_.emplace_back();
    Pending& p = open_[depth_++];
    p.isList = isList;
    p.elements.clear();
    p.members.clear();
    p.slot = 0;
    return true;
  }
  bool Close() {
    place_.Close();
    Pending& done = open_[--depth_];
    Json value;
    if (done.isList) {
      value = Json(Json::value_t::array);
      value.get_ref<Json::array_t&>() = std::move(done.elements);
    } else {
      value = Json(Json::value_t::object);
      // Keys are unique by now: append without the record's own look-up.
      auto& members = static_cast<Json::object_t::Container&>(value.get_ref<Json::object_t&>());
      members.reserve(done.members.size());
      for (auto& [k, v] : done.members) members.emplace_back(std::move(k), std::move(v));
    }
    Put(std::move(value));
    return true;
  }

  Json& out_;
  std::string_view text_;
  const std::string& file_;
  std::string& error_;
  RepeatedKeys repeated_;
  Place place_;
  std::vector<Pending> open_;
  size_t depth_ = 0;  // open lists and records: the first of open_
};

// Builds Variants as the parser reads: no document, no copies of the strings.
class VariantBuilder {
 public:
  VariantBuilder(std::string_view text, const std::string& file, std::string& error)
      : text_(text), file_(file), error_(error) {}

  bool null() { return Add(Variant()); }
  bool boolean(bool v) { return Add(Variant(v)); }
  bool number_integer(Json::number_integer_t v) { return Add(Variant(static_cast<int64_t>(v))); }
  bool number_unsigned(Json::number_unsigned_t u) {
    return Add(u > uint64_t(INT64_MAX) ? Variant(static_cast<double>(u)) : Variant(static_cast<int64_t>(u)));
  }
  bool number_float(Json::number_float_t v, const std::string&) { return Add(Variant(v)); }
  bool string(std::string& v) { return Add(Variant(std::move(v))); }
  bool binary(Json::binary_t&) { return Add(Variant()); }
  bool start_object(std::size_t) { return Open(false, VariantRecord{}); }
  bool key(std::string& k) {
    place_.Key(k);
    open_.back().key = std::move(k);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(true, VariantList{}); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& e) {
    error_ = SyntaxError(text_, file_, byte, e.what());
    return false;
  }

  Variant& result() { return result_; }

 private:
  struct Pending {
    Variant value;
    std::string key;  // of the member being read, in a record
  };

  bool Add(Variant v) {
    place_.Value();
    Put(std::move(v));
    return true;
  }
  void Put(Variant v) {
    if (open_.empty()) {
      result_ = std::move(v);
      return;
    }
    Pending& top = open_.back();
    if (auto list = top.value.as<VariantList>()) {
      list->push_back(std::move(v));
      return;
    }
    auto& rec = *top.value.as<VariantRecord>();
    // As in a JSON document: a repeated key keeps its first place and takes the last value.
    for (auto& [k, e] : rec)
      if (k == top.key) {
        e = std::move(v);
        return;
      }
    rec.emplace_back(std::move(top.key), std::move(v));
  }
  bool Open(bool isList, Variant empty) {
    if (!place_.Open(isList)) {
      error_ = DepthError(file_, place_);
      return false;
    }
    open_.push_back({std::move(empty), {}});
    return true;
  }
  bool Close() {
    place_.Close();
    Variant v = std::move(open_.back().value);
    open_.pop_back();
    Put(std::move(v));
    return true;
  }

  std::string_view text_;
  const std::string& file_;
  std::string& error_;
  Place place_;
  std::vector<Pending> open_;
  Variant result_;
};
}  // namespace

bool ParseJson(const std::string& text, const std::string& file, Json& out, std::string& error,
               RepeatedKeys repeated) {
  Json parsed;
  DomBuilder builder(parsed, text, file, error, repeated);
  if (!Json::sax_parse(text, &builder)) {
    if (error.empty()) error = file + ": cannot be parsed";
    return false;
  }
  out = std::move(parsed);
  return true;
}

bool ParseJsonToVariant(std::string_view text, const std::string& file, Variant& out, std::string& error) {
  VariantBuilder builder(text, file, error);
  if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
    if (error.empty()) error = file + ": cannot be parsed";
    return false;
  }
  out = std::move(builder.result());
  return true;
}

bool ReadJsonFile(const std::string& path, Json& out, std::string& error) {
  std::string text;
  // The path serves also as the file name in parse errors.
  if (!Content::ReadFile(path, text, &error)) return false;
  return ParseJson(text, path, out, error);
}

}  // namespace redoubt::detail
