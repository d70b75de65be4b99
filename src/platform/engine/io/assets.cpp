/*
 * Keeps the sound clips and sprites known by name and hands out pointers to them. The first lookup
 * reads assets.json through Load, which passes the text to LoadFromText; that parses the whole
 * list into temporary vectors and changes the shared store only if no error was recorded. The
 * codecs at the end turn an asset name in authored data into such a pointer, so reading a field
 * can set off the first load.
 */
#include "platform/engine/io/assets.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/content.h"
#include "platform/engine/detail/json_variant.h"
#include "platform/engine/io/detail/io_frame.h"
#include "platform/engine/log.h"

namespace redoubt {
namespace {

// Entries are never freed: a pointer handed to a component stays valid even when a later read of
// the file no longer lists its asset (it is then only no longer found).
template <class A>
struct Entry {
  A asset;
  // True while the current asset list names this asset. When false, the memory stays but Find acts
  // as if the entry did not exist.
  bool present = false;
};

// `std::less<>` lets Find search with a string_view without building a string.
template <class A>
using Table = std::map<std::string, std::unique_ptr<Entry<A>>, std::less<>>;

struct Store {
  Table<AudioClip> clips;
  Table<Sprite> sprites;
  bool loaded = false;
};

// Built on first use, so it is ready even for a caller that runs during static initialisation.
Store& S() {
  static Store store;
  return store;
}

void EnsureLoaded() {
  if (S().loaded) return;
  // Set before the attempt, so a broken file is read and logged once and not again at each lookup.
  // ResetAssets allows another try.
  S().loaded = true;
  std::string error;
  if (Assets::Load(&error)) return;
  EngineLog::Error(error);
  // A failed load leaves the tables as they were, so assets from an earlier load are hidden here.
  for (auto& [name, e] : S().clips) e->present = false;
  for (auto& [name, e] : S().sprites) e->present = false;
}

// Refills an existing entry in place: a pointer handed out earlier sees the new values after a
// reload. The asset is reset first so that no old field shows through. If a name comes twice, the
// later one wins.
template <class A>
A& Put(Table<A>& table, const std::string& name) {
  auto& slot = table[name];
  if (!slot) slot = std::make_unique<Entry<A>>();
  slot->asset = A{};
  slot->asset.name = name;
  slot->present = true;
  return slot->asset;
}

template <class A>
const A* Find(const Table<A>& table, std::string_view name) {
  auto it = table.find(name);
  return it != table.end() && it->second->present ? &it->second->asset : nullptr;
}

// Holds a clip's values until the whole file has proved valid.
struct ParsedClip {
  std::string name;
  float length;
  ClipKind kind;
};

// The position of a name is the numeric value of its ClipKind, and casts go both ways: "shotgun"
// is at index 2, so it stands for value 2. A change to the enum's order needs the same change
// here.
constexpr std::string_view kClipKindNames[] = {"none",      "shot",   "shotgun", "missile", "explosion",
                                               "impact",    "footstep", "click", "reward",  "music"};

// A clip's length alone, or its record of length and kind.
bool ReadClip(const Variant& v, const FieldContext& at, float& seconds, ClipKind& kind) {
  kind = ClipKind::None;
  // A plain 1.5 is itself the length. For a record the pointer is cleared and set again at the
  // "length" key, so a record without that key is noticed after the loop. A missing "kind" leaves
  // None.
  const Variant* length = &v;
  if (auto rec = v.as<VariantRecord>()) {
    length = nullptr;
    for (auto& [key, value] : *rec) {
      if (key == "length") {
        length = &value;
      } else if (key == "kind") {
        std::string name;
        if (!Codec<std::string>::Read(value, name, at.Member(key))) return false;
        if (!ParseClipKind(name, kind)) {
          std::string known;
          for (auto k : kClipKindNames) known += (known.empty() ? "" : ", ") + std::string(k);
          at.Member(key).Error("unknown kind \"" + name + "\" (known: " + known + ")");
          return false;
        }
      } else {
        at.Member(key).Error("unknown key of a clip (\"length\", \"kind\")");
        return false;
      }
    }
    if (!length) {
      at.Error("expects \"length\" in seconds");
      return false;
    }
  }
  if (!Codec<float>::Read(*length, seconds, at)) return false;
  // Written as a negation so that NaN, which fails every comparison, is refused too; isfinite then
  // stops infinity.
  if (!(seconds >= 0) || !std::isfinite(seconds)) {
    at.Error("expects a length of 0 seconds or more, got " + FormatFloat(seconds));
    return false;
  }
  return true;
}

// Carries on after a bad key, so further problems are recorded as well. On false, `out` may be
// half filled and the caller drops it.
bool ReadSprite(const std::string& name, const Variant& v, const FieldContext& at, Sprite& out) {
  out.name = name;
  auto rec = v.as<VariantRecord>();
  if (!rec) {
    at.Error(std::string("expects a record with \"rect\" and \"pivot\", got ") + Variant::TypeName(v.type()));
    return false;
  }
  bool hasPivot = false;
  bool ok = true;
  for (auto& [key, value] : *rec) {
    if (key == "rect") {
      float r[4];
      if (!detail::ReadVector(value, r, 4, at.Member(key), "[x, y, width, height]")) {
        ok = false;
      } else if (!(r[2] > 0 && r[3] > 0)) {
        at.Member(key).Error("expects a positive width and height");
        ok = false;
      } else {
        out.rect = {r[0], r[1], r[2], r[3]};
      }
    } else if (key == "pivot") {
      hasPivot = Codec<Vector2>::Read(value, out.pivot, at.Member(key));
      ok = ok && hasPivot;
    } else {
      at.Member(key).Error("unknown key of a sprite");
      ok = false;
    }
  }
  // Done after the loop because the keys may come in any order. The default is half the size,
  // without the rect's x and y: a rect of [10, 20, 64, 32] gives the pivot (32, 16).
  if (!hasPivot) out.pivot = {out.rect.width * 0.5f, out.rect.height * 0.5f};
  return ok;
}

}  // namespace

namespace detail {
// Drops just the flag; the entries stay in place until the next lookup reads the file again.
void ResetAssets() { S().loaded = false; }
}  // namespace detail

namespace Assets {

const AudioClip* FindClip(std::string_view name) {
  EnsureLoaded();
  return Find(S().clips, name);
}

const Sprite* FindSprite(std::string_view name) {
  EnsureLoaded();
  return Find(S().sprites, name);
}

// Either the whole text takes effect or none of it: on failure the store is untouched. `error` may
// be null.
bool LoadFromText(std::string_view text, const std::string& file, std::string* error) {
  nlohmann::ordered_json json;
  std::string parseError;
  if (!detail::ParseJson(std::string(text), file, json, parseError)) {
    if (error) *error = parseError;
    return false;
  }
  Variant doc = detail::JsonToVariant(json);
  std::vector<std::string> errors;
  const FieldContext root(file, "", &errors);
  auto rec = doc.as<VariantRecord>();
  if (!rec) root.Error(std::string("expects a record with \"clips\" and \"sprites\", got ") + Variant::TypeName(doc.type()));

  std::vector<ParsedClip> clips;
  std::vector<Sprite> sprites;
  if (rec) {
    for (auto& [key, value] : *rec) {
      FieldContext at = root.Member(key);
      if (key == "clips") {
        auto list = value.as<VariantRecord>();
        if (!list) {
          at.Error("expects a record of clip name to length in seconds");
          continue;
        }
        for (auto& [name, clip] : *list) {
          float seconds = 0;
          ClipKind kind = ClipKind::None;
          if (ReadClip(clip, at.Member(name), seconds, kind)) clips.push_back({name, seconds, kind});
        }
      } else if (key == "sprites") {
        // A list gives bare names, whose sprites keep their default rect and pivot; a record gives
        // the details by name.
        if (auto names = value.as<VariantList>()) {
          for (size_t i = 0; i < names->size(); ++i) {
            std::string name;
            if (!Codec<std::string>::Read((*names)[i], name, at.Index(i))) continue;
            Sprite s;
            s.name = name;
            sprites.push_back(s);
          }
        } else if (auto detailed = value.as<VariantRecord>()) {
          for (auto& [name, details] : *detailed) {
            Sprite s;
            if (ReadSprite(name, details, at.Member(name), s)) sprites.push_back(s);
          }
        } else {
          at.Error("expects a list of sprite names or a record of sprites");
        }
      } else {
        at.Error("unknown key of the asset list");
      }
    }
  }
  // All recorded errors block the commit, but the caller gets the first one.
  if (!errors.empty()) {
    if (error) *error = errors.front();
    return false;
  }
  Store& s = S();
  // Hide everything, then let Put bring back what the new list names; assets dropped from the list
  // stay hidden.
  for (auto& [name, e] : s.clips) e->present = false;
  for (auto& [name, e] : s.sprites) e->present = false;
  for (auto& c : clips) {
    AudioClip& clip = Put(s.clips, c.name);
    clip.length = c.length;
    clip.kind = c.kind;
  }
  for (auto& sp : sprites) Put(s.sprites, sp.name) = sp;
  // Keeps a later lookup from replacing directly loaded text with the file's contents.
  s.loaded = true;
  return true;
}

bool Load(std::string* error) {
  const std::string path = Content::Path("assets.json");
  std::error_code ec;
  // A missing file counts as an empty list, not as an error. With `ec` the check does not throw,
  // and a check that fails is treated like a missing file.
  if (!std::filesystem::exists(path, ec)) {
    for (auto& [name, e] : S().clips) e->present = false;
    for (auto& [name, e] : S().sprites) e->present = false;
    S().loaded = true;
    return true;
  }
  std::string text;
  if (!Content::ReadFile(path, text, error)) return false;
  return LoadFromText(text, path, error);
}

}  // namespace Assets

// `kind` must be one of the values listed in the table, as it is used as an index unchecked.
std::string_view ClipKindName(ClipKind kind) { return kClipKindNames[static_cast<int>(kind)]; }

// The match is exact, including case, and `out` is left alone when the name is unknown.
bool ParseClipKind(std::string_view name, ClipKind& out) {
  for (size_t i = 0; i < std::size(kClipKindNames); ++i)
    if (kClipKindNames[i] == name) {
      out = static_cast<ClipKind>(i);
      return true;
    }
  return false;
}

namespace {
template <class A>
bool ReadAsset(const Variant& v, const A*& out, const FieldContext& ctx, const A* (*find)(std::string_view),
               const char* what) {
  // Null is a valid value that clears the pointer. In the failing cases below, `out` keeps what it
  // had.
  if (v.isNull()) {
    out = nullptr;
    return true;
  }
  auto name = v.as<std::string>();
  if (!name) {
    ctx.Error(std::string("expects the name of a ") + what + ", got " + Variant::TypeName(v.type()));
    return false;
  }
  const A* a = find(*name);
  if (!a) {
    ctx.Error(std::string("unknown ") + what + " \"" + *name + "\" (not in content/assets.json)");
    return false;
  }
  out = a;
  return true;
}
}  // namespace

bool Codec<const AudioClip*>::Read(const Variant& v, const AudioClip*& out, const FieldContext& ctx) {
  return ReadAsset<AudioClip>(v, out, ctx, &Assets::FindClip, "sound clip");
}

bool Codec<const Sprite*>::Read(const Variant& v, const Sprite*& out, const FieldContext& ctx) {
  return ReadAsset<Sprite>(v, out, ctx, &Assets::FindSprite, "sprite");
}

}  // namespace redoubt
