#pragma once
// Small shared assets: sound clips and sprites, known by name from content/assets.json:
//
//   { "clips":   { "gunshot": 0.4, "music_desert": 95.0 },      name → length in seconds (>= 0)
//     "sprites": [ "crosshair_0", "lock" ] }                     names, or name → details:
//   { "sprites": { "crosshair_0": { "rect": [0, 0, 64, 64], "pivot": [32, 32] } } }
//                                                                pixels; rect defaults to 64 x 64
//                                                                at 0, the pivot to its centre
//
// The file is read once, on the first look-up, and the assets are shared read-only: components hold
// `const AudioClip*` / `const Sprite*`, which stay valid for the whole run (World::Reset makes the
// next look-up read the file again; assets it no longer lists are no longer found, but pointers
// already handed out stay valid). A malformed file is reported once on the engine log, naming the
// file and the place, and leaves no assets.
//
// Scenes name assets by text: "clip": "gunshot", "sprite": "lock", null for none. An unknown name
// is a load error naming the place ("Level.json: objects[0].components[1].AudioSource.clip: unknown
// sound clip \"gunshotx\"").

#include <string>
#include <string_view>

#include "platform/engine/math.h"
#include "platform/engine/reflect.h"

namespace redoubt {

struct AudioClip {
  std::string name;
  float length = 0;  ///< seconds
};

struct Sprite {
  std::string name;
  Rect rect{0, 0, 64, 64};  ///< region of its texture, pixels
  Vector2 pivot{32, 32};    ///< pixels from the region's lower-left corner
};

namespace Assets {
/// The clip or sprite of that name, or nullptr.
const AudioClip* FindClip(std::string_view name);
const Sprite* FindSprite(std::string_view name);
/// Reads content/assets.json now (a missing file is no assets, no error). False with `error` when
/// it is malformed.
bool Load(std::string* error = nullptr);
/// Reads assets from text; `file` names it in errors. Nothing changes when it is malformed.
bool LoadFromText(std::string_view text, const std::string& file, std::string* error = nullptr);
}  // namespace Assets

template <>
struct Codec<const AudioClip*> {
  static bool Read(const Variant& v, const AudioClip*& out, const FieldContext& ctx);
  static Variant Write(const AudioClip* clip) { return clip ? Variant(clip->name) : Variant(); }
};
template <>
struct Codec<const Sprite*> {
  static bool Read(const Variant& v, const Sprite*& out, const FieldContext& ctx);
  static Variant Write(const Sprite* sprite) { return sprite ? Variant(sprite->name) : Variant(); }
};

}  // namespace redoubt
