#pragma once
// Small shared assets: sound clips and sprites, known by name from content/assets.json:
//
//   { "clips":   { "gunshot": 0.4, "music_desert": 95.0 },      name → length in seconds (>= 0),
//   { "clips":   { "gunshot": { "length": 0.4, "kind": "shot" } } }   or → length and kind
//                                                                (the sound the window synthesises:
//                                                                shot, shotgun, missile, explosion,
//                                                                impact, footstep, click, reward,
//                                                                music; none without a kind)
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

/// What a clip sounds like. No sound files ship: the window synthesises each clip from its kind.
enum class ClipKind { None, Shot, Shotgun, Missile, Explosion, Impact, Footstep, Click, Reward, Music };

/// "shot", "music", ...; the kind of a name, false when it names none.
std::string_view ClipKindName(ClipKind kind);
bool ParseClipKind(std::string_view name, ClipKind& out);

struct AudioClip {
  std::string name;
  float length = 0;  ///< seconds
  ClipKind kind = ClipKind::None;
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
